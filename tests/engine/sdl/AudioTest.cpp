// The desktop's audio device through SDL_mixer: a machine without one, the committed sounds
// decoded by the real mixer on SDL's dummy driver, and an effect's samples as they reach a
// device (SDL's disk driver).
#include "engine/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

TEST(SdlAudioTest, ADeviceOpenedLaterIsClosedUntilOpenAndOpensOnce) {
    SdlSystem sdl(testing::Headless());
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudio audio(SdlAudio::Opening::Later);
    EXPECT_FALSE(audio.Available());
    EXPECT_EQ(audio.OpenVoice(), AudioSink::kNoVoice);
    audio.Open();
    ASSERT_TRUE(audio.Available());
    const AudioSink::VoiceId voice = audio.OpenVoice();
    ASSERT_NE(voice, AudioSink::kNoVoice);
    auto sound = audio.Load(CommittedSounds().front());
    ASSERT_TRUE(sound.Ok()) << sound.Error();
    audio.Play(voice, sound.Value(), 1.0f, true);
    audio.Open();  // a second call keeps the open device and what plays on it
    EXPECT_TRUE(audio.Available());
    EXPECT_TRUE(audio.IsPlaying(voice));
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

// What reaches the device: SDL's disk driver writes the mixed output to a file in real time.
TEST(SdlAudioTest, AnEffectReachesTheDeviceAtItsVolume) {
    const std::string output =
        std::string(NUMBRAWL_BINARY_DIR) + "/" + std::to_string(::getpid()) + "_mixed.raw";
    struct Case {
        float volume;
        bool heard;
    };
    for (const Case c : {Case{0.8f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.volume);
        {
            SdlSystem sdl(testing::Headless());
            ScopedEnv driver("SDL_AUDIODRIVER", "disk");
            ScopedEnv file("SDL_DISKAUDIOFILE", output.c_str());
            SdlAudio audio;
            ASSERT_TRUE(audio.Available());
            auto tick = audio.Load(std::string(NUMBRAWL_ASSET_DIR) + "/audio/tick.wav");
            ASSERT_TRUE(tick.Ok()) << tick.Error();
            const AudioSink::VoiceId voice = audio.OpenVoice();
            audio.Play(voice, tick.Value(), c.volume, false);
            for (int waited = 0; waited < 100 && audio.IsPlaying(voice); ++waited)
                SDL_Delay(10);
            EXPECT_FALSE(audio.IsPlaying(voice)) << "a short effect ends by itself";
            SDL_Delay(50);
        }
        std::ifstream in(output, std::ios::binary);
        std::vector<int16_t> samples;
        int16_t sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
            samples.push_back(sample);
        std::remove(output.c_str());
        ASSERT_FALSE(samples.empty());
        int peak = 0;
        for (int16_t s : samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The tick peaks at a fifth of full scale; at 0.8 that is about 5200.
        if (c.heard)
            EXPECT_GT(peak, 3000);
        else
            EXPECT_EQ(peak, 0);
    }
}

}  // namespace
}  // namespace engine
