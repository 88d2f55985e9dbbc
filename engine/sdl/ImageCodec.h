#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

// Decodes and encodes pictures: PNG, JPEG and SVG in through SDL_image, JPEG out at a
// chosen quality through libjpeg-turbo, PNG out through SDL_image. Decoding needs SdlSystem
// (for SDL_image); JPEG encoding does not.
class ImageCodec {
  public:
    // Pixels of a picture held in memory; null (and a reason in `error`) when it is not a
    // picture SDL_image can read.
    static std::shared_ptr<PixelBuffer> Decode(const std::vector<uint8_t>& bytes,
                                               std::string* error = nullptr);
    static std::shared_ptr<PixelBuffer> DecodeFile(const std::string& path,
                                                   std::string* error = nullptr);
    // JPEG bytes at `quality` (1..100, clamped); alpha is dropped. Empty on failure.
    static std::vector<uint8_t> EncodeJpeg(const PixelBuffer& pixels, int quality,
                                           std::string* error = nullptr);
    // Writes a PNG file (alpha kept).
    static bool SavePng(const PixelBuffer& pixels, const std::string& path,
                        std::string* error = nullptr);
};

}  // namespace engine
