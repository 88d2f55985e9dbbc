// One frame of the UI gallery (update, layout, draw list, software drawing) in the window
// sizes the game meets, with the gallery's animations held still so that no text changes:
// the counter text_rebuilt must stay 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "tools/gallery/GalleryScene.h"
#include "tools/gallery/GalleryTerms.h"
#include "tools/gallery/GalleryTicker.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UIRoot.h"

namespace {

using namespace engine;

struct Gallery {
    explicit Gallery(int w, int h)
        : sdl(SdlSystem::Options{true, false, true}),
          window(SdlWindow::Options{"bench", w, h, false, true, true, false}),
          fonts(FontSettings::FromEnvironment()),
          engine(clock) {
        ui.SetTermSource(&terms);
        gallery::BuildGallery(engine.GetScene(), ui, terms, handles);
        frontend = std::make_unique<SdlFrontend>(engine, ui, window, fonts);
        handles.ticker->Freeze(1.0);
        for (int i = 0; i < 30; ++i)
            engine.StepFrame(1.0 / 60.0);
    }
    SdlSystem sdl;
    SdlWindow window;
    FontLibrary fonts;
    gallery::GalleryTerms terms;
    UIRoot ui;
    FakeClock clock;
    Engine engine;
    gallery::GalleryHandles handles;
    std::unique_ptr<SdlFrontend> frontend;
};

void FullFrame(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const uint64_t builtBefore = g.frontend->Renderer().TextTexturesBuilt();
    for (auto _ : state)
        g.engine.StepFrame(1.0 / 60.0);
    state.counters["text_rebuilt"] =
        static_cast<double>(g.frontend->Renderer().TextTexturesBuilt() - builtBefore);
    state.counters["commands"] = static_cast<double>(g.frontend->LastDrawList().Commands().size());
}
BENCHMARK(FullFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The headless half alone: layout and the draw list, no pixels.
void LayoutAndDrawList(benchmark::State& state) {
    Gallery g(540, 960);
    DrawList list;
    for (auto _ : state) {
        g.ui.Layout();
        list.Clear();
        g.ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
}
BENCHMARK(LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
