#pragma once

#include "platform/imagecache/IImageCodec.h"

// The image cache's pictures on the desktop (engine::ImageCodec): PNG and JPEG in through
// libpng and libjpeg-turbo, JPEG out through libjpeg-turbo. Needs no window and no SDL video.
class SdlImageCacheCodec final : public kavo::IImageCodec {
  public:
    std::shared_ptr<engine::PixelBuffer> Decode(std::string_view bytes,
                                                std::string* error) const override;
    std::string EncodeJpeg(const engine::PixelBuffer& pixels, int quality,
                           std::string* error) const override;
};
