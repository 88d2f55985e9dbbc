#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/AudioSink.h"

struct Mix_Chunk;

namespace engine {

// The audio device, opened through SDL_mixer for the life of this object. It starts SDL's
// audio subsystem itself when nobody has (and stops it again), so it needs only SDL itself.
//
// A desktop without a device (no sound card, no sound server, an audio driver that cannot
// start) is no error: the reason is logged in one line and the sink stays unavailable, so
// the game runs silently. Under SDL's dummy driver (SDL_AUDIODRIVER=dummy, as in CI) the
// device opens and plays into nothing.
//
// Sounds are converted to the device's format when loaded; playing one only hands the
// decoded samples to a mixer channel. Make it after SdlSystem and destroy it before.
class SdlAudio final : public AudioSink {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Available() const override { return open_; }
    Result<SoundId> Load(const std::string& path) override;
    VoiceId OpenVoice() override;
    void Play(VoiceId voice, SoundId sound, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

  private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    bool Knows(VoiceId voice) const { return open_ && voice >= 0 && voice < channels_; }

    bool subsystem_ = false;  // the audio subsystem was started here
    bool open_ = false;
    int channels_ = 0;
    std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
};

}  // namespace engine
