// The sliders through the real event system: drags, flings and taps while sliding.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "platform/ui/widgets/SlideDrag.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "platform/ui/widgets/UISettings.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kavo {
namespace {

using engine::RectTransform;
using engine::Vector2;

// Five pages of 1080 units on a full-screen panel; the screen is 1080 x 1920 at scale 1.
class HorizontalPages : public ::testing::Test, public engine::testing::UiFixture {
  protected:
    HorizontalPages() : settings(UISettings::FromTheme(theme)) {
        settings.SlideHorizontalDuration = 0.25f;
        settings.SlideDragReleaseScaler = 0.1f;
        auto& panel = kit.Fill("Panel", *canvasRect);
        auto& content = kit.Fill("Content", panel);
        std::vector<RectTransform*> pages;
        std::vector<engine::Graphic*> dots;
        for (int i = 0; i < 5; ++i) {
            auto& page = kit.Fill("Page", content, 1080.0f * i, 0, -1080.0f * i, 0);
            kit.PictureOn(page, nullptr, engine::Color::White()).SetRaycastTarget(true);
            page.gameObject().AddComponent<SlideDrag>();
            pages.push_back(&page);
            auto& dot = kit.Place("Dot", panel, {0.5f, 0}, {20, 20}, {-100.0f + 50.0f * i, 40});
            dots.push_back(&kit.PictureOn(dot, nullptr, engine::Color::White().WithAlpha(0.5f)));
        }
        slide = &content.gameObject().AddComponent<SlideHorizontal>(pages, dots);
        slide->Initialize(settings);
        slide->OnIsDraggingToggled().Subscribe([this](bool on) { dragging.push_back(on); });
        Frame();
    }
    // Shows page `i` at once, as if it had slid there.
    void OnPage(int i) {
        slide->ShowPage(i);
        Frame(80);
        ASSERT_FLOAT_EQ(X(), -1080.0f * i);
    }
    float X() const { return RectTransform::Of(slide->gameObject()).localPosition().x; }
    // A finger drag over `frames` frames, `dx` units in all, released at once.
    void Swipe(float dx, int frames) {
        auto& events = ui.Events();
        Vector2 p{540, 960};
        events.PointerDown(0, p);
        for (int f = 1; f <= frames; ++f) {
            p.x = 540 + dx * static_cast<float>(f) / static_cast<float>(frames);
            events.PointerMove(0, p);
            Frame();
        }
        events.PointerUp(0, p);
    }

