#pragma once

#include <SDL.h>

#include <string>

namespace engine {

template <class Library>
class LoadOnce;

// SDL_image, opened the first time a picture needs it (an SVG to rasterise, or a format other
// than PNG and JPEG) rather than when the program starts. SDL_image brings in the decoders of
// every format it knows (TIFF, WebP and their own libraries); the pictures of a usual start
// are PNG, JPEG or rasters kept from an earlier run, which ImageCodec reads without it. The
// functions below are SDL_image's own, looked up once; SDL_GetError says why one failed.
class ImageLibrary {
  public:
    // The loaded library, or null (see LoadError) when it could not be loaded. The library
    // stays loaded for the program's life. Safe on any thread.
    static const ImageLibrary* Get();
    // Why Get returned null.
    static const std::string& LoadError();

    // IMG_Load_RW: any format SDL_image knows, told by its bytes.
    SDL_Surface*(SDLCALL* Load_RW)(SDL_RWops*, int) = nullptr;
    // IMG_LoadSizedSVG_RW: an SVG rasterised at width x height.
    SDL_Surface*(SDLCALL* LoadSizedSVG_RW)(SDL_RWops*, int, int) = nullptr;

  private:
    friend class LoadOnce<ImageLibrary>;
    bool Load(std::string& error);
};

}  // namespace engine
