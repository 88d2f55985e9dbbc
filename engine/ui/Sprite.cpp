/*
 * Builds sprites from a path, from ready pixels or from a painter, and hands them out as shared
 * pointers to const. A painted sprite knows its size at once but runs its painter only when Pixels
 * is first called; one made from a path starts without pixels and with size zero.
 */
#include "engine/ui/Sprite.h"

#include <atomic>

namespace engine {

namespace {
// Atomic so that sprites made on different threads get different ids; the first id handed out is
// 1.
std::atomic<uint64_t> g_lastSpriteId{0};
}

// The sizes are read from the member after the parameter was moved into it, so the class must
// declare pixels_ before them. A scale of zero or less becomes 1.
Sprite::Sprite(std::string name, std::string path, std::shared_ptr<const PixelBuffer> pixels,
               SpriteBorder border, float pixelsPerUnit)
    : id_(++g_lastSpriteId),
      name_(std::move(name)),
      path_(std::move(path)),
      pixels_(std::move(pixels)),
      width_(pixels_ ? pixels_->width : 0),
      height_(pixels_ ? pixels_->height : 0),
      border_(border),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {}

Sprite::Sprite(std::string name, int width, int height, Painter paint, SpriteBorder border)
    : id_(++g_lastSpriteId),
      name_(std::move(name)),
      paint_(std::move(paint)),
      width_(width),
      height_(height),
      border_(border) {}

const PixelBuffer* Sprite::Pixels() const {
    if (paint_) {
        // Simultaneous first callers wait for one painting. A null or wrongly sized result leaves
        // the pixels null and is not tried again.
        std::call_once(painted_, [this] {
            std::shared_ptr<const PixelBuffer> painted = paint_();
            // A painter that gives another size than it promised would misplace every border
            // and texture coordinate: such pixels are not used.
            if (painted != nullptr && painted->width == width_ && painted->height == height_)
                pixels_ = std::move(painted);
        });
    }
    return pixels_.get();
}

SpritePtr Sprite::FromFile(std::string path, SpriteBorder border) {
    // Copied before the path is moved away; the path doubles as the name.
    std::string name = path;
    return std::make_shared<const Sprite>(std::move(name), std::move(path), nullptr, border, 1.0f);
}

SpritePtr Sprite::FromPixels(std::string name, std::shared_ptr<const PixelBuffer> pixels,
                             SpriteBorder border) {
    return std::make_shared<const Sprite>(std::move(name), std::string(), std::move(pixels), border,
                                          1.0f);
}

}  // namespace engine

namespace engine {

SpritePtr Sprite::Painted(std::string name, int width, int height, Painter paint,
                          SpriteBorder border) {
    return std::make_shared<const Sprite>(std::move(name), width, height, std::move(paint), border);
}

}  // namespace engine
