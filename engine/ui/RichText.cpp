/*
 * Turns markup into plain text plus styled spans in one pass from left to right. Parse() keeps the
 * open tags in a Style and cuts a span whenever a tag changes it, so each span carries the style
 * that was in force while its text was added. Tags it does not accept go into the plain text one
 * character at a time. ParseColor() reads the values of colour tags and can be called by itself.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strips one matching pair of quotes. The size test keeps a lone quote character, which is both
// front and back, from being taken for a pair.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The tags open at the current point. Counters and stacks, rather than flags, let tags nest:
// closing an inner colour or link brings back the outer one.
struct Style {
    int underline = 0;
    int bold = 0;
    std::vector<Color> colors;
    std::vector<int> links;
};

}  // namespace

// Names match in lower case only, while hex digits may be in either case. When the result is
// false, out is left as it was.
bool ParseColor(std::string_view text, Color& out) {
    text = Unquote(text);
    struct Named {
        const char* name;
        uint32_t rgb;
    };
    static const Named kNames[] = {{"white", 0xFFFFFF},  {"black", 0x000000}, {"red", 0xFF0000},
                                   {"green", 0x00FF00},  {"blue", 0x0000FF},  {"yellow", 0xFFFF00},
                                   {"orange", 0xFFA500}, {"grey", 0x808080},  {"gray", 0x808080}};
    for (const Named& n : kNames) {
        if (text == n.name) {
            out = Color::FromHex(n.rgb);
            return true;
        }
    }
    if (text.empty() || text[0] != '#')
        return false;
    std::string_view hex = text.substr(1);
    // Checking every digit first keeps HexDigit's -1 out of the arithmetic below.
    for (char c : hex) {
        if (HexDigit(c) < 0)
            return false;
    }
    auto byteAt = [&](size_t i) {
        return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f;
    };
    // Dividing one digit by 15 equals writing it twice: 8 gives 8/15, the same as 0x88/255.
    if (hex.size() == 3) {
        out = {static_cast<float>(HexDigit(hex[0])) / 15.0f,
               static_cast<float>(HexDigit(hex[1])) / 15.0f,
               static_cast<float>(HexDigit(hex[2])) / 15.0f, 1.0f};
        return true;
    }
    if (hex.size() == 6 || hex.size() == 8) {
        out = {byteAt(0), byteAt(2), byteAt(4), hex.size() == 8 ? byteAt(6) : 1.0f};
        return true;
    }
    return false;
}

RichText RichText::Plain(std::string_view text) {
    RichText r;
    r.plain = std::string(text);
    if (!r.plain.empty()) {
        TextSpan span;
        span.end = r.plain.size();
        r.spans.push_back(span);
    }
    return r;
}

RichText RichText::Parse(std::string_view markup) {
    RichText r;
    Style style;
    size_t spanStart = 0;
    // Ends the current span at the end of the plain text. It has to run before style changes, or
    // the text already added would take the new style. Adjacent tags leave no text between them
    // and so make no empty span.
    auto closeSpan = [&] {
        if (r.plain.size() > spanStart) {
            TextSpan s;
            s.start = spanStart;
            s.end = r.plain.size();
            s.underline = style.underline > 0;
            s.bold = style.bold > 0;
            s.hasColor = !style.colors.empty();
            if (s.hasColor)
                s.color = style.colors.back();
            s.link = style.links.empty() ? -1 : style.links.back();
            r.spans.push_back(s);
        }
        spanStart = r.plain.size();
    };
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            size_t close = markup.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = markup.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag == "u") {
                    closeSpan();
                    ++style.underline;
                } else if (tag == "/u" && style.underline > 0) {
                    closeSpan();
                    --style.underline;
                } else if (tag == "b") {
                    closeSpan();
                    ++style.bold;
                } else if (tag == "/b" && style.bold > 0) {
                    closeSpan();
                    --style.bold;
                } else if (tag.substr(0, 6) == "color=") {
                    Color c;
                    if (ParseColor(tag.substr(6), c)) {
                        closeSpan();
                        style.colors.push_back(c);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/color" && !style.colors.empty()) {
                    closeSpan();
                    style.colors.pop_back();
                } else if (tag.substr(0, 5) == "link=") {
                    std::string_view id = Unquote(tag.substr(5));
                    closeSpan();
                    // Each link tag gets its own entry, even when an id repeats, so the index
                    // pushed here tells two regions with the same id apart.
                    r.links.emplace_back(id);
                    style.links.push_back(static_cast<int>(r.links.size()) - 1);
                } else if (tag == "/link" && !style.links.empty()) {
                    closeSpan();
                    style.links.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only this one character is taken as text, so a real tag after a stray '<' is still
        // found. In "a < b <b>x</b>" the first '<' pairs with the '>' of "<b>" and is rejected,
        // then scanning goes on and reaches "<b>" itself.
        r.plain.push_back(markup[i]);
        ++i;
    }
    // Emits the text after the last tag; styles never closed simply run to the end.
    closeSpan();
    return r;
}

}  // namespace engine
