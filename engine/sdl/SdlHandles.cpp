/*
 * Overloads on the pointer type pick each handle's release call; unique_ptr never makes it for
 * null.
 */
#include "engine/sdl/SdlHandles.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

// This frees the renderer's remaining textures too, so texture handles must go first.
void SdlDeleter::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}

void SdlDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

void SdlDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}

void SdlDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

// Fonts must close before TTF_Quit.
void SdlDeleter::operator()(_TTF_Font* font) const {
    TTF_CloseFont(font);
}

}  // namespace engine
