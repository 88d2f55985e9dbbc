/*
 * Builds sprites pixel by pixel in code and caches them per function, so a size asked for again
 * gets the sprite made the first time. RoundedBar hands over a painter that runs later, while
 * VerticalShade fills its pixels at once. Neither cache is emptied here, so each new size adds an
 * entry.
 */
#include "game/ArtSprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/Math.h"

namespace Numbrawl::ArtSprites {

engine::SpritePtr RoundedBar(int width, int height, int radius) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A radius beyond half the shorter side would make the corners overlap: 100 x 20 with radius
    // 50 becomes radius 10. Clamping before the key is built lets requests that end up equal share
    // one entry.
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    // Main thread only, like the rest of the scene building.
    static std::map<std::tuple<int, int, int>, engine::SpritePtr> cache;
    auto key = std::make_tuple(width, height, radius);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;

    // Painted when first drawn: the bar fills the try-again button, which shows only once a
    // game is over.
    auto sprite = engine::Sprite::Painted("rounded bar", width, height, [width, height, radius] {
        auto pixels = std::make_shared<engine::PixelBuffer>(width, height);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const float r = static_cast<float>(radius);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float qx = std::fabs(px - w * 0.5f) - (w * 0.5f - r);
                const float qy = std::fabs(py - h * 0.5f) - (h * 0.5f - r);
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                // Signed distance from the pixel centre to the outline, negative inside. For 100 x
                // 20 with radius 10, pixel (50, 0) has qy 9.5 and d -0.5, so full alpha; the
                // corner pixel (0, 0) has d about 3.4, so alpha 0.
                const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
                uint8_t* p = pixels->At(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = engine::Color::ToByte(engine::Mathf::Clamp01(0.5f - d));
            }
        }
        return std::shared_ptr<const engine::PixelBuffer>(std::move(pixels));
    });
    cache.emplace(key, sprite);
    return sprite;
}

engine::SpritePtr VerticalShade(int height) {
    // At least two rows, since the row fraction divides by height - 1.
    height = std::max(height, 2);
    static std::map<int, engine::SpritePtr> cache;
    if (auto it = cache.find(height); it != cache.end())
        return it->second;
    constexpr int kWidth = 4;
    auto pixels = std::make_shared<engine::PixelBuffer>(kWidth, height);
    for (int y = 0; y < height; ++y) {
        // Rows run from the top; the shade deepens smoothly towards the bottom.
        const float t = static_cast<float>(y) / static_cast<float>(height - 1);
        // Smoothstep, flat at both ends: t = 0.25 gives 0.0625 * 2.5, about 0.16.
        const uint8_t alpha = engine::Color::ToByte(t * t * (3.0f - 2.0f * t));
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = pixels->At(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = alpha;
        }
    }
    auto sprite = engine::Sprite::FromPixels("vertical shade", pixels);
    cache.emplace(height, sprite);
    return sprite;
}

}  // namespace Numbrawl::ArtSprites
