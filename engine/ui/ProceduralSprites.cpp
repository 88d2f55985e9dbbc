#include "engine/ui/ProceduralSprites.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace engine::ProceduralSprites {

namespace {

// Coverage of a pixel by a shape given as a signed distance (negative inside), with a
// one-pixel soft edge.
float Coverage(float distance) {
    return Mathf::Clamp01(0.5f - distance);
}

// The length of (x, y). std::hypot guards against overflow at a far greater cost, and these
// are pixel offsets within a picture.
float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Distance from (x, y) to a rounded rectangle [0,w]x[0,h] with corner radius r.
float RoundedRectDistance(float x, float y, float w, float h, float r) {
    float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
    float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Every shape here is symmetric about both of its centre lines, so one quarter is worked out
// and mirrored: a quarter of the work for the same pixels (a pixel centre and its mirror lie
// exactly as far from the centre, in floats too).
template <class F>
std::shared_ptr<PixelBuffer> Paint(int w, int h, F&& alphaAt) {
    auto pixels = std::make_shared<PixelBuffer>(w, h);
    uint8_t* const data = pixels->rgba.data();
    const size_t row = static_cast<size_t>(w) * 4;
    // White with the pixel's alpha, as the bytes R, G, B, A lie in memory.
    auto set = [&](int x, int y, uint8_t alpha) {
        uint8_t* p = data + static_cast<size_t>(y) * row + static_cast<size_t>(x) * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha;
    };
    for (int y = 0; y < (h + 1) / 2; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = 0; x < (w + 1) / 2; ++x) {
            // Clamped to [0, 1], so adding a half and truncating rounds as lround does, without
            // its library call for every pixel.
            const float a = Mathf::Clamp01(alphaAt(static_cast<float>(x) + 0.5f, py));
            const auto alpha = static_cast<uint8_t>(a * 255.0f + 0.5f);
            set(x, y, alpha);
            set(w - 1 - x, y, alpha);
            set(x, h - 1 - y, alpha);
            set(w - 1 - x, h - 1 - y, alpha);
        }
    }
    return pixels;
}

// Procedural sprites are cheap to make but each one is a texture: share equal ones. Each is
// painted when first drawn, so the shapes of screens not shown yet cost nothing at start.
SpritePtr Cached(const std::string& key, const std::function<SpritePtr()>& make) {
    static std::mutex mutex;
    static std::map<std::string, SpritePtr> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    SpritePtr sprite = make();
    cache.emplace(key, sprite);
    return sprite;
}

}  // namespace

SpritePtr RoundedRect(int radius) {
    radius = std::max(radius, 1);
    return Cached("rounded:" + std::to_string(radius), [radius] {
        const int size = radius * 2 + 2;
        const float s = static_cast<float>(size), r = static_cast<float>(radius);
        float b = r + 0.5f;
        return Sprite::Painted("rounded rect", size, size,
                               [=] {
                                   return Paint(size, size, [&](float x, float y) {
                                       return Coverage(RoundedRectDistance(x, y, s, s, r));
                                   });
                               },
                               {.left = b, .bottom = b, .right = b, .top = b, .solidCentre = true});
    });
}

SpritePtr RoundedOutline(int radius, int thickness) {
    radius = std::max(radius, 1);
    thickness = std::max(thickness, 1);
    return Cached("outline:" + std::to_string(radius) + ":" + std::to_string(thickness), [=] {
        const int size = radius * 2 + 2;
        const float s = static_cast<float>(size), r = static_cast<float>(radius),
                    t = static_cast<float>(thickness);
        float b = r + 0.5f;
        return Sprite::Painted(
            "rounded outline", size, size,
            [=] {
                return Paint(size, size, [&](float x, float y) {
                    float d = RoundedRectDistance(x, y, s, s, r);
                    return Coverage(d) * Coverage(-(d + t));
                });
            },
            // The line lies within the corners' reach, so the patch between them is clear; a
            // line thicker than the corners would fill it.
            {.left = b, .bottom = b, .right = b, .top = b, .clearCentre = thickness < radius});
    });
}

SpritePtr Circle(int diameter) {
    diameter = std::max(diameter, 2);
    return Cached("circle:" + std::to_string(diameter), [diameter] {
        const float c = static_cast<float>(diameter) * 0.5f;
        return Sprite::Painted("circle", diameter, diameter, [=] {
            return Paint(diameter, diameter, [&](float x, float y) {
                return Coverage(Length(x - c, y - c) - (c - 0.5f));
            });
        });
    });
}

SpritePtr Ring(int diameter, int thickness) {
    diameter = std::max(diameter, 2);
    return Cached("ring:" + std::to_string(diameter) + ":" + std::to_string(thickness), [=] {
        const float c = static_cast<float>(diameter) * 0.5f, t = static_cast<float>(thickness);
        return Sprite::Painted("ring", diameter, diameter, [=] {
            return Paint(diameter, diameter, [&](float x, float y) {
                float d = Length(x - c, y - c) - (c - 0.5f);
                return Coverage(d) * Coverage(-(d + t));
            });
        });
    });
}

SpritePtr Glow(int diameter) {
    diameter = std::max(diameter, 2);
    return Cached("glow:" + std::to_string(diameter), [diameter] {
        const float c = static_cast<float>(diameter) * 0.5f;
        return Sprite::Painted("glow", diameter, diameter, [=] {
            return Paint(diameter, diameter, [&](float x, float y) {
                float t = Mathf::Clamp01(1.0f - Length(x - c, y - c) / c);
                return t * t * (3.0f - 2.0f * t) * t;  // bright core, long soft tail
            });
        });
    });
}

SpritePtr SoftShadow(int radius, int blur) {
    radius = std::max(radius, 0);
    blur = std::max(blur, 1);
    return Cached("shadow:" + std::to_string(radius) + ":" + std::to_string(blur), [=] {
        const int size = (radius + blur) * 2 + 2;
        const float s = static_cast<float>(size), r = static_cast<float>(radius + blur),
                    bl = static_cast<float>(blur);
        float b = r + 0.5f;
        return Sprite::Painted("soft shadow", size, size,
                               [=] {
                                   return Paint(size, size, [&](float x, float y) {
                                       float d = RoundedRectDistance(x, y, s, s, r) +
                                                 bl;  // 0 at the shape's edge
                                       float t = Mathf::Clamp01(1.0f - (d + bl) / (2.0f * bl));
                                       return t * t * (3.0f - 2.0f * t);
                                   });
                               },
                               {b, b, b, b});
    });
}

}  // namespace engine::ProceduralSprites
