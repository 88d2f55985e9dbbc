/*
 * Turns raw RGB pixels into the bytes of a PNG file. EncodeRgb puts a filter byte before each row,
 * wraps the result in a zlib stream of stored blocks, and writes the signature and three chunks in
 * the order PNG requires. Two checksums are involved: Adler-32 covers the unwrapped row data, and
 * CRC-32 covers each chunk.
 */
#include "devserver/PngWriter.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace devserver {

namespace {

// Most significant byte first, as PNG and the zlib trailer need: 258 becomes 00 00 01 02.
void PutBigEndian(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

// The length counts the data alone, while the CRC covers the four type bytes and the data. An
// empty chunk such as IEND therefore has length 0 but still a CRC over its type.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, PngWriter::Crc32(typed));
}

}  // namespace

uint32_t PngWriter::Crc32(const std::string& bytes) {
    // Built once, on the first call; initialisation of a local static is thread-safe. Each entry
    // is the CRC step for one byte value, worked out bit by bit with the reflected polynomial.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t PngWriter::Adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (char ch : bytes) {
        // Reducing at every step keeps both sums below 65521, so they fit their 16-bit halves. For
        // the single byte "a" (97), a and b are both 98 and the result is 0x00620062.
        a = (a + static_cast<unsigned char>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::string PngWriter::EncodeRgb(int width, int height, const std::vector<uint8_t>& rgb) {
    // The casts come before the multiplication so that it is not done in int. A 2 by 1 picture
    // needs exactly 6 bytes.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        throw std::invalid_argument("picture size and data do not match");
    }
    // Each row starts with filter type 0 (none).
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        const auto* row = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        raw.append(reinterpret_cast<const char*>(row), static_cast<size_t>(width) * 3);
    }
    // zlib stream: header, stored blocks of at most 65535 bytes, Adler-32.
    std::string zlib = "\x78\x01";
    size_t offset = 0;
    do {
        // A stored block has a 16-bit length, hence the split. For 70,000 raw bytes the first
        // block takes 65,535 and is not last; the second takes 4,465 and carries the final flag.
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        zlib.push_back(last ? '\x01' : '\x00');
        // The length and then its ones' complement are written low byte first, the opposite of the
        // byte order used by PNG chunks.
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>((length >> 8) & 0xFF));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    PutBigEndian(zlib, Adler32(raw));

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length of 5 is needed because the literal holds zero bytes, at which the plain
    // constructor would stop.
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit, RGB, deflate, adaptive, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");
    return png;
}

}  // namespace devserver
