#include "platform/core/EmailAddressMatcher.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace kavo {
namespace {

bool IsAsciiLetter(UChar32 c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(UChar32 c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetterOrDigit(UChar32 c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c);
}

// A word character: a letter, a non-spacing mark, a decimal digit or connector punctuation
// (such as "_"), in any script.
bool IsWordCharacter(UChar32 c) {
    switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

// The symbols an unquoted local part may hold besides letters, digits and dots.
bool IsLocalSymbol(UChar32 c) {
    constexpr std::string_view kSymbols = "!#$%&'*+/=?^_`{|}~-";
    return c < 0x80 && kSymbols.find(static_cast<char>(c)) != std::string_view::npos;
}

// The code points of `text`, or false when it is not valid UTF-8.
bool Decode(std::string_view text, std::vector<UChar32>& out) {
    out.clear();
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
        out.push_back(c);
    }
    return true;
}

// Where the local part ends (the index of "@"), or -1 when no local part is accepted.
long MatchLocalPart(const std::vector<UChar32>& cps) {
    const long n = static_cast<long>(cps.size());
    if (n == 0)
        return -1;
    if (cps[0] == '"') {
        long i = 1;
        while (i < n) {
            UChar32 c = cps[i];
            if (c == '"')
                return (i + 1 < n && cps[i + 1] == '@') ? i + 1 : -1;
            if (c == '\r')
                return -1;
            if (c == '\\') {
                if (i + 1 >= n)
                    return -1;
                UChar32 next = cps[i + 1];
                if (next != '"' && next != '\r' && next != '\\')
                    return -1;
                i += 2;
                continue;
            }
            ++i;
        }
        return -1;
    }
    long i = 0;
    while (i < n && cps[i] != '@') {
        UChar32 c = cps[i];
        if (c == '.') {
            // Never first, never after another dot.
            if (i == 0 || cps[i - 1] == '.')
                return -1;
        } else if (!IsAsciiLetterOrDigit(c) && !IsLocalSymbol(c)) {
            return -1;
        }
        ++i;
    }
    if (i == 0 || i >= n || cps[i - 1] == '.')
        return -1;
    return i;
}

// The domain: first, head run, last-of-head "." tail-first tail-run tail-last.
// Any "." can be the split point; the head run (word characters, dots, hyphens) must reach
// up to it and the tail (ASCII letters and dots) must reach from it to the end, so one pass
// finds how far each run reaches and each candidate is then checked in constant time.
bool MatchDomain(const std::vector<UChar32>& cps, long begin) {
    const long n = static_cast<long>(cps.size());
    const long length = n - begin;
    if (length < 5)
        return false;
    if (!IsAsciiLetterOrDigit(cps[begin]) || !IsAsciiLetter(cps[n - 1]))
        return false;

    // First position after `begin` holding a character outside the head set.
    long headEnd = begin + 1;
    while (headEnd < n) {
        UChar32 c = cps[headEnd];
        if (c != '.' && c != '-' && !IsWordCharacter(c))
            break;
        ++headEnd;
    }
    // Last position holding a character outside the tail set (ASCII letters and dots).
    long lastNonTail = n - 1;
    while (lastNonTail >= begin && (IsAsciiLetter(cps[lastNonTail]) || cps[lastNonTail] == '.')) {
        --lastNonTail;
    }

    for (long dot = begin + 2; dot + 2 < n; ++dot) {
        if (cps[dot] != '.')
            continue;
        // Head: cps[begin+1 .. dot-2] in the head set, cps[dot-1] a letter or digit.
        if (dot - 1 > headEnd)
            break;  // head runs stop short of every later dot too
        if (!IsAsciiLetterOrDigit(cps[dot - 1]))
            continue;
        // Tail: cps[dot+1] a letter, everything after it letters or dots.
        if (!IsAsciiLetter(cps[dot + 1]))
            continue;
        if (lastNonTail > dot)
            continue;
        return true;
    }
    return false;
}

}  // namespace

bool EmailAddressMatcher::Matches(std::string_view text) {
    if (text.empty() || text.front() == '.')
        return false;
    std::vector<UChar32> cps;
    if (!Decode(text, cps))
        return false;
    long at = MatchLocalPart(cps);
    if (at < 0)
        return false;
    return MatchDomain(cps, at + 1);
}

}  // namespace kavo
