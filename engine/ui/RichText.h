#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text with one style.
struct TextSpan {
    size_t start = 0;  // byte offsets into RichText::plain
    size_t end = 0;
    bool underline = false;
    bool bold = false;
    bool hasColor = false;
    Color color;
    int link = -1;  // index into RichText::links, or -1
};

// The small markup labels understand: <u>underline</u>, <b>bold</b>,
// <color=#RRGGBB> or <color=#RRGGBBAA> or <color=white> ... </color>, and
// <link="id">a region that can be hit-tested</link>. Tags nest; a tag that is not one of
// these, or is malformed, is shown as it is written.
struct RichText {
    std::string plain;               // the text without tags
    std::vector<TextSpan> spans;     // cover `plain` in order, without gaps
    std::vector<std::string> links;  // link ids, in order of appearance

    static RichText Parse(std::string_view markup);
    // The whole text as one unstyled span.
    static RichText Plain(std::string_view text);
};

// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" or a few colour names; false when it is none.
bool ParseColor(std::string_view text, Color& out);

}  // namespace engine
