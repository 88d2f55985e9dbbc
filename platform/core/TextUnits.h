#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavo {

// Length rules for texts kept as UTF-8. The platform measures text lengths in UTF-16 code
// units, as the device's text fields do: a character outside the Basic Multilingual Plane
// counts twice. Invalid UTF-8 bytes count one unit each. Stateless.
class TextUnits {
  public:
    // The length of `text` in UTF-16 code units.
    static size_t Length(std::string_view text);
    // The longest prefix of `text` that is at most `maxUnits` UTF-16 code units long and
    // does not cut a character in two.
    static std::string Prefix(std::string_view text, size_t maxUnits);
    // Whether `text` is well-formed UTF-8.
    static bool IsValidUtf8(std::string_view text);
    // True when every character is white space (Unicode White_Space); false for "".
    static bool IsAllWhiteSpace(std::string_view text);
};

}  // namespace kavo
