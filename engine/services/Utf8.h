#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The length of the valid UTF-8 sequence at the start of `s` (1 to 4), or 0 when there is
// none: stray continuation bytes, truncated sequences, overlong forms, surrogates and code
// points above U+10FFFF are not valid. `s` must not be empty.
inline size_t Utf8SequenceLength(std::string_view s) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(0);
    if (b0 < 0x80)
        return 1;
    size_t length = b0 >= 0xf0 ? 4 : b0 >= 0xe0 ? 3 : b0 >= 0xc0 ? 2 : 0;
    if (length == 0 || b0 > 0xf4 || b0 == 0xc0 || b0 == 0xc1 || s.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
    }
    unsigned char b1 = byte(1);
    if (b0 == 0xe0 && b1 < 0xa0)
        return 0;  // overlong
    if (b0 == 0xed && b1 >= 0xa0)
        return 0;  // surrogate
    if (b0 == 0xf0 && b1 < 0x90)
        return 0;  // overlong
    if (b0 == 0xf4 && b1 >= 0x90)
        return 0;  // above U+10FFFF
    return length;
}

}  // namespace engine
