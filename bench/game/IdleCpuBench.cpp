// What a still screen costs the processor: the pause menu, and the game-over card once its
// burst has ended, shown in a 540 x 960 window with the software renderer and run in real
// time by the frame loop for 10 s. Reports the share of one core the process used (user and
// system time over wall time) and how many of the frames were drawn. A running game beside it
// shows the loop still keeps its frame rate.
//
// Under the dummy video driver (make bench) it measures the game's own work; under a virtual
// display (xvfb-run -a build/release/bench/game/bench_idle_cpu) it includes showing the frames.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/ApplicationShell.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/Culture.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/ui/UIRoot.h"
#include "game/ButtonAnswer.h"
#include "game/Encryption.h"
#include "game/GameManager.h"
#include "game/GamePrefabs.h"

namespace {

constexpr double kMeasureSeconds = 10.0;

std::string Assets() {
    return NUMBRAWL_ASSET_DIR;
}

engine::SdlSystem::Options System() {
    engine::SdlSystem::Options o;
    // A display when there is one, else SDL's dummy driver.
    const char* display = std::getenv("DISPLAY");
    o.useOffscreen = display == nullptr || *display == '\0';
    return o;
}

engine::SdlWindow::Options Shown() {
    engine::SdlWindow::Options o;
    o.width = 540;
    o.height = 960;
    o.software = true;
    return o;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

struct WindowedGame {
    WindowedGame()
        : settings(Numbrawl::GameSettings::LoadFile(
              Assets() + "/" + std::string(Numbrawl::GameSettings::kFileName))),
          questions(Numbrawl::QuestionsSettings::LoadFile(
              Assets() + "/" + std::string(Numbrawl::QuestionsSettings::kFileName))) {
        Numbrawl::GameSceneContext context{ui,        prefs,    random,   keys, culture,
                                           questions, settings, Assets(), {}};
        scene = Numbrawl::BuildGameScene(engine.GetScene(), context);
        frontend = std::make_unique<engine::SdlFrontend>(engine, ui, window, fonts);
        ui.SetScreenSize(window.PixelSize());
    }
    ~WindowedGame() { frontend.reset(); }
    Numbrawl::GameManager& gm() { return *scene.gameManager; }
    void Run(double seconds) { engine::ApplicationShell(engine, 60.0).Run(seconds); }

    // Runs for the measured time and reports it.
    void Measure(benchmark::State& state) {
        const long drawnBefore = frontend->FramesDrawn();
        const long unchangedBefore = frontend->FramesUnchanged();
        const double cpuBefore = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        Run(kMeasureSeconds);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = CpuSeconds() - cpuBefore;
        const long drawn = frontend->FramesDrawn() - drawnBefore;
        const long frames = drawn + frontend->FramesUnchanged() - unchangedBefore;
        state.SetIterationTime(wall);
        state.counters["core_percent"] = 100.0 * cpu / wall;
        state.counters["fps"] = static_cast<double>(frames) / wall;
        state.counters["drawn_per_s"] = static_cast<double>(drawn) / wall;
    }

    engine::SdlSystem sdl{System()};
    engine::SdlWindow window{Shown()};
    engine::FontLibrary fonts{engine::FontSettings::FromEnvironment()};
    engine::UIRoot ui;
    engine::MemoryPrefs prefs;
    engine::Random random{3};
    engine::StorageKeys keys{"numbrawl-bench-k1", "numbrawl-bench-iv2"};
    engine::Culture culture{"en-US"};
    Numbrawl::GameSettings settings;
    Numbrawl::QuestionsSettings questions;
    engine::SystemClock clock;
    engine::Engine engine{clock};
    Numbrawl::GameScene scene;
    std::unique_ptr<engine::SdlFrontend> frontend;
};

void PauseMenu(benchmark::State& state) {
    for (auto _ : state) {
        WindowedGame game;
        game.Run(1.0);
        game.gm().PauseGame();
        game.Run(1.0);  // the menu slides in
        game.Measure(state);
    }
}

void GameOverCard(benchmark::State& state) {
    for (auto _ : state) {
        WindowedGame game;
        game.Run(1.0);
        Numbrawl::GameManager& gm = game.gm();
        gm.Buttons()[static_cast<size_t>((gm.CorrectAnswerIndex() + 1) % 6)]->ButtonPressed();
        game.Run(6.0);  // the explosion, the pause, the card and its burst
        game.Measure(state);
    }
}

// Answers every half second: the screen changes every frame, and the loop must keep up.
void Playing(benchmark::State& state) {
    for (auto _ : state) {
        WindowedGame game;
        game.Run(0.5);
        int frame = 0;
        const auto token = game.engine.AddStageHandler(engine::FrameStage::PlatformEvents, [&] {
            if (frame++ % 30 == 0) {
                Numbrawl::GameManager& gm = game.gm();
                gm.Buttons()[static_cast<size_t>(gm.CorrectAnswerIndex())]->ButtonPressed();
                gm.Values().SetRemainingTime(20.0f);
            }
        });
        game.Measure(state);
        game.engine.RemoveStageHandler(engine::FrameStage::PlatformEvents, token);
    }
}

BENCHMARK(PauseMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(GameOverCard)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Playing)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
