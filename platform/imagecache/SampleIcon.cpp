/*
 * Paints a coloured disc on white pixel by pixel, then applies the cache's own rounding.
 */
#include "platform/imagecache/SampleIcon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/imagecache/IconMask.h"

namespace kavo {

engine::SpritePtr SampleIcon::Photo(std::string name, uint32_t discRgb) {
    constexpr int kSide = 256;
    engine::PixelBuffer pixels(kSide, kSide);
    const float centre = kSide / 2.0f;
    const float radius = kSide * 0.34f;
    // The colour is 0xRRGGBB; the casts drop higher bits, so 0xFF8000 gives 255, 128, 0.
    const uint8_t disc[3] = {static_cast<uint8_t>(discRgb >> 16),
                             static_cast<uint8_t>(discRgb >> 8), static_cast<uint8_t>(discRgb)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre,
                                       static_cast<float>(y) + 0.5f - centre);
            // Coverage falls from 1 to 0 across one pixel at the rim, which smooths the edge: with
            // radius 87.04, a distance of 87.04 gives 0.5.
            const float inside = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = pixels.At(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::lround(255.0f + (disc[c] - 255.0f) * inside));
            p[3] = 255;
        }
    }
    return engine::Sprite::FromPixels(std::move(name), IconMask::Rounded(pixels));
}

}  // namespace kavo
