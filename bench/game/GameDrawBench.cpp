// One frame of a running game drawn by the software renderer on a hidden window (update,
// layout, draw list and pixels), in the window sizes the game meets: the cost of the play
// screen's art, glow and particles where no graphics card helps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

std::string Assets() {
    return NUMBRAWL_ASSET_DIR;
}

engine::SdlSystem::Options Offscreen() {
    engine::SdlSystem::Options o;
    o.useOffscreen = true;
    return o;
}

engine::SdlWindow::Options Hidden(int w, int h) {
    engine::SdlWindow::Options o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.software = true;
    o.vsync = false;
    return o;
}

struct DrawnGame {
    DrawnGame(int w, int h)
        : window(Hidden(w, h)),
          settings(Numbrawl::GameSettings::LoadFile(
              Assets() + "/" + std::string(Numbrawl::GameSettings::kFileName))),
          questions(Numbrawl::QuestionsSettings::LoadFile(
              Assets() + "/" + std::string(Numbrawl::QuestionsSettings::kFileName))) {
        Numbrawl::GameSceneContext context{ui,        prefs,    random,   keys, culture,
                                           questions, settings, Assets(), {}};
        scene = Numbrawl::BuildGameScene(engine.GetScene(), context);
        frontend = std::make_unique<engine::SdlFrontend>(engine, ui, window, fonts);
        ui.SetScreenSize(window.PixelSize());
        engine.StepFrame(1.0 / 60.0);
    }
    ~DrawnGame() { frontend.reset(); }
    Numbrawl::GameManager& gm() { return *scene.gameManager; }

    engine::SdlSystem sdl{Offscreen()};
    engine::SdlWindow window;
    engine::FontLibrary fonts{engine::FontSettings::FromEnvironment()};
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
    std::unique_ptr<engine::SdlFrontend> frontend;
};

// A running game with a right answer every half second: the clock ticks, the brain and the
// clock turn, flashes, floating texts and operator symbols come and go.
void PlayingFrame(benchmark::State& state) {
    DrawnGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int frame = 0;
    const uint64_t softBefore = game.frontend->Renderer().SoftDraws();
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            Numbrawl::GameManager& gm = game.gm();
            gm.Buttons()[static_cast<size_t>(gm.CorrectAnswerIndex())]->ButtonPressed();
            gm.Values().SetRemainingTime(20.0f);
        }
        game.engine.StepFrame(1.0 / 60.0);
    }
    state.counters["commands"] =
        static_cast<double>(game.frontend->LastDrawList().Commands().size());
    // Glows drawn anew at low resolution a frame (the rest reuse last frame's picture).
    state.counters["glows_redrawn"] =
        static_cast<double>(game.frontend->Renderer().SoftDraws() - softBefore) /
        static_cast<double>(frame);
}
BENCHMARK(PlayingFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
