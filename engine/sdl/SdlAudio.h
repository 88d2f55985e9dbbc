#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/AudioSink.h"

struct Mix_Chunk;

namespace engine {

class MixerLibrary;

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
//
// Opening the device can take longer than a whole frame (a sound server that does not
// answer, drivers tried one after another), so a program may make the sink closed
// (Opening::Later) and Open it once its first frame is on screen; until then it is
// unavailable, as without a device.
class SdlAudio final : public AudioSink {
  public:
    enum class Opening { Now, Later };

    explicit SdlAudio(Opening opening = Opening::Now);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device; only the first call tries, later ones do nothing.
    void Open();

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

    bool tried_ = false;                   // Open has run
    const MixerLibrary* mixer_ = nullptr;  // loaded by Open; not owned
    bool subsystem_ = false;               // the audio subsystem was started here
    bool open_ = false;
    int channels_ = 0;
    std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
};

}  // namespace engine
