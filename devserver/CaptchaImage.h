#pragma once

#include <string>

namespace devserver {

// Draws a deletion picture code: 240 x 80 pixels, the code's letters in a large bitmap
// font with a little jitter, speckles and two strike lines, as a PNG file.
class CaptchaImage {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 80;

    // `code` holds letters of BitmapFont::kAlphabet (6 of them fit).
    static std::string RenderPng(const std::string& code);
};

}  // namespace devserver
