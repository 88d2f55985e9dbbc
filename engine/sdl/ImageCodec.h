#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SdlHandles.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Decodes and encodes pictures. PNG comes in through libpng and JPEG through libjpeg-turbo;
// SVG and any other format SDL_image knows through SDL_image, which is loaded the first time
// such a picture comes (ImageLibrary). JPEG goes out at a chosen quality through
// libjpeg-turbo, PNG through libpng. Nothing here needs SdlSystem or a window, except SDL
// surfaces, which need nothing but SDL's library.
class ImageCodec {
  public:
    // Pixels of a picture held in memory; null (and a reason in `error`) when it is not a
    // picture that can be read.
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
    // Writes a PNG file of `height` rows of `width` pixels, `pitch` bytes apart, each pixel
    // R, G, B (and A when `alpha`) bytes.
    static bool SavePng(const uint8_t* pixels, int width, int height, int pitch, bool alpha,
                        const std::string& path, std::string* error = nullptr);
    // An SDL surface (RGBA bytes) holding a copy of `pixels`; null when SDL cannot make one.
    static SurfaceHandle ToSurface(const PixelBuffer& pixels);
};

}  // namespace engine
