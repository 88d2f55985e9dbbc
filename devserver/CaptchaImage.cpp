/*
 * Paints a short code into an in-memory RGB buffer and hands that to the PNG encoder. The layers
 * go on in order: a pale background, the jittered letters, two wandering lines, then specks, so
 * the later noise can cover letter pixels. Everything is drawn through Canvas::Set, which does the
 * clipping for all layers.
 */
#include "devserver/CaptchaImage.h"

#include <cstdint>
#include <random>
#include <vector>

#include "devserver/BitmapFont.h"
#include "devserver/PngWriter.h"

namespace devserver {

namespace {

constexpr int kScale = 6;  // screen pixels per font pixel

// Three bytes per pixel, row by row from the top: 240 x 80 x 3 = 57600 bytes, the layout handed to
// EncodeRgb.
struct Canvas {
    std::vector<uint8_t> rgb =
        std::vector<uint8_t>(CaptchaImage::kWidth * CaptchaImage::kHeight * 3);

    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        // Clipping matters because a strike line may drift off the picture and a code that is too
        // long runs over the sides.
        if (x < 0 || y < 0 || x >= CaptchaImage::kWidth || y >= CaptchaImage::kHeight)
            return;
        // Pixel (2, 1) starts at byte (1 * 240 + 2) * 3 = 726.
        const size_t i =
            (static_cast<size_t>(y) * CaptchaImage::kWidth + static_cast<size_t>(x)) * 3;
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
};

}  // namespace

std::string CaptchaImage::RenderPng(const std::string& code) {
    // The noise only has to look different each time; the code itself comes from the
    // operating system's random source.
    std::mt19937 random(std::random_device{}());
    // Both ends are included.
    auto between = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };

    Canvas canvas;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto shade = static_cast<uint8_t>(226 + between(0, 20));
            canvas.Set(x, y, shade, static_cast<uint8_t>(shade + 4 > 255 ? 255 : shade + 4), 250);
        }
    }
    const int glyphWidth = BitmapFont::kWidth * kScale;
    const int advance = glyphWidth + 8;
    // The 8 added back is the gap after the last letter. Six letters: (240 - 6 * 38 + 8) / 2 = 10,
    // leaving 10 pixels on each side.
    const int left = (kWidth - static_cast<int>(code.size()) * advance + 8) / 2;
    for (size_t i = 0; i < code.size(); ++i) {
        const auto glyph = BitmapFont::Glyph(code[i]);
        // Neighbours can each move 2 pixels towards the other, which still leaves 4 of the 8-pixel
        // gap.
        const int x0 = left + static_cast<int>(i) * advance + between(-2, 2);
        // The centred top is (80 - 42) / 2 = 19, so letters start between rows 11 and 27 and end
        // by row 69.
        const int y0 = (kHeight - BitmapFont::kHeight * kScale) / 2 + between(-8, 8);
        const auto r = static_cast<uint8_t>(between(20, 90));
        const auto g = static_cast<uint8_t>(between(20, 70));
        const auto b = static_cast<uint8_t>(between(60, 140));
        for (int gy = 0; gy < BitmapFont::kHeight; ++gy) {
            for (int gx = 0; gx < BitmapFont::kWidth; ++gx) {
                // Column 0 reads bit 4 and column 4 reads bit 0.
                if ((glyph[static_cast<size_t>(gy)] >> (BitmapFont::kWidth - 1 - gx) & 1) == 0)
                    continue;
                for (int dy = 0; dy < kScale; ++dy) {
                    for (int dx = 0; dx < kScale; ++dx) {
                        canvas.Set(x0 + gx * kScale + dx, y0 + gy * kScale + dy, r, g, b);
                    }
                }
            }
        }
    }
    for (int line = 0; line < 2; ++line) {
        int y = between(15, kHeight - 15);
        for (int x = 0; x < kWidth; ++x) {
            // About one column in six may shift the line by a pixel, and the shifts add up across
            // the width.
            if (between(0, 5) == 0)
                y += between(-1, 1);
            canvas.Set(x, y, 90, 90, 120);
        }
    }
    for (int speck = 0; speck < 350; ++speck) {
        const auto v = static_cast<uint8_t>(between(80, 200));
        canvas.Set(between(0, kWidth - 1), between(0, kHeight - 1), v, v, v);
    }
    return PngWriter::EncodeRgb(kWidth, kHeight, canvas.rgb);
}

}  // namespace devserver
