// A list of 3,000 rows of two pictures and two texts, drawn by the software renderer at
// 540 x 960: still, and scrolling by a steady step each frame. Two ways to build it: the
// masked layout list (every row an object, laid out and drawn whether seen or not) and the
// ScrollList, which keeps objects only for the rows in view. Goal for the ScrollList: a still
// frame under 2 ms and a scrolling one under 4 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

constexpr size_t kRows = 3000;
// Both builds use this height, and ScrollStep works out the list's length from it: 3,000 rows of
// 120 make 360,000 units.
constexpr float kRowHeight = 120.0f;
constexpr float kScrollStep = 37.0f;  // UI units a frame: a new row every few frames

std::string Title(size_t i) {
    return "Transaction " + std::to_string(i + 1);
}
std::string Amount(size_t i) {
    // Spreads the amounts over 10 to 909 without a random source, so both builds show the same
    // texts: row 25 gives 925 % 900 + 10, "+35 tokens".
    return "+" + std::to_string((i * 37) % 900 + 10) + " tokens";
}

// The row's pictures and texts, on a row object that is already placed.
struct RowParts {
    Text* title = nullptr;
    Text* amount = nullptr;
};
// Leaves both texts empty for the caller to fill. The node names "Title" and "Amount" are part of
// the contract, since bindRow finds the texts by them.
RowParts MakeRow(UIBuilder& kit, RectTransform& row) {
    const Theme& t = kit.theme();
    kit.PictureOn(kit.Fill("Surface", row, 0, 6, 0, 6), ProceduralSprites::RoundedRect(24),
                  t.colors.surface, Image::Type::Sliced);
    kit.PictureOn(kit.Place("Icon", row, {0, 0.5f}, {72, 72}, {70, 0}),
                  ProceduralSprites::Circle(72), t.colors.accent);
    RowParts parts;
    parts.title = &kit.TextOn(kit.Fill("Title", row, 130, 0, 400, 0), "", t.type.body,
                              FontFace::Regular, t.colors.text, TextAnchor::MiddleLeft);
    parts.amount = &kit.TextOn(kit.Fill("Amount", row, 700, 0, 30, 0), "", t.type.body,
                               FontFace::Bold, t.colors.accent, TextAnchor::MiddleRight);
    return parts;
}

