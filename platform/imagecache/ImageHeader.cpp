#include "platform/imagecache/ImageHeader.h"

#include <cstdint>

namespace kavo {

namespace {

uint32_t Byte(std::string_view bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]);
}

uint32_t BigEndian16(std::string_view bytes, size_t at) {
    return (Byte(bytes, at) << 8) | Byte(bytes, at + 1);
}

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    return (BigEndian16(bytes, at) << 16) | BigEndian16(bytes, at + 2);
}

}  // namespace

std::optional<ImageHeader::Size> ImageHeader::Dimensions(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return Png(bytes);
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return Jpeg(bytes);
    return std::nullopt;
}

std::optional<ImageHeader::Size> ImageHeader::Png(std::string_view bytes) {
    // The signature, then the IHDR chunk: length 13, type, width, height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const uint32_t width = BigEndian32(bytes, 16);
    const uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return std::nullopt;
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ImageHeader::Size> ImageHeader::Jpeg(std::string_view bytes) {
    // Segments after the start-of-image marker, up to the first start-of-frame, which holds
    // the size: marker, length, precision, height, width.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (Byte(bytes, at) != 0xFF)
            return std::nullopt;
        const uint32_t marker = Byte(bytes, at + 1);
        if (marker == 0xFF) {  // fill bytes before a marker
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;  // markers without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;  // the end, or the image data, before any frame
        const uint32_t length = BigEndian16(bytes, at + 2);
        if (length < 2)
            return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > bytes.size())
                return std::nullopt;
            const uint32_t height = BigEndian16(bytes, at + 5);
            const uint32_t width = BigEndian16(bytes, at + 7);
            if (width == 0 || height == 0)
                return std::nullopt;
            return Size{static_cast<int>(width), static_cast<int>(height)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace kavo
