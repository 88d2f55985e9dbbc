/*
 * Sets label texts in three ways: by term, by term with filled placeholders, or as plain text.
 * FillPlaceholders works on the term already set, so it has to come after SetTerm.
 */
#include "platform/ui/PopUpText.h"

#include "engine/ui/Text.h"

namespace kavo::popuptext {

void SetTerm(engine::Text* label, std::string_view term) {
    if (label == nullptr)
        return;
    // Drops the entries of the previous message, which could otherwise fill the placeholders of
    // this one.
    label->SetArguments({});
    if (term.empty()) {
        label->SetText("");
    } else {
        label->SetTerm(std::string(term));
    }
}

void FillPlaceholders(engine::Text* label, const std::vector<std::string>& subStrings) {
    if (label == nullptr || subStrings.empty())
        return;
    std::vector<std::string> args;
    args.reserve(subStrings.size());
    for (size_t i = 0; i < subStrings.size(); ++i) {
        // The label replaces "{i}" by entry i; an empty entry keeps the placeholder.
        args.push_back(subStrings[i].empty() ? "{" + std::to_string(i) + "}" : subStrings[i]);
    }
    // For example, the entries "5" and "" become "5" and "{1}", so "{0} of {1}" shows as "5 of
    // {1}".
    label->SetArguments(std::move(args));
}

void SetPlain(engine::Text* label, std::string text) {
    if (label == nullptr)
        return;
    label->SetArguments({});
    label->SetText(std::move(text));
}

}  // namespace kavo::popuptext
