#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct _TTF_Font;

namespace engine {

// Owning handles for SDL's objects: each releases its object with the matching SDL_Destroy…,
// SDL_FreeSurface or TTF_CloseFont when it goes, so no code path can leak one or free it twice.
// The deleters live in the source file, which keeps SDL's headers out of the headers that hold
// these handles.
struct SdlDeleter {
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Surface* surface) const;
    void operator()(SDL_Texture* texture) const;
    void operator()(SDL_Window* window) const;
    void operator()(_TTF_Font* font) const;
};

using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using FontHandle = std::unique_ptr<_TTF_Font, SdlDeleter>;

}  // namespace engine
