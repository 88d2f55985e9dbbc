#include "engine/sdl/MixerLibrary.h"

#include "engine/services/LoadOnce.h"
#include "engine/services/LoadedLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::Get() {
    return LoadOnce<MixerLibrary>::Get();
}

const std::string& MixerLibrary::LoadError() {
    return LoadOnce<MixerLibrary>::Error();
}

bool MixerLibrary::Load(std::string& error) {
    // The soname is SDL_mixer 2's ABI. The handle is never closed: SDL keeps the mixer's
    // callbacks for as long as audio may play.
    LoadedLibrary library("libSDL2_mixer-2.0.so.0", "SDL_mixer");
    library.Find(OpenAudio, "Mix_OpenAudio");
    library.Find(CloseAudio, "Mix_CloseAudio");
    library.Find(AllocateChannels, "Mix_AllocateChannels");
    library.Find(LoadWAV_RW, "Mix_LoadWAV_RW");
    library.Find(FreeChunk, "Mix_FreeChunk");
    library.Find(HaltChannel, "Mix_HaltChannel");
    library.Find(Volume, "Mix_Volume");
    library.Find(PlayChannelTimed, "Mix_PlayChannelTimed");
    library.Find(Playing, "Mix_Playing");
    error = library.Error();
    return library.Ok();
}

}  // namespace engine
