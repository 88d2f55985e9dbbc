// The balance panel with a thousand transactions: opening it (goal < 5 ms of CPU: the open,
// the first layout and its first frame), and a frame of scrolling its list drawn by the
// software renderer at 540 x 960 (goal < 4 ms).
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
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIRoot.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PlatformUISamples.h"
#include "platform/ui/balance/BalanceSamples.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/UISettings.h"

namespace {

const std::string kAssets = NUMBRAWL_ASSET_DIR;
constexpr int kTransactions = 1000;

// The platform's screens on a hidden software window in German, the balance panel open with
// the sample account and a thousand transactions.
struct BalanceScreen {
    BalanceScreen()
        : sdl(engine::SdlSystem::Options{true, false, true}),
          window(engine::SdlWindow::Options{"bench", 540, 960, false, true, true, false}),
          fonts(engine::FontSettings::FromEnvironment()),
          theme(engine::Theme::LoadFile(kAssets + "/" + std::string(engine::Theme::kFileName))),
          settings(kavo::UISettings::LoadFile(
              kAssets + "/" + std::string(kavo::UISettings::kFileName), theme)),
          terms(engine::Localisation::LoadFolder(kAssets + "/i18n")) {
        terms.SetLanguage("de-DE");
        ui.SetTermSource(&terms);
        ui.SetTextMeasurer(&fonts);
        ui.SetScreenSize({540, 960});
        kavo::PlatformUIContext c;
        c.ui = &ui;
        c.theme = &theme;
        c.settings = &settings;
        c.assetFolder = kAssets;
        parts = kavo::BuildPlatformUI(engine.GetScene(), nullptr, c);
        std::string error;
        kavo::PlatformUISamples::ShowPanel(parts, "Balance", error);
        kavo::BalanceSamples::FillTransactions(*parts.balance, kTransactions);
        parts.balance->UpdateTransactions();
        for (int i = 0; i < 5; ++i) {
            engine.StepFrame(1.0 / 60.0);
            ui.Layout();
        }
    }
    ~BalanceScreen() {
        frontend.reset();
        engine::Scene& scene = engine.GetScene();
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        scene.FreeDestroyed();
        ui.SetTermSource(nullptr);
        ui.SetTextMeasurer(nullptr);
    }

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

// Opening the panel with its thousand transactions loaded: the open with its numbers and
// rows, the first layout and the first frame's update.
void OpenBalanceWithAThousandTransactions(benchmark::State& state) {
    BalanceScreen s;
    kavo::PanelManager& pm = *s.parts.panelManager;
    for (auto _ : state) {
        state.PauseTiming();
        pm.ClosePanel(kavo::PanelTypes::Balance, kavo::TransitionTypes::Immediate);
        s.engine.StepFrame(1.0 / 60.0);
        state.ResumeTiming();
        pm.OpenPanel(kavo::PanelTypes::Balance, kavo::TransitionTypes::Immediate);
        s.ui.Layout();
        s.engine.StepFrame(1.0 / 60.0);
    }
    state.counters["rows"] =
        static_cast<double>(s.parts.balance->GetView().transactions->RowObjects());
}
BENCHMARK(OpenBalanceWithAThousandTransactions)->Unit(benchmark::kMillisecond);

// One frame of the list scrolling through its thousand rows, drawn at 540 x 960.
void ScrollAThousandTransactions(benchmark::State& state) {
    BalanceScreen s;
    s.frontend = std::make_unique<engine::SdlFrontend>(s.engine, s.ui, s.window, s.fonts);
    engine::ScrollList& list = *s.parts.balance->GetView().transactions;
    float position = 1.0F;
    for (auto _ : state) {
        position -= 0.002F;  // about a third of a row a frame
        if (position < 0.0F)
            position = 1.0F;
        list.Scroll().SetVerticalNormalizedPosition(position);
        s.engine.StepFrame(1.0 / 60.0);
    }
    state.counters["rows"] = static_cast<double>(list.RowObjects());
}
BENCHMARK(ScrollAThousandTransactions)->Unit(benchmark::kMillisecond);

}  // namespace
