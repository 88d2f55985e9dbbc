#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace kavo {

// Turns the bytes of a picture into pixels and pixels into JPEG bytes, for the image cache.
// The desktop gives it libpng and libjpeg-turbo; tests give it a small format of their own.
class IImageCodec {
  public:
    virtual ~IImageCodec() = default;
    // The pixels of a PNG or JPEG picture; null, with the reason in `error`, when the bytes
    // are not one or are damaged.
    virtual std::shared_ptr<engine::PixelBuffer> Decode(std::string_view bytes,
                                                        std::string* error) const = 0;
    // JPEG bytes at `quality` (1..100); empty, with the reason in `error`, on failure.
    virtual std::string EncodeJpeg(const engine::PixelBuffer& pixels, int quality,
                                   std::string* error) const = 0;
};

}  // namespace kavo