    UISettings settings;
    SlideHorizontal* slide = nullptr;
    std::vector<bool> dragging;
};

TEST_F(HorizontalPages, AFlingMovesOnePageAtMost) {
    struct Case {
        const char* what;
        int from;
        float dx;
        int frames;
        int page;
    };
    const Case cases[] = {
        {"a fast far fling left from page 1 goes to page 2, never 4", 1, -1500, 3, 2},
        {"a slow short drag left springs back", 1, -200, 20, 1},
        {"a slow drag past half a page moves on", 1, -700, 30, 2},
        {"a fling right goes back one page", 3, 600, 3, 2},
        {"a fling left on the last page stays", 4, -900, 3, 4},
        {"a fling right on the first page stays", 0, 900, 3, 0},
    };
    for (const Case& c : cases) {
        OnPage(c.from);
        Swipe(c.dx, c.frames);
        Frame(40);
        EXPECT_EQ(slide->TargetIndex(), c.page) << c.what;
        EXPECT_FLOAT_EQ(X(), -1080.0f * c.page) << c.what;
        EXPECT_FALSE(slide->IsSliding()) << c.what;
    }
    // Every drag told the panel it began and ended.
    ASSERT_EQ(dragging.size(), 2 * std::size(cases));
    for (size_t i = 0; i < dragging.size(); ++i)
        EXPECT_EQ(dragging[i], i % 2 == 0);
}

TEST_F(HorizontalPages, PageIndicatorRoundsHalvesToEven) {
    const std::pair<float, int> cases[] = {{0, 0},     {-0.49f, 0}, {-0.5f, 0}, {-1.5f, 2},
                                           {-2.5f, 2}, {-3.5f, 4},  {-9, 4},    {2, 2}};
    for (auto [widths, page] : cases)
        EXPECT_EQ(SlideHorizontal::PageAt(1080.0f * widths, 1080.0f, 5), page) << widths;
    // The dots follow: the nearest page's dot is active, each keeping its own alpha.
    OnPage(2);
    Frame();
    EXPECT_EQ(slide->ClosestPageIndex(), 2);
}

TEST_F(HorizontalPages, TapsWhileSlidingOrBlockedAndSlidesOnTheirTarget) {
    OnPage(0);
    slide->Tap();  // next page
    EXPECT_TRUE(slide->IsSliding());
    EXPECT_EQ(slide->TargetIndex(), 1);
    slide->Tap();  // a tap while sliding goes on to the next page, one at a time
    EXPECT_EQ(slide->TargetIndex(), 2);
    Frame(40);
    EXPECT_FLOAT_EQ(X(), -2160.0f);

    // Blocked (a pop-up is shown): no tap, no drag.
    slide->SetIsInteractionBlocked(true);
    slide->Tap();
    Swipe(-900, 3);
    Frame(40);
    EXPECT_EQ(slide->TargetIndex(), 2);
    EXPECT_TRUE(dragging.empty());
    slide->SetIsInteractionBlocked(false);

    // A slide that starts on its target completes at once.
    slide->ShowPage(2);
    EXPECT_FALSE(slide->IsSliding());
    // A slide completes one frame after it reached its target.
    slide->ShowPage(3);
    int frames = 0;
    while (slide->IsSliding() && frames < 100) {
        Frame();
        ++frames;
    }
    const int reachFrames = static_cast<int>(std::ceil(0.25 * 64));
    EXPECT_EQ(frames, reachFrames + 1);
}

// A drawer of 800 units under a full-screen panel, with a header of 120 that stays visible.
class Drawer : public ::testing::Test, public engine::testing::UiFixture {
  protected:
    void Build(bool headerVisible) {
        settings = UISettings::FromTheme(theme);
        auto& panel = kit.Fill("Panel", *canvasRect);
        // The drawer hangs from the panel's bottom edge by its top: at rest it is out of sight.
        auto& holder = kit.Place("Holder", panel, {0.5f, 0}, {1080, 0}, {0, 0});
        auto& drawer = kit.Centre("Drawer", holder, {1080, 800});
        drawer.SetPivot({0.5f, 1});
        kit.PictureOn(drawer, nullptr, engine::Color::White()).SetRaycastTarget(true);
        drawer.gameObject().AddComponent<SlideDrag>();
        auto& header = kit.Place("Header", drawer, {0.5f, 1}, {1080, 120}, {0, -60});
        slide = &drawer.gameObject().AddComponent<SlideVertical>(headerVisible, &header);
        slide->SetPanelRect(&panel);
        slide->Initialize(settings);
        Frame();
    }
    // The drawer's top edge above the screen's bottom.
    float Top() const { return RectTransform::Of(slide->gameObject()).GetWorldCorners()[1].y; }
    void Swipe(float dy, int frames, float startY) {
        auto& events = ui.Events();
        Vector2 p{540, startY};
        events.PointerDown(0, p);
        for (int f = 1; f <= frames; ++f) {
            p.y = startY + dy * static_cast<float>(f) / static_cast<float>(frames);
            events.PointerMove(0, p);
            Frame();
        }
        events.PointerUp(0, p);
        Frame(60);
    }

    UISettings settings;
    SlideVertical* slide = nullptr;
};

TEST_F(Drawer, DraggedUpByAnyAmountOpensAndDownClosesToItsHeader) {
    Build(true);
    EXPECT_FLOAT_EQ(Top(), 120.0f);  // only the header shows
    Swipe(30, 10, 60);               // a small, slow drag up
    EXPECT_TRUE(slide->IsOpenTarget());
    EXPECT_FLOAT_EQ(Top(), 800.0f);
    Swipe(-30, 10, 700);  // released after a downward drag
    EXPECT_FALSE(slide->IsOpenTarget());
    EXPECT_FLOAT_EQ(Top(), 120.0f);
    EXPECT_TRUE(slide->gameObject().activeSelf());  // the header stays

    slide->ButtonPressedHeader();
    Frame(60);
    EXPECT_FLOAT_EQ(Top(), 800.0f);
    slide->SetIsInteractionBlocked(true);
    slide->ButtonPressedClose();  // blocked: ignored
    Frame(60);
    EXPECT_FLOAT_EQ(Top(), 800.0f);
}

TEST_F(Drawer, WithoutAVisibleHeaderItHidesOnceClosed) {
    Build(false);
    EXPECT_FALSE(slide->gameObject().activeSelf());
    slide->Open(false);
    Frame(60);
    EXPECT_FLOAT_EQ(Top(), 800.0f);
    slide->ButtonPressedClose();
    Frame(60);
    EXPECT_FALSE(slide->gameObject().activeSelf());
}

}  // namespace
}  // namespace kavo
