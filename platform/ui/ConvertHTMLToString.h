#pragma once

#include <string>
#include <string_view>

#include "engine/services/Result.h"

namespace kavo {

// Turns a terms document, written in a small HTML subset, into the plain text the terms
// reader shows. The subset: one <body>; one <h1> title, whose "<product> - " prefix is
// dropped; paragraphs separated by <br>; <b> and <u>, which are removed; and an <ol> list
// whose <li> items become "1. ", "2. ", ... paragraphs. Any other markup stays as written,
// so a document is written in the subset and nothing else.
class ConvertHTMLToString {
  public:
    static constexpr std::string_view BODY_TAG_START = "<body>";
    static constexpr std::string_view BODY_TAG_END = "</body>";
    static constexpr std::string_view HEADER_TAG_START = "<h1>";
    static constexpr std::string_view HEADER_TAG_END = "</h1>";
    static constexpr std::string_view NEWLINE_TAG_START = "<br>";
    static constexpr std::string_view BOLD_TAG_START = "<b>";
    static constexpr std::string_view BOLD_TAG_END = "</b>";
    static constexpr std::string_view UNDERLINE_TAG_START = "<u>";
    static constexpr std::string_view UNDERLINE_TAG_END = "</u>";
    static constexpr std::string_view INDENT_TAG_START = "<ol>";
    static constexpr std::string_view INDENT_TAG_END = "</ol>";
    static constexpr std::string_view NUM_TAG_START = "<li>";
    static constexpr std::string_view NUM_TAG_END = "</li>";

    // Converts `htmlText`; `productName` is the name whose "<name> - " prefix the title
    // loses. Fails, saying which marker is missing, for a document without a body or a title.
    static engine::Result<ConvertHTMLToString> Convert(std::string_view htmlText,
                                                       std::string_view productName);

    const std::string& header() const { return _header; }
    const std::string& body() const { return _body; }

  private:
    ConvertHTMLToString() = default;

    std::string _header;
    std::string _body;
    std::string _data;
};

}  // namespace kavo
