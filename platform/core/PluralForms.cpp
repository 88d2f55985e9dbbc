#include "platform/core/PluralForms.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <memory>

namespace kavo {

std::string PluralForms::Category(std::string_view languageCode, int64_t count) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(
        icu::StringPiece(languageCode.data(), static_cast<int32_t>(languageCode.size())), status);
    if (U_FAILURE(status) || locale.isBogus())
        return "other";
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status) || rules == nullptr)
        return "other";
    // ICU's rules take the count as a double; a count beyond 2^53 only loses digits that no
    // rule looks at past the millions.
    const icu::UnicodeString keyword = rules->select(static_cast<double>(count));
    std::string out;
    keyword.toUTF8String(out);
    return out.empty() ? std::string("other") : out;
}

std::string PluralForms::Word(const engine::ITermSource& terms, int64_t count,
                              std::string_view singularTerm, std::string_view pluralTerm) {
    const std::string category = Category(terms.LanguageCode(), count);
    if (category == "one" && !singularTerm.empty())
        return terms.TermText(singularTerm);
    if (category != "other") {
        const std::string form = std::string(pluralTerm) + "_" + category;
        std::string text = terms.TermText(form);
        // A table without this form says the plural is right for it.
        if (!text.empty() && text != form && text != "<" + form + ">")
            return text;
    }
    return terms.TermText(pluralTerm);
}

}  // namespace kavo
