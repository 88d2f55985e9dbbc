#pragma once

#include "engine/services/AudioSink.h"

namespace engine {

// One decoded sound on a voice of its own: played from the start, looped or once, at a
// volume that can follow a fade while it plays. Without a sink, a device or a sound it is
// silent and every call does nothing.
class AudioSource {
  public:
    // `sink` (may be null) must outlive the source; `sound` was loaded by that sink.
    AudioSource(AudioSink* sink, AudioSink::SoundId sound);
    // Stops the sound.
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Whether there is anything to hear.
    bool HasSound() const;
    // Repeats the sound until stopped (off at first); applies from the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    // Plays from the start, cutting a play in progress.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // 0..1; also changes a play in progress.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

  private:
    AudioSink* sink_;
    AudioSink::SoundId sound_;
    AudioSink::VoiceId voice_ = AudioSink::kNoVoice;
    float volume_ = 1.0f;
    bool loop_ = false;
};

}  // namespace engine
