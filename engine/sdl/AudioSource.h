#pragma once

#include <string>

struct Mix_Chunk;

namespace engine {

// The audio device, opened through SDL_mixer for the life of this object (needs SdlSystem
// with audio). Without a sound card set SDL_AUDIODRIVER=dummy: sounds then play silently.
class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    bool Ok() const { return ok_; }
    // A mixer channel of its own for each source.
    int AllocateChannel();

  private:
    bool ok_ = false;
    int channels_ = 0;
};

// One sound: loaded from a file (WAV, OGG, MP3, FLAC), played from the start on its own
// channel, at a volume. Playing again restarts it.
class AudioSource {
  public:
    // `audio` must outlive the source.
    explicit AudioSource(SdlAudio& audio);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // False (and a logged reason) when the file cannot be read.
    bool Load(const std::string& path);
    bool Loaded() const { return chunk_ != nullptr; }
    // Plays from the start (stopping a play in progress).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // 0..1.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

  private:
    SdlAudio& audio_;
    Mix_Chunk* chunk_ = nullptr;
    int channel_ = -1;
    float volume_ = 1.0f;
};

}  // namespace engine
