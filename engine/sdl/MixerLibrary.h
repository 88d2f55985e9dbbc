#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace engine {

template <class Library>
class LoadOnce;

// SDL_mixer, opened when the audio device opens rather than when the program starts.
// SDL_mixer brings in some thirty libraries of its own (the decoders of every music format it
// knows, a synthesiser and the sound servers it can reach); loading them before the first
// frame would make every start wait for them, a muted run and a screenshot too. The functions
// below are SDL_mixer's own, looked up once.
class MixerLibrary {
  public:
    // The loaded library, or null (see LoadError) when it could not be loaded. The library
    // stays loaded for the program's life.
    static const MixerLibrary* Get();
    // Why Get returned null.
    static const std::string& LoadError();

    int(SDLCALL* OpenAudio)(int, Uint16, int, int) = nullptr;
    void(SDLCALL* CloseAudio)() = nullptr;
    int(SDLCALL* AllocateChannels)(int) = nullptr;
    Mix_Chunk*(SDLCALL* LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    void(SDLCALL* FreeChunk)(Mix_Chunk*) = nullptr;
    int(SDLCALL* HaltChannel)(int) = nullptr;
    int(SDLCALL* Volume)(int, int) = nullptr;
    int(SDLCALL* PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int(SDLCALL* Playing)(int) = nullptr;

  private:
    friend class LoadOnce<MixerLibrary>;
    bool Load(std::string& error);
};

}  // namespace engine
