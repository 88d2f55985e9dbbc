// The floor the game's start-up is measured against: SDL2 and SDL2_ttf alone, opening a
// 540 x 960 window, drawing one line of Noto text and presenting one frame, then leaving.
// bench/startup/startup-pair.sh runs it side by side with the game.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "startup_bare: %s\n", SDL_GetError());
        return 1;
    }
    const char* path = std::getenv("NUMBRAWL_FONT_LATIN");
    if (path == nullptr || *path == '\0')
        path = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    TTF_Font* font = TTF_OpenFont(path, 48);
    if (renderer == nullptr || font == nullptr) {
        std::fprintf(stderr, "startup_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "12 + 7 = 19", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    SDL_SetRenderDrawColor(renderer, 13, 15, 26, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect dst{40, 440, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
