#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/sdl/SdlHandles.h"

struct SDL_Surface;

namespace engine {

// Rasterised pictures kept in a folder from one start to the next, so that a start does not
// rasterise its vector art again. A raster is found by the content of its source (not by its
// file name or date: an edited picture is rasterised anew) and by the size it was asked for.
//
// Files hold the pixels as they are drawn (RGBA bytes after a small header) rather than a
// compressed picture: a start reads them with one copy. The name is a 64-bit hash of the
// source; the header repeats it with the source's length, and a file whose header, length or
// size does not match is not used (it is rasterised again and replaced). The hash is not a
// cryptographic one and needs not be: the sources are the game's own art and the folder is
// the player's own, so no one can plant a colliding picture who could not as well replace the
// art itself, and a chance collision would need two pieces of art of the same length with the
// same 64-bit hash.
class PictureCache {
  public:
    // An empty folder keeps nothing.
    explicit PictureCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

    bool Enabled() const { return !folder_.empty(); }
    // The kept raster of `source` asked for at width x height (an RGBA surface); null when none
    // is kept or the file is damaged.
    SurfaceHandle Find(std::string_view source, int width, int height) const;
    // Keeps `raster`, the picture `source` asked for at width x height. Written beside its
    // place and renamed into it, so that a reader never sees half a file. False when it could
    // not be written.
    bool Keep(std::string_view source, int width, int height, SDL_Surface* raster) const;

    // The 64-bit FNV-1a hash of `bytes`.
    static uint64_t Hash(std::string_view bytes);

  private:
    // The file of a source whose hash is `sourceHash`, rasterised at width x height.
    std::filesystem::path FileFor(uint64_t sourceHash, int width, int height) const;

    std::filesystem::path folder_;
};

}  // namespace engine
