/*
 * Walks and builds UTF-8 text one code point at a time. Next does the decoding and always advances
 * by at least one byte, so loops over malformed text still end; CountCodePoints relies on that,
 * and Append is the reverse direction.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Small UTF-8 helpers for editing. Invalid bytes count as one character each.

// Length in bytes of the sequence that starts with `lead`.
inline size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

// Decodes the code point at `i` and moves `i` past it.
inline uint32_t Next(std::string_view s, size_t& i) {
    // The caller must ensure that i is less than s.size().
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = SequenceLength(c);
    // A sequence cut off by the end of the text is taken byte by byte: E2 82 alone yields 0xE2,
    // then 0x82, and counts as two.
    if (i + n > s.size())
        n = 1;
    uint32_t cp = n == 1 ? c : (n == 2 ? c & 0x1F : (n == 3 ? c & 0x0F : c & 0x07));
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // A byte that is no continuation ends the attempt: the lead is returned as its own value
        // and i moves by one, so the following byte is decoded afresh.
        if ((cc & 0xC0) != 0x80) {
            n = 1;
            cp = c;
            break;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n;
    return cp;
}

inline size_t CountCodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        Next(s, i);
        ++n;
    }
    return n;
}

// Splits the code point into groups of six bits from the low end: 0x20AC becomes E2 82 AC.
inline void Append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine::utf8
