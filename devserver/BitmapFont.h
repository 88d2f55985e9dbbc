#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace devserver {

// A 5x7 pixel font for the letters of the deletion picture code.
class BitmapFont {
  public:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 7;
    // Upper-case letters that cannot be mistaken for one another or for digits
    // (no B, I, O, Q, S, Z).
    static constexpr std::string_view kAlphabet = "ACDEFGHJKLMNPRTUVWXY";

    // The glyph's rows, top first; bit 4 is the leftmost pixel. All zero for a character
    // outside the alphabet.
    static std::array<uint8_t, kHeight> Glyph(char c);
};

}  // namespace devserver
