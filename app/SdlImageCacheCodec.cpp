/*
 * Adapts the engine's image codec to the cache's interface by copying between its byte vectors and
 * the cache's string types; errors pass through the caller's pointer.
 */
#include "SdlImageCacheCodec.h"

#include <cstdint>
#include <vector>

#include "engine/sdl/ImageCodec.h"

std::shared_ptr<engine::PixelBuffer> SdlImageCacheCodec::Decode(std::string_view bytes,
                                                                std::string* error) const {
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    return engine::ImageCodec::Decode(data, error);
}

std::string SdlImageCacheCodec::EncodeJpeg(const engine::PixelBuffer& pixels, int quality,
                                           std::string* error) const {
    // An empty result from the engine becomes an empty string.
    const std::vector<uint8_t> jpeg = engine::ImageCodec::EncodeJpeg(pixels, quality, error);
    return std::string(jpeg.begin(), jpeg.end());
}
