/*
 * Converts in three stages: cut out the body, take the title from it, then strip the simple tags
 * from what follows the title and split that at each list item. Each stage searches only the text
 * left by the one before, so the order matters. The item tag must survive the stripping, because
 * the last loop uses it as its separator.
 */
#include "platform/ui/ConvertHTMLToString.h"

#include <array>

namespace kavo {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";

std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return std::string(text.substr(first, last - first + 1));
}

// The search resumes where the tag was erased, so a second copy directly behind the first is found
// too.
void RemoveAll(std::string& text, std::string_view tag) {
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at))
        text.erase(at, tag.size());
}

}  // namespace

engine::Result<ConvertHTMLToString> ConvertHTMLToString::Convert(std::string_view htmlText,
                                                                 std::string_view productName) {
    using C = ConvertHTMLToString;
    const size_t bodyStart = htmlText.find(C::BODY_TAG_START);
    if (bodyStart == std::string_view::npos)
        return engine::Failure{"the document has no " + std::string(C::BODY_TAG_START)};
    const size_t dataStart = bodyStart + C::BODY_TAG_START.size();
    const size_t bodyEnd = htmlText.find(C::BODY_TAG_END, dataStart);
    if (bodyEnd == std::string_view::npos)
        return engine::Failure{"the document has no " + std::string(C::BODY_TAG_END)};

    ConvertHTMLToString result;
    result._data = std::string(htmlText.substr(dataStart, bodyEnd - dataStart));
    // From here on positions refer to this copy of the body, not to htmlText.
    const std::string& data = result._data;

    const size_t headerStart = data.find(C::HEADER_TAG_START);
    const size_t headerEnd = headerStart == std::string::npos
                                 ? std::string::npos
                                 : data.find(C::HEADER_TAG_END, headerStart);
    if (headerStart == std::string::npos || headerEnd == std::string::npos)
        return engine::Failure{"the document has no " + std::string(C::HEADER_TAG_START) + "…" +
                               std::string(C::HEADER_TAG_END) + " title"};
    std::string header = data.substr(headerStart + C::HEADER_TAG_START.size(),
                                     headerEnd - headerStart - C::HEADER_TAG_START.size());
    if (!productName.empty()) {
        // For the product "Foo", "Foo - Terms" becomes "Terms". The title is compared before
        // trimming, so the prefix must come directly after the opening tag.
        const std::string prefix = std::string(productName) + " - ";
        if (header.starts_with(prefix))
            header.erase(0, prefix.size());
    }
    result._header = Trim(header);

    // Starts at the closing title tag itself, which is why that tag is among those removed below.
    std::string rest = data.substr(headerEnd);
    for (std::string_view tag :
         std::array{C::HEADER_TAG_END, C::NEWLINE_TAG_START, C::INDENT_TAG_START, C::INDENT_TAG_END,
                    C::NUM_TAG_END, C::BOLD_TAG_START, C::BOLD_TAG_END, C::UNDERLINE_TAG_START,
                    C::UNDERLINE_TAG_END})
        RemoveAll(rest, tag);
    rest = Trim(rest);

    // The text before the first item is the introduction and is not numbered; a document
    // that starts with its list numbers every item.
    int item = 0;
    size_t from = 0;
    bool intro = true;
    // "Intro<li>A<li>B" gives "Intro", "1. A" and "2. B", with a blank line between them. After
    // the last piece, from lies past the end and the loop stops.
    while (from <= rest.size()) {
        size_t at = rest.find(C::NUM_TAG_START, from);
        if (at == std::string::npos)
            at = rest.size();
        const std::string piece = Trim(std::string_view(rest).substr(from, at - from));
        from = at + C::NUM_TAG_START.size();
        const bool isIntro = intro;
        // Cleared even when the first piece is empty, so "<li>A" starts with "1. A".
        intro = false;
        // Skipping comes before the counter is raised, so an empty item uses up no number.
        if (piece.empty())
            continue;
        if (!result._body.empty())
            result._body += "\n\n";
        if (!isIntro)
            result._body += std::to_string(++item) + ". ";
        result._body += piece;
    }
    return result;
}

}  // namespace kavo
