#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

// Writes 8-bit RGB pictures as PNG files, with the image data in stored (uncompressed)
// deflate blocks: small pictures only, and no compression library needed.
class PngWriter {
  public:
    // `rgb` holds width * height * 3 bytes, row by row. Returns the PNG file's bytes.
    static std::string EncodeRgb(int width, int height, const std::vector<uint8_t>& rgb);

    static uint32_t Crc32(const std::string& bytes);
    static uint32_t Adler32(const std::string& bytes);
};

}  // namespace devserver
