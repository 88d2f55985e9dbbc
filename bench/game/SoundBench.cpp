// What starting an effect costs the frame that starts it, on the real mixer (SDL_mixer on
// SDL's dummy audio driver unless the environment names another): the effect alone, and a
// whole right answer that is heard (compare bench_game_frame's silent RightAnswer). The goal
// is under 50 µs for the effect; every sound was decoded before the timing starts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/services/Culture.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/ui/UIRoot.h"
#include "game/ButtonAnswer.h"
#include "game/Encryption.h"
#include "game/GameManager.h"
#include "game/GamePrefabs.h"
#include "game/GameSounds.h"
#include "platform/core/SoundSettings.h"

namespace {

std::string Assets() {
    return NUMBRAWL_ASSET_DIR;
}

// SDL with the mixer's device open, for the life of the object.
struct Mixer {
    Mixer() : sdl(Options()) {}
    static engine::SdlSystem::Options Options() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::SdlSystem::Options o;
        o.video = false;
        return o;
    }
    engine::SdlSystem sdl;
    engine::SdlAudio audio;
};

// Starting one effect: the game's sound layer and the mixer, cycling through the effects
// a game plays most (the right answer's pitches, the tick, a tap).
void PlayEffect(benchmark::State& state) {
    Mixer mixer;
    if (!mixer.audio.Available()) {
        state.SkipWithError("no audio device");
        return;
    }
    engine::MemoryPrefs prefs;
    kavo::SoundSettings settings(prefs);
    engine::FakeClock clock;
    engine::Engine engine(clock);
    auto& sounds = engine.GetScene().CreateObject("Sounds").AddComponent<Numbrawl::GameSounds>(
        &mixer.audio, settings, Assets() + "/" + Numbrawl::GameSounds::kFolder);
    int i = 0;
    for (auto _ : state) {
        switch (i++ % 10) {
            case 8:
                sounds.Play(Numbrawl::GameSound::Tick);
                break;
            case 9:
                sounds.Play(Numbrawl::GameSound::ButtonTap);
                break;
            default:
                sounds.Play(Numbrawl::GameSound::RightAnswer, i % 8);
        }
    }
}
BENCHMARK(PlayEffect)->Unit(benchmark::kMicrosecond);

// A heard right answer in the whole game scene: time bonus, score, effects, next question,
// and the right answer's sound.
void RightAnswerHeard(benchmark::State& state) {
    Mixer mixer;
    if (!mixer.audio.Available()) {
        state.SkipWithError("no audio device");
        return;
    }
    engine::UIRoot ui;
    engine::MemoryPrefs prefs;
    kavo::SoundSettings settings(prefs);
    engine::Random random{1};
    engine::StorageKeys keys{"numbrawl-bench-k1", "numbrawl-bench-iv2"};
    engine::Culture culture{"en-US"};
    const auto gameSettings = Numbrawl::GameSettings::LoadFile(
        Assets() + "/" + std::string(Numbrawl::GameSettings::kFileName));
    const auto questions = Numbrawl::QuestionsSettings::LoadFile(
        Assets() + "/" + std::string(Numbrawl::QuestionsSettings::kFileName));
    engine::FakeClock clock;
    engine::Engine engine{clock};
    Numbrawl::GameSceneContext context{ui,        prefs,        random,   keys, culture,
                                       questions, gameSettings, Assets(), {}};
    auto scene = Numbrawl::BuildGameScene(engine.GetScene(), context, {&mixer.audio, &settings});
    engine.StepFrame(1.0 / 64.0);
    Numbrawl::GameManager& gm = *scene.gameManager;
    auto answer = [&gm] {
        gm.Buttons()[static_cast<size_t>(gm.CorrectAnswerIndex())]->ButtonPressed();
    };
    answer();
    for (auto _ : state) {
        answer();
        if (gm.Values().Score() >= 200) {
            state.PauseTiming();
            gm.RestartGame();
            answer();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(RightAnswerHeard)->Unit(benchmark::kMicrosecond);

}  // namespace
