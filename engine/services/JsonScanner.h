/*
 * Checks and reads JSON text in one pass by recursive descent, telling a handler about each token
 * as soon as it is complete. Value looks at one character to choose the method for what follows,
 * and Object and Array call it again for what they hold. These methods share one position in the
 * text and return false to stop, which their callers pass straight up to Scan. Tokens before an
 * error have by then reached the handler, so its results count only when Scan succeeds.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/services/Result.h"
#include "engine/services/Utf8.h"

namespace engine {

// A strict JSON (RFC 8259) scanner that hands each token straight to a handler, building no
// tree. It is what lets the record reader parse a 2 KB record in a few microseconds.
//
// Accepts exactly one JSON value with optional white space around it: UTF-8 text only, no
// comments, no trailing commas, no NaN, strings with the standard escapes (surrogate pairs
// combined, lone surrogates refused), numbers in JSON's grammar. Nesting deeper than
// kMaxDepth is refused.
//
// The handler has these members; each returns false to stop the scan (its own error then
// stands):
//   bool null(); bool boolean(bool);
//   bool number_integer(int64_t);  bool number_unsigned(uint64_t);  // whole numbers
//   bool number_float(double, std::string_view text);  // with a fraction or an exponent, or
//                                                      // too large for 64 bits
//   bool string(std::string& value);  // may be moved from
//   bool key(std::string_view key);
//   bool start_object(); bool end_object(); bool start_array(); bool end_array();
template <class Handler>
class JsonScanner {
  public:
    // Object and Array recurse through Value, so this also bounds the stack a text can use. The
    // outermost container is level 1; level 257 is refused.
    static constexpr int kMaxDepth = 256;

    // Keeps a view and a reference, not copies: the text and the handler must outlive the scanner.
    JsonScanner(std::string_view text, Handler& handler) : text_(text), handler_(handler) {}

    // Ok when the whole text was one valid value and the handler accepted every token.
    // `handlerStopped` tells a handler's refusal apart from a syntax error.
    Status Scan() {
        // The position and the error are never reset, so a scanner serves for one Scan.
        SkipSpace();
        if (!Value(0))
            return Outcome();
        SkipSpace();
        if (pos_ != text_.size()) {
            Fail("unexpected text after the JSON value");
            return Outcome();
        }
        return {};
    }

    bool HandlerStopped() const { return handlerStopped_; }

  private:
    // A handler's refusal gives an empty message, since the scanner doesn't know the reason; the
    // handler has to keep it. A syntax error gives the byte offset, counted from 0.
    Status Outcome() const {
        if (handlerStopped_)
            return Failure{""};
        return Failure{"not valid JSON at byte " + std::to_string(errorAt_) + ": " + error_};
    }

    // Keeps the first error, so a later one can't replace it. Returns false so that callers can
    // report and stop in one statement.
    bool Fail(const char* message) {
        if (error_.empty() && !handlerStopped_) {
            error_ = message;
            errorAt_ = pos_;
        }
        return false;
    }

    // Handler calls go through here, so that a refusal is recorded before false travels up.
    bool Handled(bool accepted) {
        if (!accepted)
            handlerStopped_ = true;
        return accepted;
    }

    void SkipSpace() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return;
            ++pos_;
        }
    }

    // Matches just the letters. In "truex" the word is accepted, and the caller then finds an x
    // where a comma, a bracket or the end of the text is due.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word)
            return Fail("invalid literal");
        pos_ += word.size();
        return true;
    }

    // `depth` is the number of containers open around the value. White space must be skipped
    // before the call.
    bool Value(int depth) {
        if (pos_ >= text_.size())
            return Fail("unexpected end of text");
        switch (text_[pos_]) {
            case '{':
                return Object(depth + 1);
            case '[':
                return Array(depth + 1);
            case '"': {
                if (!String(scratch_))
                    return false;
                // The handler may move the string away: String clears `scratch_` before each use,
                // so what is left in it doesn't matter.
                return Handled(handler_.string(scratch_));
            }
            case 't':
                return Literal("true") && Handled(handler_.boolean(true));
            case 'f':
                return Literal("false") && Handled(handler_.boolean(false));
            case 'n':
                return Literal("null") && Handled(handler_.null());
            default:
                // Whatever is left is tried as a number, which also reports characters that can't
                // start a value.
                return Number();
        }
    }

    bool Object(int depth) {
        if (depth > kMaxDepth)
            return Fail("nested more than 256 levels deep");
        ++pos_;  // '{'
        if (!Handled(handler_.start_object()))
            return false;
        SkipSpace();
        // An empty object is settled before the loop, because the loop demands a key on each turn.
        // That demand is what refuses a comma right before '}'.
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return Handled(handler_.end_object());
        }
        for (;;) {
            if (pos_ >= text_.size() || text_[pos_] != '"')
                return Fail("expected a key in quotes");
            if (!String(key_))
                return false;
            // The view is good only until `key_` is filled again, by a nested object or by the
            // next key.
            if (!Handled(handler_.key(std::string_view(key_))))
                return false;
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':')
                return Fail("expected ':' after a key");
            ++pos_;
            SkipSpace();
            if (!Value(depth))
                return false;
            SkipSpace();
            if (pos_ >= text_.size())
                return Fail("unexpected end of text in an object");
            if (text_[pos_] == ',') {
                ++pos_;
                SkipSpace();
                continue;
            }
            if (text_[pos_] == '}') {
                ++pos_;
                return Handled(handler_.end_object());
            }
            return Fail("expected ',' or '}' in an object");
        }
    }

    bool Array(int depth) {
        if (depth > kMaxDepth)
            return Fail("nested more than 256 levels deep");
        ++pos_;  // '['
        if (!Handled(handler_.start_array()))
            return false;
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return Handled(handler_.end_array());
        }
        // After a comma the loop needs a value, so in [1,] Value meets the ']' and fails with
        // "expected a value".
        for (;;) {
            if (!Value(depth))
                return false;
            SkipSpace();
            if (pos_ >= text_.size())
                return Fail("unexpected end of text in an array");
            if (text_[pos_] == ',') {
                ++pos_;
                SkipSpace();
                continue;
            }
            if (text_[pos_] == ']') {
                ++pos_;
                return Handled(handler_.end_array());
            }
            return Fail("expected ',' or ']' in an array");
        }
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Reads the four hex digits after "\u".
    bool Hex4(uint32_t& out) {
        if (pos_ + 4 > text_.size())
            return Fail("incomplete \\u escape");
        out = 0;
        for (size_t i = 0; i < 4; ++i) {
            int d = HexDigit(text_[pos_ + i]);
            if (d < 0)
                return Fail("invalid \\u escape");
            out = out * 16 + static_cast<uint32_t>(d);
        }
        // The position moves only when all four digits are good, so an error is reported at the
        // first digit.
        pos_ += 4;
        return true;
    }

    // Cuts the code point into groups of six bits from the low end; the lead byte holds the rest
    // and shows the length. 0xe9 becomes 0xc3 0xa9, as 0xe9 >> 6 is 3 and 0xe9 & 0x3f is 0x29.
    // Surrogates are not checked for here, so the caller must have dealt with them.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        }
    }

    // Called with the position at the backslash; appends the one character the escape stands for.
    bool Escape(std::string& out) {
        ++pos_;  // '\'
        if (pos_ >= text_.size())
            return Fail("incomplete escape");
        char c = text_[pos_++];
        switch (c) {
            case '"':
                out.push_back('"');
                return true;
            case '\\':
                out.push_back('\\');
                return true;
            case '/':
                out.push_back('/');
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                // Steps back so that the error points at the character after the backslash.
                --pos_;
                return Fail("invalid escape");
        }
        uint32_t cp = 0;
        if (!Hex4(cp))
            return false;
        // Surrogates are halves of a UTF-16 pair and have no UTF-8 form of their own. A low one
        // may come only right after a high one, where the code below reads it.
        if (cp >= 0xdc00 && cp <= 0xdfff)
            return Fail("a low surrogate without its high half");
        if (cp >= 0xd800 && cp <= 0xdbff) {
            uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u")
                return Fail("a high surrogate without its low half");
            pos_ += 2;
            if (!Hex4(low))
                return false;
            if (low < 0xdc00 || low > 0xdfff)
                return Fail("a high surrogate without its low half");
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    // Each turn of the loop copies a plain run, which may be empty, and then deals with what ended
    // it: the closing quote, an escape or a multi-byte sequence. Other endings are errors.
    bool String(std::string& out) {
        out.clear();
        ++pos_;  // opening quote
        for (;;) {
            size_t start = pos_;
            // Copy plain ASCII runs in one go.
            while (pos_ < text_.size()) {
                unsigned char c = static_cast<unsigned char>(text_[pos_]);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                    break;
                ++pos_;
            }
            out.append(text_.data() + start, pos_ - start);
            if (pos_ >= text_.size())
                return Fail("unterminated text");
            unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out))
                    return false;
                continue;
            }
            if (c < 0x20)
                return Fail("control character in a text");
            size_t length = Utf8SequenceLength(text_.substr(pos_));
            if (length == 0)
                return Fail("invalid UTF-8");
            out.append(text_.data() + pos_, length);
            pos_ += length;
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Checks the grammar by hand and converts afterwards, because from_chars alone would also take
    // forms that JSON forbids, such as 007 or inf.
    bool Number() {
        size_t start = pos_;
        bool negative = false;
        if (pos_ < text_.size() && text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
            pos_ = start;
            return Fail("expected a value");
        }
        // A leading 0 ends the whole part. In 012 the number is 0, and the caller then refuses the
        // 1 that follows.
        if (text_[pos_] == '0') {
            ++pos_;
        } else {
            while (pos_ < text_.size() && IsDigit(text_[pos_]))
                ++pos_;
        }
        bool whole = true;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            whole = false;
            ++pos_;
            if (pos_ >= text_.size() || !IsDigit(text_[pos_]))
                return Fail("expected digits after '.'");
            while (pos_ < text_.size() && IsDigit(text_[pos_]))
                ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            whole = false;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
                ++pos_;
            if (pos_ >= text_.size() || !IsDigit(text_[pos_]))
                return Fail("expected digits in the exponent");
            while (pos_ < text_.size() && IsDigit(text_[pos_]))
                ++pos_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        std::string_view number(first, static_cast<size_t>(last - first));
        // 18446744073709551615 still fits uint64_t; one more is out of range and goes on to the
        // double below. For negative numbers the last one that fits is -9223372036854775808.
        if (whole) {
            if (negative) {
                int64_t v = 0;
                auto [end, ec] = std::from_chars(first, last, v);
                if (ec == std::errc() && end == last)
                    return Handled(handler_.number_integer(v));
            } else {
                uint64_t v = 0;
                auto [end, ec] = std::from_chars(first, last, v);
                if (ec == std::errc() && end == last)
                    return Handled(handler_.number_unsigned(v));
            }
            // Too large for 64 bits: read as a floating-point number, as JSON allows.
        }
        double v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec == std::errc::result_out_of_range) {
            // Underflow reads as zero; overflow has no value.
            bool tiny = false;
            for (const char* p = first; p != last; ++p) {
                if (*p == 'e' || *p == 'E')
                    tiny = p + 1 != last && p[1] == '-';
            }
            if (!tiny) {
                pos_ = start;
                return Fail("number out of range");
            }
            // The sign is put back by hand, since from_chars leaves `v` unchanged on a range
            // error: -1e-400 gives -0.0.
            v = negative ? -0.0 : 0.0;
        } else if (ec != std::errc() || end != last) {
            pos_ = start;
            return Fail("invalid number");
        }
        // `number` is the number as written, for a handler that needs more than the rounded
        // double. It points into the scanned text.
        return Handled(handler_.number_float(v, number));
    }

    std::string_view text_;
    Handler& handler_;
    size_t pos_ = 0;
    // A member rather than a local, so that memory already allocated can serve for the next
    // string.
    std::string scratch_;
    std::string key_;
    std::string error_;
    size_t errorAt_ = 0;
    bool handlerStopped_ = false;
};

}  // namespace engine
