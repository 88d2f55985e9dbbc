#include "engine/sdl/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace engine {
namespace {

std::string& Error() {
    static std::string error;
    return error;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    static MixerLibrary library;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = library.Load(Error()); });
    return loaded ? &library : nullptr;
}

const std::string& MixerLibrary::LoadError() {
    return Error();
}

bool MixerLibrary::Load(std::string& error) {
    // The soname is SDL_mixer 2's ABI. The handle is never closed: SDL keeps the mixer's
    // callbacks for as long as audio may play.
    void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = std::string("cannot load SDL_mixer: ") + (why != nullptr ? why : "unknown reason");
        return false;
    }
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
        void* symbol = dlsym(handle, name);
        if (symbol == nullptr) {
            error = std::string("SDL_mixer has no ") + name;
            complete = false;
        }
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
    };
    find(OpenAudio, "Mix_OpenAudio");
    find(CloseAudio, "Mix_CloseAudio");
    find(AllocateChannels, "Mix_AllocateChannels");
    find(LoadWAV_RW, "Mix_LoadWAV_RW");
    find(FreeChunk, "Mix_FreeChunk");
    find(HaltChannel, "Mix_HaltChannel");
    find(Volume, "Mix_Volume");
    find(PlayChannelTimed, "Mix_PlayChannelTimed");
    find(Playing, "Mix_Playing");
    return complete;
}

}  // namespace engine
