/*
 * Walks UTF-8 text with ICU one character at a time and derives lengths, prefixes and checks from
 * the code points. Next advances the caller's index itself, which is what ends each loop.
 */
#include "platform/core/TextUnits.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace kavo {
namespace {

// Steps over one character (or one invalid byte) at `i`; returns its code point, or -1.
UChar32 Next(std::string_view text, int32_t& i) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    UChar32 c = 0;
    U8_NEXT(bytes, i, static_cast<int32_t>(text.size()), c);
    return c;
}

// Code points above U+FFFF take a surrogate pair: U+1F600 gives 2, U+00E9 gives 1. The -1 of
// invalid input also gives 1.
size_t UnitsOf(UChar32 c) {
    return c > 0xFFFF ? 2 : 1;
}

}  // namespace

size_t TextUnits::Length(std::string_view text) {
    size_t units = 0;
    int32_t i = 0;
    while (static_cast<size_t>(i) < text.size())
        units += UnitsOf(Next(text, i));
    return units;
}

std::string TextUnits::Prefix(std::string_view text, size_t maxUnits) {
    size_t units = 0;
    int32_t i = 0;
    while (static_cast<size_t>(i) < text.size()) {
        // Next moves the index past the character, so its start is kept for the cut: "a" followed
        // by U+1F600 with a limit of 2 gives "a".
        int32_t start = i;
        size_t width = UnitsOf(Next(text, i));
        if (units + width > maxUnits)
            return std::string(text.substr(0, static_cast<size_t>(start)));
        units += width;
    }
    return std::string(text);
}

bool TextUnits::IsValidUtf8(std::string_view text) {
    int32_t i = 0;
    while (static_cast<size_t>(i) < text.size()) {
        if (Next(text, i) < 0)
            return false;
    }
    return true;
}

bool TextUnits::IsAllWhiteSpace(std::string_view text) {
    if (text.empty())
        return false;
    int32_t i = 0;
    while (static_cast<size_t>(i) < text.size()) {
        UChar32 c = Next(text, i);
        if (c < 0 || !u_isUWhiteSpace(c))
            return false;
    }
    return true;
}

}  // namespace kavo
