// What the game controller costs a frame, and what a right answer costs, in the whole scene
// built headless (no drawing). The game values are enciphered on every read and write, so
// these bound that cost too.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/services/Culture.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/ui/UIRoot.h"
#include "game/ButtonAnswer.h"
#include "game/Encryption.h"
#include "game/GameManager.h"
#include "game/GamePrefabs.h"

namespace {

std::string Assets() {
    return NUMBRAWL_ASSET_DIR;
}

// The game's scene on a fake clock.
struct Game {
    Game()
        : settings(Numbrawl::GameSettings::LoadFile(
              Assets() + "/" + std::string(Numbrawl::GameSettings::kFileName))),
          questions(Numbrawl::QuestionsSettings::LoadFile(
              Assets() + "/" + std::string(Numbrawl::QuestionsSettings::kFileName))) {
        Numbrawl::GameSceneContext context{ui,        prefs,    random,   keys, culture,
                                           questions, settings, Assets(), {}};
        scene = Numbrawl::BuildGameScene(engine.GetScene(), context);
        engine.StepFrame(1.0 / 64.0);
    }
    Numbrawl::GameManager& gm() { return *scene.gameManager; }
    void AnswerRight() {
        gm().Buttons()[static_cast<size_t>(gm().CorrectAnswerIndex())]->ButtonPressed();
    }

    engine::UIRoot ui;
    engine::MemoryPrefs prefs;
    engine::Random random{1};
    engine::StorageKeys keys{"numbrawl-bench-k1", "numbrawl-bench-iv2"};
    engine::Culture culture{"en-US"};
    Numbrawl::GameSettings settings;
    Numbrawl::QuestionsSettings questions;
    engine::FakeClock clock;
    engine::Engine engine{clock};
    Numbrawl::GameScene scene;
};

// One frame of a running game: the clock, the progress report, the pieces' animations.
void RunningFrame(benchmark::State& state) {
    Game game;
    game.AnswerRight();
    int frames = 0;
    for (auto _ : state) {
        game.engine.StepFrame(1.0 / 64.0);
        if (++frames == 512) {  // keep the clock from running out
            state.PauseTiming();
            game.gm().Values().SetRemainingTime(20.0f);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(RunningFrame)->Unit(benchmark::kMicrosecond);

// A right answer: the time bonus, the score, the effects and the next question on the buttons.
void RightAnswer(benchmark::State& state) {
    Game game;
    game.AnswerRight();
    for (auto _ : state) {
        game.AnswerRight();
        if (game.gm().Values().Score() >= 200) {
            state.PauseTiming();
            game.gm().RestartGame();
            game.AnswerRight();
            game.engine.StepFrame(1.0 / 64.0);  // lets the burst particles go
            state.ResumeTiming();
        }
    }
}
BENCHMARK(RightAnswer)->Unit(benchmark::kMicrosecond);

// One read and one write of an enciphered game value.
void EncipheredValue(benchmark::State& state) {
    engine::StorageKeys keys{"numbrawl-bench-k1", "numbrawl-bench-iv2"};
    Numbrawl::Encryption values(keys);
    values.Initialize();
    float t = 20.0f;
    for (auto _ : state) {
        t = values.RemainingTime() - 1.0f / 64.0f;
        values.SetRemainingTime(t < 0 ? 20.0f : t);
    }
    benchmark::DoNotOptimize(t);
}
BENCHMARK(EncipheredValue)->Unit(benchmark::kNanosecond);

}  // namespace
