/*
 * Formats numbers and times of day for one locale with ICU and returns them as UTF-8. The
 * constructor resolves the locale name and builds both number formatters, which the number methods
 * then reuse. The time formatter joins them at the first ShortTime call. A number that ICU cannot
 * format gives an empty string, while a missing time format throws.
 */
#include "engine/services/Culture.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <stdexcept>

namespace engine {
namespace {

using icu::number::LocalizedNumberFormatter;
using icu::number::NumberFormatter;
using icu::number::Precision;

// An empty name means ICU's default locale. Others are read as a language tag such as "en-US",
// then as an ICU locale name if that fails, with the root locale as the last resort.
icu::Locale ToLocale(std::string_view name) {
    if (name.empty())
        return icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(
        icu::StringPiece(name.data(), static_cast<int32_t>(name.size())), status);
    if (U_FAILURE(status) || locale.isBogus()) {
        locale = icu::Locale::createFromName(std::string(name).c_str());
    }
    return locale.isBogus() ? icu::Locale::getRoot() : locale;
}

// Halves round away from zero, so 2.5 with no decimals gives 3, where ICU's default half-even
// rounding gives 2. Trailing zeros are kept, and four-digit numbers are grouped even in locales
// that usually leave them whole.
LocalizedNumberFormatter Fixed(const icu::Locale& locale, int decimals) {
    return NumberFormatter::withLocale(locale)
        .precision(Precision::fixedFraction(decimals))
        .roundingMode(UNUM_ROUND_HALFUP)
        .grouping(UNUM_GROUPING_ON_ALIGNED);
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

template <class Value>
std::string Format(const LocalizedNumberFormatter& formatter, Value value) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text =
        formatter.formatDouble(static_cast<double>(value), status).toString(status);
    if (U_FAILURE(status))
        return "";
    return Utf8(text);
}

}  // namespace

struct Culture::Formatters {
    std::string name;
    LocalizedNumberFormatter n0;
    LocalizedNumberFormatter n4;
    icu::Locale locale;
    // Made on first use: building ICU's date formatter (calendar, patterns, time zones) is
    // the costliest part of a culture, and a start shows no time of day.
    std::unique_ptr<icu::DateFormat> shortTime;
};

Culture::Culture(std::string_view locale) {
    icu::Locale loc = ToLocale(locale);
    formatters_ = std::make_unique<Formatters>(
        Formatters{loc.getName(), Fixed(loc, 0), Fixed(loc, 4), loc, {}});
}

// Defaulted here, after Formatters is defined, because destroying one needs its full definition. A
// moved-from Culture has no formatters left and may only be assigned to or destroyed.
Culture::~Culture() = default;
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

const std::string& Culture::Name() const {
    return formatters_->name;
}

std::string Culture::FormatN0(double value) const {
    return Format(formatters_->n0, value);
}

// Does not go through double, which is exact only up to 2^53: 9007199254740993 would come out
// ending in 2.
std::string Culture::FormatN0(int64_t value) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text = formatters_->n0.formatInt(value, status).toString(status);
    return U_FAILURE(status) ? std::string() : Utf8(text);
}

std::string Culture::FormatN4(double value) const {
    return Format(formatters_->n4, value);
}

// Fills in and reuses one formatter without a lock, so calls on the same Culture must not overlap
// between threads.
std::string Culture::ShortTime(DateTime localTime) const {
    if (!formatters_->shortTime) {
        std::unique_ptr<icu::DateFormat> shortTime(
            icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, formatters_->locale));
        if (!shortTime) {
            throw std::runtime_error("ICU has no time format for " + formatters_->name);
        }
        // Local times arrive already shifted, so the formatter must not shift them again.
        shortTime->adoptTimeZone(icu::TimeZone::getGMT()->clone());
        // Stored only once complete, so a throw above leaves the member empty and the next call
        // tries again.
        formatters_->shortTime = std::move(shortTime);
    }
    icu::UnicodeString text;
    formatters_->shortTime->format(static_cast<UDate>(localTime.UnixMilliseconds()), text);
    return Utf8(text);
}

std::string Culture::ToLowerInvariant(std::string_view text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale keeps the result the same on every machine: "I" becomes "i" even where
    // Turkish rules would give a dotless letter.
    s.toLower(icu::Locale::getRoot());
    return Utf8(s);
}

}  // namespace engine
