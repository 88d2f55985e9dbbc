#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AudioSink.h"

namespace engine {

// An audio sink that plays nothing and writes down what it was asked, for tests. A sound is
// known by its file name without folder and extension ("right_3" for ".../right_3.wav").
// Load checks only that the file can be read, so a test notices a sound that is missing
// from the assets. A voice plays from Play until Stop, another Play, or FinishAll.
//
// Made unavailable, it behaves as a desktop without an audio device: Load fails and nothing
// is recorded.
class RecordingAudioSink final : public AudioSink {
  public:
    // One request that reached the sink.
    struct Entry {
        enum class Kind { Play, Volume, Stop };
        Kind kind = Kind::Play;
        VoiceId voice = kNoVoice;
        std::string sound;    // Play only
        float volume = 0.0f;  // Play and Volume
        bool loop = false;    // Play only
    };

    explicit RecordingAudioSink(bool available = true) : available_(available) {}

    bool Available() const override { return available_; }
    // The device opens (or goes) from now on, as a desktop's that opens after the first frame.
    void SetAvailable(bool available) { available_ = available; }
    Result<SoundId> Load(const std::string& path) override;
    VoiceId OpenVoice() override;
    void Play(VoiceId voice, SoundId sound, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    // Every request, oldest first.
    const std::vector<Entry>& Entries() const { return entries_; }
    // The names of the sounds started, oldest first.
    std::vector<std::string> Played() const;
    // Forgets the requests written down so far (voices keep playing).
    void ClearEntries() { entries_.clear(); }
    // How many files were decoded.
    size_t Loaded() const { return names_.size(); }
    // What a voice plays now ("" when silent) and at which volume.
    std::string_view SoundOn(VoiceId voice) const;
    float VolumeOf(VoiceId voice) const;
    // Every voice that does not loop comes to the end of its sound.
    void FinishAll();

  private:
    struct Voice {
        SoundId sound = kNoSound;
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    bool available_;
    std::vector<std::string> names_;
    std::vector<Voice> voices_;
    std::vector<Entry> entries_;
};

}  // namespace engine
