#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

// Pixels in memory: RGBA, 8 bits a channel, straight (not premultiplied) alpha, rows from
// the top.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Edges of a sliced sprite that keep their size when it stretches, in sprite pixels.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    // The patch between the borders is opaque white, so a sliced image draws it as a plain
    // fill of its colour: the same pixels, at a fraction of a stretched texture's cost.
    bool solidCentre = false;
    // The patch between the borders is fully clear (an outline), so a sliced image leaves it
    // out: the software renderer would otherwise blend every one of its pixels for nothing.
    bool clearCentre = false;
    bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// A picture that images draw: a file that the drawing backend loads on first use, or pixels
// in memory. Sprites are shared (by shared pointer) and never change after creation, so the
// backend keeps one texture per sprite for as long as the sprite lives.
class Sprite {
  public:
    // A picture file (PNG, JPEG or SVG), loaded when first drawn.
    static std::shared_ptr<const Sprite> FromFile(std::string path, SpriteBorder border = {});
    // Pixels in memory; `name` is for log lines only.
    static std::shared_ptr<const Sprite> FromPixels(std::string name,
                                                    std::shared_ptr<const PixelBuffer> pixels,
                                                    SpriteBorder border = {});
    // Makes the pixels of a `width` x `height` sprite.
    using Painter = std::function<std::shared_ptr<const PixelBuffer>()>;
    // Pixels in memory, painted the first time they are asked for (when first drawn, as a
    // rule): a shape on a screen not shown yet costs nothing until it shows. `paint` runs once,
    // on the thread that first asks, and must give `width` x `height` pixels.
    static std::shared_ptr<const Sprite> Painted(std::string name, int width, int height,
                                                 Painter paint, SpriteBorder border = {});

    // Unique among all sprites of the run: the backend's texture cache key.
    uint64_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    // The file to load; empty for a sprite made from pixels.
    const std::string& Path() const { return path_; }
    // The pixels of an in-memory sprite (painted now if they are not yet), or null.
    const PixelBuffer* Pixels() const;
    const SpriteBorder& Border() const { return border_; }
    // Sprite pixels per UI unit; borders of sliced images are divided by it.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Width and height in pixels when known (always for in-memory sprites).
    int Width() const { return width_; }
    int Height() const { return height_; }

    Sprite(std::string name, std::string path, std::shared_ptr<const PixelBuffer> pixels,
           SpriteBorder border, float pixelsPerUnit);
    Sprite(std::string name, int width, int height, Painter paint, SpriteBorder border);

  private:
    uint64_t id_;
    std::string name_;
    std::string path_;
    // Set once: at creation, or by paint_ on the first Pixels().
    mutable std::shared_ptr<const PixelBuffer> pixels_;
    Painter paint_;
    mutable std::once_flag painted_;
    int width_ = 0;
    int height_ = 0;
    SpriteBorder border_;
    float pixelsPerUnit_ = 1.0f;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
