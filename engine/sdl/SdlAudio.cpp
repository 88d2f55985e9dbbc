#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Small buffers keep an effect close to the tap that caused it (about 12 ms at 44.1 kHz).
constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 512;

// ALSA's library writes its own diagnostics to stderr when it finds no sound card (a dozen
// lines for one missing device). While the device opens, a quiet handler takes them, so
// that a desktop without sound hears about it in our one log line. The library is the one
// SDL loads for its ALSA driver; where it is not installed there is nothing to quieten.
class QuietAlsa {
  public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_LAZY);
        if (library_ == nullptr)
            return;
        setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_ != nullptr)
            setHandler_(&Quiet);
    }
    ~QuietAlsa() {
        if (setHandler_ != nullptr)
            setHandler_(nullptr);  // ALSA's own handler again
        if (library_ != nullptr)
            dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Quiet(const char*, int, const char*, int, const char*, ...) {}

    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlAudio::SdlAudio() {
    const QuietAlsa quiet;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("no audio device (") + SDL_GetError() +
                         "): the game runs without sound");
            return;
        }
        subsystem_ = true;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        Log::Warning(std::string("no audio device (") + Mix_GetError() +
                     "): the game runs without sound");
        return;
    }
    // Voices are reserved one by one; none is shared with the mixer's default channels.
    Mix_AllocateChannels(0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result<AudioSink::SoundId> SdlAudio::Load(const std::string& path) {
    if (!open_)
        return Failure{"no audio device for " + path};
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr)
        return Failure{"cannot load sound " + path + ": " + Mix_GetError()};
    chunks_.emplace_back(chunk);
    return static_cast<SoundId>(chunks_.size() - 1);
}

AudioSink::VoiceId SdlAudio::OpenVoice() {
    if (!open_)
        return kNoVoice;
    Mix_AllocateChannels(channels_ + 1);
    return channels_++;
}

void SdlAudio::Play(VoiceId voice, SoundId sound, float volume, bool loop) {
    if (!Knows(voice) || sound < 0 || static_cast<size_t>(sound) >= chunks_.size())
        return;
    Mix_Volume(voice, MixerVolume(volume));
    Mix_PlayChannel(voice, chunks_[static_cast<size_t>(sound)].get(), loop ? -1 : 0);
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    if (Knows(voice))
        Mix_Volume(voice, MixerVolume(volume));
}

void SdlAudio::Stop(VoiceId voice) {
    if (Knows(voice))
        Mix_HaltChannel(voice);
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    return Knows(voice) && Mix_Playing(voice) != 0;
}

}  // namespace engine
