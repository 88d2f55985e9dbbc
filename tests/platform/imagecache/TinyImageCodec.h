/*
 * Builds and reads tiny test pictures whose bytes a test can predict. The static helpers make a
 * header, or a header plus a uniform pixel fill, and decoding finds the kind by its first four
 * bytes, reads the size at fixed offsets and accepts only an exact length. Encoding reuses the
 * same header writer, so its output decodes again while both sides are between 1 and 65535.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/imagecache/IImageCodec.h"

namespace kavo::testing {

// A picture format small enough to write by hand: a real PNG or JPEG header (signature and
// size, as the cache reads them before decoding) followed by the raw RGBA pixels. Anything
// shorter or longer does not decode.
class TinyImageCodec final : public IImageCodec {
  public:
    enum class Kind { Png, Jpeg };

    // The header alone, declaring `w` x `h` pixels.
    static std::string Header(int w, int h, Kind kind = Kind::Png) {
        // Writes big-endian and keeps only the low 16 bits, so a PNG side takes two calls, high
        // half first.
        auto be16 = [](std::string& out, uint32_t v) {
            out += static_cast<char>((v >> 8) & 0xFF);
            out += static_cast<char>(v & 0xFF);
        };
        std::string out;
        if (kind == Kind::Png) {
            // The explicit lengths keep the zero bytes, which would otherwise end the literal
            // early.
            out = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8);
            be16(out, static_cast<uint32_t>(w) >> 16);
            be16(out, static_cast<uint32_t>(w));
            be16(out, static_cast<uint32_t>(h) >> 16);
            be16(out, static_cast<uint32_t>(h));
        } else {
            // JPEG stores the height before the width, each in 16 bits.
            out = std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08", 7);
            be16(out, static_cast<uint32_t>(h));
            be16(out, static_cast<uint32_t>(w));
            out += std::string("\x01\x01\x11\x00", 4);
        }
        return out;
    }

    static std::string Picture(int w, int h, Kind kind = Kind::Png) {
        return Header(w, h, kind) + std::string(static_cast<size_t>(w) * h * 4, '\x7f');
    }

    std::shared_ptr<engine::PixelBuffer> Decode(std::string_view bytes,
                                                std::string* error) const override {
        for (Kind kind : {Kind::Png, Kind::Jpeg}) {
            const size_t header = Header(1, 1, kind).size();
            if (bytes.size() < header || bytes.substr(0, 4) != Header(1, 1, kind).substr(0, 4))
                continue;
            const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
            // Only the low half of a PNG side is read: the width sits at bytes 16 to 19, the
            // height at 20 to 23.
            const int w = kind == Kind::Png ? (at(18) << 8 | at(19)) : (at(9) << 8 | at(10));
            const int h = kind == Kind::Png ? (at(22) << 8 | at(23)) : (at(7) << 8 | at(8));
            // A 2 x 3 PNG must be 24 + 2 * 3 * 4 = 48 bytes. The kind has already matched here, so
            // a mismatch ends the search.
            if (w == 0 || h == 0 || bytes.size() != header + static_cast<size_t>(w) * h * 4)
                break;
            auto pixels = std::make_shared<engine::PixelBuffer>(w, h);
            pixels->rgba.assign(bytes.begin() + static_cast<std::ptrdiff_t>(header), bytes.end());
            return pixels;
        }
        *error = "damaged tiny picture";
        return nullptr;
    }

    std::string EncodeJpeg(const engine::PixelBuffer& pixels, int /*quality*/,
                           std::string* /*error*/) const override {
        return Header(pixels.width, pixels.height, Kind::Jpeg) +
               std::string(pixels.rgba.begin(), pixels.rgba.end());
    }
};

}  // namespace kavo::testing