// Builds one of the two lists in the constructor and leaves the drawing side to Start, which must
// run before a frame is measured or the frontend is read. Members are constructed in the order
// they are declared, so the clock exists before the engine that takes it.
struct Rig {
    explicit Rig(bool virtualised)
        : sdl(SdlSystem::Options{true, false, true}),
          window(SdlWindow::Options{"bench", 540, 960, false, true, true, false}),
          fonts(FontSettings::FromEnvironment()),
          engine(clock) {
        // Stays open until the constructor returns, so the whole tree is built inside it.
        Scene::BuildScope scope(engine.GetScene());
        UIBuilder kit(engine.GetScene(), theme);
        auto& root = kit.Node("Canvas", nullptr);
        root.gameObject().AddComponent<Canvas>(ui);
        root.gameObject().AddComponent<GraphicRaycaster>();
        auto& col = kit.Column(root, {.padding = theme.spacing.margin});
        kit.Label(col, "history_title", {.style = Theme::TextStyle::Title});
        if (virtualised) {
            // The RowParts from MakeRow are dropped here, because bindRow is handed only the row
            // and its index and has to look the texts up again.
            list = &kit.ScrollList(
                col, {.count = kRows,
                      .rowHeight = kRowHeight,
                      .makeRow = [](UIBuilder& k, RectTransform& row) { MakeRow(k, row); },
                      .bindRow =
                          [](RectTransform& row, size_t i) {
                              // Both texts are set from the index alone, so a row object bound to
                              // a new index keeps nothing of the row it showed before.
                              row.gameObject().FindChild("Title")->GetComponent<Text>()->SetText(
                                  Title(i));
                              row.gameObject().FindChild("Amount")->GetComponent<Text>()->SetText(
                                  Amount(i));
                          }});
            // ScrollStep moves this transform, so both branches must set it.
            content = &list->Content();
        } else {
            // Every row an object under a layout group, clipped by a mask.
            auto& view = kit.Node("List", &col);
            view.gameObject().AddComponent<LayoutElement>().SetFlexible(-1, 1);
            view.gameObject().AddComponent<RectMask>();
            // A clear picture adds nothing to see but gives the pointer something to hit across
            // the view.
            kit.PictureOn(view, nullptr, Color::Clear()).SetRaycastTarget(true);
            content = &kit.Node("Content", &view);
            // Anchored along the top edge with the pivot at the top centre, the content grows
            // downwards and y = 0 shows the first row.
            content->SetAnchors({0, 1}, {1, 1});
            content->SetPivot({0.5f, 1});
            content->SetSizeDelta({0, 0});
            auto& layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
            layout.SetChildForceExpand(true, false);
            // The height follows from the rows, so it need not be set by hand; the width stays
            // with the anchors.
            content->gameObject().AddComponent<ContentSizeFitter>().SetFit(
                ContentSizeFitter::Fit::Unconstrained, ContentSizeFitter::Fit::PreferredSize);
            for (size_t i = 0; i < kRows; ++i) {
                auto& row = kit.Node("Row", content);
                row.gameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, kRowHeight);
                RowParts parts = MakeRow(kit, row);
                // Texts are set once here, as each row keeps its own object and is never bound to
                // another index.
                parts.title->SetText(Title(i));
                parts.amount->SetText(Amount(i));
            }
            auto& scroll = view.gameObject().AddComponent<ScrollRect>();
            scroll.SetContent(content);
        }
    }
    // Creates the frontend once the scene is complete, then runs ten frames so that the work of
    // the first frames stays out of the measurement.
    void Start() {
        frontend = std::make_unique<SdlFrontend>(engine, ui, window, fonts);
        for (int i = 0; i < 10; ++i)
            engine.StepFrame(1.0 / 60.0);
    }
    // Moves the list one step down, back to the top after the end.
    void ScrollStep() {
        // A larger y moves the content up, which brings later rows into view.
        float y = content->anchoredPosition().y + kScrollStep;
        // Wraps 2,000 units before the end, at 358,000. From the top, 9,675 steps reach 357,975;
        // the next would give 358,012 and goes back to 0.
        if (y > kRowHeight * static_cast<float>(kRows) - 2000.0f)
            y = 0;
        content->SetAnchoredPosition({0, y});
    }

    Theme theme;
    SdlSystem sdl;
    SdlWindow window;
    FontLibrary fonts;
    UIRoot ui;
    FakeClock clock;
    Engine engine;
    // Stays null in the masked build; Frames relies on that to leave out the row_objects counter.
    ScrollList* list = nullptr;
    RectTransform* content = nullptr;
    // Declared last and so destroyed first, while the engine, UI, window and fonts it was given
    // still exist.
    std::unique_ptr<SdlFrontend> frontend;
};

// Shared body of the four benchmarks. Building the rig and its warm-up frames happen before the
// loop; the timed part is the optional scroll step and one whole frame.
void Frames(benchmark::State& state, bool virtualised, bool scrolling) {
    Rig rig(virtualised);
    rig.Start();
    for (auto _ : state) {
        if (scrolling)
            rig.ScrollStep();
        rig.engine.StepFrame(1.0 / 60.0);
    }
    // Taken from the last frame alone, not averaged over the run.
    state.counters["commands"] =
        static_cast<double>(rig.frontend->LastDrawList().Commands().size());
    if (rig.list != nullptr)
        state.counters["row_objects"] = static_cast<double>(rig.list->RowObjects());
}

void MaskedLayoutListStill(benchmark::State& s) {
    Frames(s, false, false);
}
void MaskedLayoutListScrolling(benchmark::State& s) {
    Frames(s, false, true);
}
void ScrollListStill(benchmark::State& s) {
    Frames(s, true, false);
}
void ScrollListScrolling(benchmark::State& s) {
    Frames(s, true, true);
}

// At least a second of running gives the average many frames to rest on.
BENCHMARK(MaskedLayoutListStill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(MaskedLayoutListScrolling)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ScrollListStill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ScrollListScrolling)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
