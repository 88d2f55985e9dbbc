#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdl/MixerLibrary.h"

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

// A chunk exists only once the library has loaded.
void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    MixerLibrary::Get()->FreeChunk(chunk);
}

SdlAudio::SdlAudio(Opening opening) {
    if (opening == Opening::Now)
        Open();
}

void SdlAudio::Open() {
    if (tried_)
        return;
    tried_ = true;
    const QuietAlsa quiet;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("no audio device (") + SDL_GetError() +
                         "): the game runs without sound");
            return;
        }
        subsystem_ = true;
    }
    mixer_ = MixerLibrary::Get();
    if (mixer_ == nullptr) {
        Log::Warning("no audio device (" + MixerLibrary::LoadError() +
                     "): the game runs without sound");
        return;
    }
    if (mixer_->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        Log::Warning(std::string("no audio device (") + Mix_GetError() +
                     "): the game runs without sound");
        return;
    }
    // Voices are reserved one by one; none is shared with the mixer's default channels.
    mixer_->AllocateChannels(0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (open_) {
        mixer_->HaltChannel(-1);
        chunks_.clear();
        mixer_->CloseAudio();
    }
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result<AudioSink::SoundId> SdlAudio::Load(const std::string& path) {
    if (!open_)
        return Failure{"no audio device for " + path};
    Mix_Chunk* chunk = mixer_->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (chunk == nullptr)
        return Failure{"cannot load sound " + path + ": " + Mix_GetError()};
    chunks_.emplace_back(chunk);
    return static_cast<SoundId>(chunks_.size() - 1);
}

AudioSink::VoiceId SdlAudio::OpenVoice() {
    if (!open_)
        return kNoVoice;
    mixer_->AllocateChannels(channels_ + 1);
    return channels_++;
}

void SdlAudio::Play(VoiceId voice, SoundId sound, float volume, bool loop) {
    if (!Knows(voice) || sound < 0 || static_cast<size_t>(sound) >= chunks_.size())
        return;
    mixer_->Volume(voice, MixerVolume(volume));
    mixer_->PlayChannelTimed(voice, chunks_[static_cast<size_t>(sound)].get(), loop ? -1 : 0, -1);
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    if (Knows(voice))
        mixer_->Volume(voice, MixerVolume(volume));
}

void SdlAudio::Stop(VoiceId voice) {
    if (Knows(voice))
        mixer_->HaltChannel(voice);
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    return Knows(voice) && mixer_->Playing(voice) != 0;
}

}  // namespace engine
