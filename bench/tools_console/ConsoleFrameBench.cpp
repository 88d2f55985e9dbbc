// A frame of the game's engine with the developer console open over 10,000 log lines, drawn
// by the software renderer at 540 x 960: still, with a new line arriving every frame (the
// view follows it), and scrolled by a steady step. Goal: under 2 ms a frame in each case.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UIRoot.h"
#include "tools/console/Console.h"
#include "tools/console/DeveloperConsole.h"
#include "tools/console/Log.h"

namespace {

using namespace engine;

// The number of log lines written before any frame is timed.
constexpr size_t kLines = 10000;
constexpr float kScrollStep = 37.0f;

// Owns a complete engine with its window, UI and open console, filled once and then stepped frame
// by frame. Members are built in declaration order, so the clock must stay above the engine that
// is constructed from it.
struct Rig {
    Rig()
        : sdl(SdlSystem::Options{true, false, true}),
          window(SdlWindow::Options{"bench", 540, 960, false, true, true, false}),
          fonts(FontSettings::FromEnvironment()),
          engine(clock) {
        // Echo goes off before the first line is logged, so that console output does not weigh on
        // the measured frames; the destructor turns it on again.
        Log::SetConsoleEcho(false);
        frontend = std::make_unique<SdlFrontend>(engine, ui, window, fonts);
        ui.SetScreenSize(window.PixelSize());
        console = std::make_unique<devtools::DeveloperConsole>(
            engine.GetScene(), ui, frontend->Input(), NUMBRAWL_ASSET_DIR,
            std::vector<std::string>{"en"});
        console->View().console->ToggleWindow();
        // The index at the end makes every text different, even within one kind: i = 3 gives
        // "Repeated line #3" and i = 7 gives "Repeated line #7".
        const char* kinds[] = {"KAVOPlatformManager: product info received",
                               "WebRequester: GET /v1/user", "TokensManager: credit queued",
                               "Repeated line"};
        for (size_t i = 0; i < kLines; ++i) {
            const std::string text = std::string(kinds[i % 4]) + " #" + std::to_string(i);
            // Severity cycles by 7 and text by 4, so a pairing recurs only after 28 lines. Of the
            // 10,000 lines, 1,429 are warnings, 1,429 errors and 7,142 information.
            switch (i % 7) {
                case 0:
                    Log::Warning(text);
                    break;
                case 3:
                    Log::Error(text);
                    break;
                default:
                    Log::Info(text);
                    break;
            }
        }
        // Two thirds of a second of engine time passes here, so the first frames after filling the
        // log stay out of the measurement.
        for (int i = 0; i < 40; ++i)
            engine.StepFrame(1.0 / 60.0);
    }
    ~Rig() {
        // The console was given the frontend's input, so it must go before the frontend does.
        console.reset();
        frontend.reset();
        Log::SetConsoleEcho(true);
    }
    // Moves the content toward zero and wraps to its full height after passing it, so scrolling
    // can go on for any number of iterations: y = 50 gives 13, then -24, which becomes
    // ContentHeight().
    void ScrollStep() {
        RectTransform& content = console->View().list->Content();
        float y = content.anchoredPosition().y - kScrollStep;
        if (y < 0)
            y = console->View().list->ContentHeight();
        content.SetAnchoredPosition({0, y});
    }

    SdlSystem sdl;
    SdlWindow window;
    FontLibrary fonts;
    UIRoot ui;
    FakeClock clock;
    Engine engine;
    std::unique_ptr<SdlFrontend> frontend;
    std::unique_ptr<devtools::DeveloperConsole> console;
};

enum class Motion { Still, NewLineEachFrame, Scrolling };

// The rig is built before the loop, so its cost is not timed. An iteration is at most one change
// followed by one engine frame.
void Frames(benchmark::State& state, Motion motion) {
    Rig rig;
    size_t n = 0;
    for (auto _ : state) {
        if (motion == Motion::NewLineEachFrame)
            Log::Info("arriving line " + std::to_string(n++));
        else if (motion == Motion::Scrolling)
            rig.ScrollStep();
        rig.engine.StepFrame(1.0 / 60.0);
    }
    // The counters are read once after the last frame, so they describe the final state and not an
    // average.
    state.counters["lines"] = static_cast<double>(rig.console->View().log->Messages().size());
    state.counters["row_objects"] = static_cast<double>(rig.console->View().list->RowObjects());
    state.counters["commands"] =
        static_cast<double>(rig.frontend->LastDrawList().Commands().size());
}

void ConsoleOpenStill(benchmark::State& s) {
    Frames(s, Motion::Still);
}
void ConsoleOpenNewLineEachFrame(benchmark::State& s) {
    Frames(s, Motion::NewLineEachFrame);
}
void ConsoleOpenScrolling(benchmark::State& s) {
    Frames(s, Motion::Scrolling);
}

}  // namespace

BENCHMARK(ConsoleOpenStill)->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleOpenNewLineEachFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleOpenScrolling)->Unit(benchmark::kMillisecond);
