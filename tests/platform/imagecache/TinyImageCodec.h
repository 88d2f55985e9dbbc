#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/imagecache/IImageCodec.h"

namespace kavo::testing {

// A picture format small enough to write by hand: a PNG or JPEG signature, one byte of
// width, one of height, then the RGBA pixels. Anything shorter or longer does not decode.
class TinyImageCodec final : public IImageCodec {
  public:
    static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
    static constexpr std::string_view kJpeg = "\xFF\xD8\xFF";

    static std::string Picture(int w, int h, std::string_view signature = kPng) {
        std::string out(signature);
        out += static_cast<char>(w);
        out += static_cast<char>(h);
        out.append(static_cast<size_t>(w) * h * 4, '\x7f');
        return out;
    }

    std::shared_ptr<engine::PixelBuffer> Decode(std::string_view bytes,
                                                std::string* error) const override {
        size_t skip = bytes.starts_with(kPng)    ? kPng.size()
                      : bytes.starts_with(kJpeg) ? kJpeg.size()
                                                 : 0;
        if (skip == 0 || bytes.size() < skip + 2) {
            *error = "not a tiny picture";
            return nullptr;
        }
        const int w = static_cast<unsigned char>(bytes[skip]);
        const int h = static_cast<unsigned char>(bytes[skip + 1]);
        if (bytes.size() != skip + 2 + static_cast<size_t>(w) * h * 4 || w == 0 || h == 0) {
            *error = "damaged tiny picture";
            return nullptr;
        }
        auto pixels = std::make_shared<engine::PixelBuffer>(w, h);
        pixels->rgba.assign(bytes.begin() + static_cast<std::ptrdiff_t>(skip + 2), bytes.end());
        return pixels;
    }

    std::string EncodeJpeg(const engine::PixelBuffer& pixels, int /*quality*/,
                           std::string* /*error*/) const override {
        std::string out(kJpeg);
        out += static_cast<char>(pixels.width);
        out += static_cast<char>(pixels.height);
        out.append(pixels.rgba.begin(), pixels.rgba.end());
        return out;
    }
};

}  // namespace kavo::testing
