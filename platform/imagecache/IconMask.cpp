/*
 * Copies the picture, then scales down alpha near its four corners. Coverage is worked out for the
 * top-left corner only and mirrored to the other three.
 */
#include "platform/imagecache/IconMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kavo {

std::shared_ptr<const engine::PixelBuffer> IconMask::Rounded(const engine::PixelBuffer& pixels,
                                                             float radiusShare) {
    auto out = std::make_shared<engine::PixelBuffer>(pixels);
    const int w = out->width;
    const int h = out->height;
    const float radius = std::clamp(radiusShare, 0.0f, 0.5f) * static_cast<float>(std::min(w, h));
    const int reach = static_cast<int>(std::ceil(radius));
    if (reach <= 0 || w <= 0 || h <= 0)
        return out;
    // Only the corner squares can change: each pixel there keeps the share of it that lies
    // inside the corner's circle.
    for (int y = 0; y < std::min(reach, h); ++y) {
        for (int x = 0; x < std::min(reach, w); ++x) {
            const float dx = radius - (static_cast<float>(x) + 0.5f);
            const float dy = radius - (static_cast<float>(y) + 0.5f);
            // Also keeps a middle row or column from being scaled twice: at width 5 and radius
            // 2.5, x = 2 mirrors onto itself, and its dx is 0.
            if (dx <= 0.0f || dy <= 0.0f)
                continue;
            // For a 100 by 100 icon with radius 20, pixel (5, 6) lies about 19.81 from the
            // circle's centre, giving coverage 0.69 and turning alpha 255 into 176.
            const float coverage =
                std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            if (coverage >= 1.0f)
                continue;
            for (auto [px, py] : {std::pair{x, y}, std::pair{w - 1 - x, y}, std::pair{x, h - 1 - y},
                                  std::pair{w - 1 - x, h - 1 - y}}) {
                uint8_t* p = out->At(px, py);
                p[3] = static_cast<uint8_t>(std::lround(p[3] * coverage));
            }
        }
    }
    return out;
}

}  // namespace kavo
