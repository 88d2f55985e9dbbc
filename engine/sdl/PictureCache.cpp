/*
 * Keeps rasterised pictures on disk, so that a picture drawn before need not be rasterised again.
 * Keep and Find hash the source bytes and derive the same file name from that hash and the
 * requested size. Keep writes a header and packed RGBA rows; Find returns a surface only when the
 * header matches the source and the file's length fits the header. A mismatch or read error counts
 * as a miss.
 */
#include "engine/sdl/PictureCache.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace engine {
namespace {

constexpr std::array<char, 8> kMagic = {'R', 'A', 'S', 'T', 'E', 'R', '1', '\n'};
// The largest side the renderer rasterises at.
constexpr uint32_t kLargestSide = 4096;

// What precedes the pixels, in this machine's byte order (the folder is this machine's own).
struct Header {
    std::array<char, 8> magic = kMagic;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t sourceSize = 0;
    uint64_t sourceHash = 0;
};
// The header goes to disk as raw memory; 8 + 4 + 4 + 8 + 8 = 32 shows it has no padding. A new
// layout needs a new kMagic, or Find would misread older files.
static_assert(sizeof(Header) == 32);

}  // namespace

uint64_t PictureCache::Hash(std::string_view bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : bytes) {
        // The cast keeps a byte of 0xFF at 255 where char is signed; sign extension would
        // otherwise flip the upper bits too.
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

std::filesystem::path PictureCache::FileFor(uint64_t sourceHash, int width, int height) const {
    char name[64];
    // Hash 0x1f at 64 by 32 gives 000000000000001f-64x32.rgba.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.rgba",
                  static_cast<unsigned long long>(sourceHash), width, height);
    return folder_ / name;
}

SurfaceHandle PictureCache::Find(std::string_view source, int width, int height) const {
    if (!Enabled())
        return nullptr;
    const uint64_t hash = Hash(source);
    std::ifstream in(FileFor(hash, width, height), std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const std::streamoff size = in.tellg();
    Header header;
    in.seekg(0);
    // The file name carries the size asked for, the header the raster's own, which may differ. The
    // limits on it are checked before anything is allocated from it.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.magic != kMagic ||
        header.sourceSize != source.size() || header.sourceHash != hash || header.width == 0 ||
        header.height == 0 || header.width > kLargestSide || header.height > kLargestSide)
        return nullptr;
    const size_t row = static_cast<size_t>(header.width) * 4;
    // A 2 by 3 picture must take 32 + 8 * 3 = 56 bytes; a shorter or longer file is a miss.
    if (size != static_cast<std::streamoff>(sizeof header + row * header.height))
        return nullptr;
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width),
                                                         static_cast<int>(header.height), 32,
                                                         SDL_PIXELFORMAT_RGBA32));
    if (surface == nullptr)
        return nullptr;
    auto* pixels = static_cast<char*>(surface->pixels);
    for (uint32_t y = 0; y < header.height; ++y) {
        if (!in.read(pixels + static_cast<size_t>(y) * surface->pitch,
                     static_cast<std::streamsize>(row)))
            return nullptr;
    }
    return surface;
}

bool PictureCache::Keep(std::string_view source, int width, int height, SDL_Surface* raster) const {
    if (!Enabled() || raster == nullptr || raster->w <= 0 || raster->h <= 0)
        return false;
    SurfaceHandle converted;
    SDL_Surface* rgba = raster;
    if (raster->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_RGBA32, 0));
        if (converted == nullptr)
            return false;
        rgba = converted.get();
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const uint64_t hash = Hash(source);
    const std::filesystem::path file = FileFor(hash, width, height);
    // Written beside the final name and renamed at the end, so an interrupted write leaves nothing
    // under the name Find opens.
    const std::filesystem::path part = file.string() + ".part";
    Header header;
    header.width = static_cast<uint32_t>(rgba->w);
    header.height = static_cast<uint32_t>(rgba->h);
    header.sourceSize = source.size();
    header.sourceHash = hash;
    bool ok = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        const auto* pixels = static_cast<const char*>(rgba->pixels);
        for (int y = 0; y < rgba->h && out; ++y)
            out.write(pixels + static_cast<size_t>(y) * rgba->pitch,
                      static_cast<std::streamsize>(rgba->w) * 4);
        // Closing flushes what is still buffered, so a full disk may show only here; the stream is
        // tested after it.
        out.close();
        ok = static_cast<bool>(out);
    }
    if (ok) {
        std::filesystem::rename(part, file, ec);
        ok = !ec;
    }
    if (!ok)
        std::filesystem::remove(part, ec);
    return ok;
}

}  // namespace engine
