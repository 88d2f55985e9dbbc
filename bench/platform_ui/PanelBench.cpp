// The platform's screens: building every panel and pop-up at start-up (goal < 30 ms), one
// frame of a panel slide at 1080 x 1920, layout and draw list only (goal < 1 ms of CPU), and
// a still frame with a panel open drawn by the software renderer at 540 x 960 (goal < 4 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/Localisation.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIRoot.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PlatformUISamples.h"
#include "platform/ui/widgets/UISettings.h"

namespace {

const std::string kAssets = NUMBRAWL_ASSET_DIR;

// The platform's screens on a hidden software window, in German (long words).
struct Screens {
    Screens(int w, int h, bool build = true)
        : sdl(engine::SdlSystem::Options{true, false, true}),
          window(engine::SdlWindow::Options{"bench", w, h, false, true, true, false}),
          fonts(engine::FontSettings::FromEnvironment()),
          theme(engine::Theme::LoadFile(kAssets + "/" + std::string(engine::Theme::kFileName))),
          settings(kavo::UISettings::LoadFile(
              kAssets + "/" + std::string(kavo::UISettings::kFileName), theme)),
          terms(engine::Localisation::LoadFolder(kAssets + "/i18n")) {
        terms.SetLanguage("de-DE");
        ui.SetTermSource(&terms);
        ui.SetTextMeasurer(&fonts);
        ui.SetScreenSize({float(w), float(h)});
        if (build)
            Build();
    }
    ~Screens() {
        frontend.reset();
        engine::Scene& scene = engine.GetScene();
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        scene.FreeDestroyed();
        ui.SetTermSource(nullptr);
        ui.SetTextMeasurer(nullptr);
    }
    kavo::PlatformUIContext Context() {
        kavo::PlatformUIContext c;
        c.ui = &ui;
        c.theme = &theme;
        c.settings = &settings;
        c.assetFolder = kAssets;
        c.appVersion = "1.2.3";
        return c;
    }
    void Build() { parts = kavo::BuildPlatformUI(engine.GetScene(), nullptr, Context()); }

    engine::SdlSystem sdl;
    engine::SdlWindow window;
    engine::FontLibrary fonts;
    engine::Theme theme;
    kavo::UISettings settings;
    engine::Localisation terms;
    engine::UIRoot ui;
    engine::FakeClock clock;
    engine::Engine engine{clock};
    kavo::PlatformUIParts parts;
    std::unique_ptr<engine::SdlFrontend> frontend;
};

// Every panel and pop-up built, managers started, then the whole tree removed again.
void BuildEveryPanelAndPopUp(benchmark::State& state) {
    Screens s(540, 960, false);
    engine::Scene& scene = s.engine.GetScene();
    for (auto _ : state) {
        s.Build();
        s.ui.Layout();  // the first layout belongs to building
        state.PauseTiming();
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        scene.FreeDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildEveryPanelAndPopUp)->Unit(benchmark::kMillisecond);

// The same, then every panel and pop-up sample shown once and laid out with the real fonts:
// what the first look at each costs besides building it.
void BuildAndShowEachOnce(benchmark::State& state) {
    Screens s(540, 960, false);
    engine::Scene& scene = s.engine.GetScene();
    std::string error;
    for (auto _ : state) {
        s.Build();
        for (const std::string& name : kavo::PlatformUISamples::PanelNames(s.parts)) {
            kavo::PlatformUISamples::Clear(s.parts);
            kavo::PlatformUISamples::ShowPanel(s.parts, name, error);
            s.ui.Layout();
        }
        for (const std::string& kind : kavo::PlatformUISamples::PopUpKinds(s.parts)) {
            kavo::PlatformUISamples::Clear(s.parts);
            kavo::PlatformUISamples::ShowPopUp(s.parts, kind, error);
            s.ui.Layout();
        }
        state.PauseTiming();
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        scene.FreeDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildAndShowEachOnce)->Unit(benchmark::kMillisecond);

// One frame of the sound panel sliding in over the backdrop at 1080 x 1920: the frame's
// update (the slide and fade steps), layout and the draw list, no pixels.
void SlideFrame(benchmark::State& state) {
    Screens s(1080, 1920);
    kavo::PanelManager& pm = *s.parts.panelManager;
    kavo::Panel& panel = *pm.Slot(kavo::PanelTypes::Sound);
    engine::DrawList list;
    for (int i = 0; i < 5; ++i) {  // texts laid out and measured once
        s.engine.StepFrame(1.0 / 64.0);
        s.ui.Layout();
    }
    for (auto _ : state) {
        if (!panel.IsTransitioning()) {
            state.PauseTiming();
            if (panel.IsOpen())
                panel.Close(kavo::TransitionTypes::Immediate);
            panel.Open(kavo::TransitionTypes::Left);
            state.ResumeTiming();
        }
        s.engine.StepFrame(1.0 / 256.0);
        s.ui.Layout();
        list.Clear();
        s.ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(SlideFrame)->Unit(benchmark::kMicrosecond);

// A still frame with the sound panel open, drawn by the software renderer at 540 x 960.
void StillFrameWithPanelOpen(benchmark::State& state) {
    Screens s(540, 960);
    s.frontend = std::make_unique<engine::SdlFrontend>(s.engine, s.ui, s.window, s.fonts);
    std::string error;
    kavo::PlatformUISamples::ShowPanel(s.parts, "Sound", error);
    for (int i = 0; i < 30; ++i)
        s.engine.StepFrame(1.0 / 60.0);
    const uint64_t builtBefore = s.frontend->Renderer().TextTexturesBuilt();
    for (auto _ : state)
        s.engine.StepFrame(1.0 / 60.0);
    state.counters["text_rebuilt"] =
        static_cast<double>(s.frontend->Renderer().TextTexturesBuilt() - builtBefore);
}
BENCHMARK(StillFrameWithPanelOpen)->Unit(benchmark::kMillisecond);

}  // namespace
