// The desktop's audio device through SDL_mixer: a machine without one, and the committed
// sounds decoded by the real mixer on SDL's dummy driver.
#include "engine/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/services/AudioSource.h"

namespace engine {
namespace {

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::vector<std::string> CommittedSounds() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(NUMBRAWL_ASSET_DIR) + "/audio"))
        if (entry.path().extension() == ".wav")
            files.push_back(entry.path().string());
    return files;
}

TEST(SdlAudioTest, WithoutADeviceItSaysSoOnceAndEverythingIsSilent) {
    // An audio driver that cannot start stands for a desktop with no sound at all.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SdlSystem sdl(testing::Headless());
    std::vector<std::string> lines;
    ScopedLogListener listen([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    SdlAudio audio;
    EXPECT_FALSE(audio.Available());
    ASSERT_EQ(lines.size(), 1u) << "one log line, and only one";
    EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];

    const auto files = CommittedSounds();
    ASSERT_FALSE(files.empty());
    EXPECT_FALSE(audio.Load(files.front()).Ok());
    EXPECT_EQ(audio.OpenVoice(), AudioSink::kNoVoice);
    audio.Play(0, 0, 1.0f, false);
    audio.SetVolume(0, 0.5f);
    audio.Stop(0);
    EXPECT_FALSE(audio.IsPlaying(0));
    AudioSource source(&audio, AudioSink::kNoSound);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(lines.size(), 1u) << "playing on no device logs nothing more";
}

TEST(SdlAudioTest, TheCommittedSoundsDecodeAndPlayOnTheMixer) {
    SdlSystem sdl(testing::Headless());
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Available());
    std::vector<AudioSink::SoundId> sounds;
    for (const std::string& file : CommittedSounds()) {
        auto loaded = audio.Load(file);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        sounds.push_back(loaded.Value());
    }
    const AudioSink::VoiceId once = audio.OpenVoice();
    const AudioSink::VoiceId looped = audio.OpenVoice();
    ASSERT_NE(once, AudioSink::kNoVoice);
    ASSERT_NE(once, looped);
    audio.Play(once, sounds.front(), 0.8f, false);
    audio.Play(looped, sounds.back(), 0.6f, true);
    EXPECT_TRUE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(looped));
    audio.Play(once, sounds.back(), 0.8f, false);  // cuts its own voice only
    EXPECT_TRUE(audio.IsPlaying(looped));
    audio.Stop(looped);
    EXPECT_FALSE(audio.IsPlaying(looped));
    EXPECT_TRUE(audio.IsPlaying(once));
    audio.Play(99, sounds.front(), 1.0f, false);  // unknown voices and sounds do nothing
    audio.Play(once, 99, 1.0f, false);
}

}  // namespace
}  // namespace engine
