/*
 * Starts SDL, then optionally its audio, then SDL_ttf, and stops them in reverse. A failure of SDL
 * or SDL_ttf is logged, kept as the error text and leaves the object not ok; a failure of audio
 * only costs the sound. The driver variables and hints are set first, because SDL reads the
 * drivers as it starts.
 */
#include "engine/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

SdlSystem::SdlSystem(const Options& options) {
    if (options.useOffscreen) {
        // The last 0 keeps a value the environment already has.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
    }
    // Touch and mouse are read separately: SDL's copies of one as the other are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (options.video)
        flags |= SDL_INIT_VIDEO;
    if (SDL_Init(flags) != 0) {
        error_ = std::string("SDL_Init: ") + SDL_GetError();
        Log::Error(error_);
        return;
    }
    if (options.audio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            audio_ = true;
        } else {
            Log::Warning(std::string("SDL audio unavailable: ") + SDL_GetError());
        }
    }
    if (TTF_Init() != 0) {
        error_ = std::string("TTF_Init: ") + TTF_GetError();
        Log::Error(error_);
        return;
    }
    ttf_ = true;
    ok_ = true;
}

SdlSystem::~SdlSystem() {
    if (ttf_)
        TTF_Quit();
    if (audio_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
}

void SdlSystem::EndProcess(int status) {
#if defined(__SANITIZE_ADDRESS__)
    // Must come before _Exit, which skips the exit handlers where the leak check normally runs.
    __lsan_do_leak_check();
#endif
    SDL_Quit();
    // _Exit need not flush the C streams, so buffered output could be lost without this.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace engine
