#include "engine/ui/Sprite.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_lastSpriteId{0};
}

Sprite::Sprite(std::string name, std::string path, std::shared_ptr<const PixelBuffer> pixels,
               SpriteBorder border, float pixelsPerUnit)
    : id_(++g_lastSpriteId),
      name_(std::move(name)),
      path_(std::move(path)),
      pixels_(std::move(pixels)),
      border_(border),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {}

SpritePtr Sprite::FromFile(std::string path, SpriteBorder border) {
    std::string name = path;
    return std::make_shared<const Sprite>(std::move(name), std::move(path), nullptr, border, 1.0f);
}

SpritePtr Sprite::FromPixels(std::string name, std::shared_ptr<const PixelBuffer> pixels,
                             SpriteBorder border) {
    return std::make_shared<const Sprite>(std::move(name), std::string(), std::move(pixels), border,
                                          1.0f);
}

}  // namespace engine
