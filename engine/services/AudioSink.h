#pragma once

#include <cstdint>
#include <string>

#include "engine/services/Result.h"

namespace engine {

// Where sounds are heard: the audio device on the desktop (SdlAudio), or a recording stand-in
// in tests. A sound is decoded into memory once, by Load, before play; Play only starts a
// decoded sound, so the frame that starts one does no decoding and no file access.
//
// A voice plays one sound at a time: starting a sound on a voice cuts what it played. Without
// a device (Available() false) Load fails, OpenVoice gives kNoVoice and every other operation
// does nothing, so a game runs silently instead of failing. Sounds and voices belong to the
// sink and stay valid for its life. Main thread only.
class AudioSink {
  public:
    // A decoded sound.
    using SoundId = int32_t;
    // A voice: one sound at a time, with a volume of its own.
    using VoiceId = int32_t;
    static constexpr SoundId kNoSound = -1;
    static constexpr VoiceId kNoVoice = -1;

    virtual ~AudioSink() = default;

    // Whether sound can be heard at all (a device is open).
    virtual bool Available() const = 0;
    // Decodes a sound file (WAV) into memory; the error names the file and the reason.
    virtual Result<SoundId> Load(const std::string& path) = 0;
    // Reserves a voice for the caller; kNoVoice without a device.
    virtual VoiceId OpenVoice() = 0;
    // Starts `sound` from its beginning on `voice` at `volume` (clamped to 0..1); with `loop`
    // it repeats until stopped. Unknown voices and sounds are ignored.
    virtual void Play(VoiceId voice, SoundId sound, float volume, bool loop) = 0;
    // Changes the volume of the voice (clamped to 0..1), also while it plays.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace engine
