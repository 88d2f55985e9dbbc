// A still screen is not drawn again: the draw list is compared with the one the window shows,
// and only a change that reaches the pixels draws and presents a new frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "SdlTestSupport.h"
#include "engine/sdl/DrawListSnapshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// A small scene's draw list: a textured quad and a text run.
struct ListRig {
    SpritePtr sprite = Sprite::FromPixels("dot", std::make_shared<PixelBuffer>(2, 2));
    SpritePtr other = Sprite::FromPixels("other", std::make_shared<PixelBuffer>(2, 2));
    TextRunData run{{FontFace::Regular, "en", 20}, "12 + 7"};
    Color color{0.5f, 0.25f, 1.0f, 1.0f};
    Vector2 corner{10.0f, 10.0f};
    const Sprite* drawn = sprite.get();
    bool clipped = false;

    DrawList Build() const {
        DrawList list;
        const Vector2 corners[4] = {corner, corner + Vector2{0, 50}, corner + Vector2{50, 50},
                                    corner + Vector2{50, 0}};
        const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        const Rect clip{0, 0, 100, 100};
        list.AddQuad(drawn, BlendMode::Normal, corners, uvs, color, clipped ? &clip : nullptr);
        list.AddText(&run, {5, 80}, {1, 0}, {0, -1}, Color::White(), BlendMode::Normal, nullptr);
        return list;
    }
};

TEST(DrawListSnapshot, MatchesOnlyWhatPutsTheSamePixelsOnTheScreen) {
    struct Case {
        const char* change;
        std::function<void(ListRig&)> apply;
        bool same;
    };
    const Case cases[] = {
        {"nothing", [](ListRig&) {}, true},
        {"a colour by less than a byte step", [](ListRig& r) { r.color.r += 0.0004f; }, true},
        {"a colour by a step", [](ListRig& r) { r.color.r += 0.01f; }, false},
        {"a position by a fraction of a pixel", [](ListRig& r) { r.corner.x += 0.25f; }, false},
        {"another sprite", [](ListRig& r) { r.drawn = r.other.get(); }, false},
        {"the text in the same run", [](ListRig& r) { r.run.text = "12 + 8"; }, false},
        {"the text's size", [](ListRig& r) { r.run.font.pixelSize = 22; }, false},
        {"a clip", [](ListRig& r) { r.clipped = true; }, false},
    };
    for (const Case& c : cases) {
        ListRig rig;
        DrawListSnapshot snapshot;
        EXPECT_FALSE(snapshot.Matches(rig.Build())) << "nothing is shown before the first frame";
        snapshot.Take(rig.Build());
        c.apply(rig);
        EXPECT_EQ(snapshot.Matches(rig.Build()), c.same) << c.change;
        snapshot.Forget();
        EXPECT_FALSE(snapshot.Matches(rig.Build())) << c.change;
    }
}

// One canvas with one picture on a hidden window.
class StillFrames : public ::testing::Test {
  protected:
    StillFrames() {
        RectTransform& root = RectTransform::Create(engine.GetScene(), "Canvas");
        root.gameObject().AddComponent<Canvas>(ui);
        picture = &RectTransform::Create(engine.GetScene(), "Picture", &root);
        picture->Place({0.5f, 0.5f}, {200, 100});
        picture->gameObject().AddComponent<Image>().SetColor({0.2f, 0.6f, 0.9f, 1.0f});
        frontend = std::make_unique<SdlFrontend>(engine, ui, window, fonts);
    }
    ~StillFrames() override { frontend.reset(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(1.0 / 64.0);
    }

    SdlSystem sdl{testing::Headless()};
    SdlWindow window{testing::SmallWindow(270, 480)};
    FontLibrary fonts{FontSettings{}};
    UIRoot ui;
    FakeClock clock;
    Engine engine{clock};
    RectTransform* picture = nullptr;
    std::unique_ptr<SdlFrontend> frontend;
};

TEST_F(StillFrames, AStillScreenIsDrawnOnceAndAChangeDrawsAgain) {
    Step(1);
    ASSERT_EQ(frontend->FramesDrawn(), 1);
    Step(10);
    EXPECT_EQ(frontend->FramesDrawn(), 1);
    EXPECT_EQ(frontend->FramesUnchanged(), 10);

    // A picture that moves draws one frame, and the screen is still again after it.
    picture->SetAnchoredPosition({0.0f, 3.0f});
    Step(3);
    EXPECT_EQ(frontend->FramesDrawn(), 2);

    // The window losing its pixels, or the renderer's settings changing, draw the same frame.
    frontend->Invalidate();
    Step(1);
    EXPECT_EQ(frontend->FramesDrawn(), 3);
    frontend->Renderer().SetShortcuts(false);
    Step(1);
    EXPECT_EQ(frontend->FramesDrawn(), 4);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    frontend->Input().Handle(exposed);
    Step(1);
    EXPECT_EQ(frontend->FramesDrawn(), 5);
    // A screenshot draws whatever the window shows.
    const long before = frontend->FramesDrawn();
    const std::string path = std::string(NUMBRAWL_BINARY_DIR) + "/still_frames.png";
    ASSERT_TRUE(frontend->SaveScreenshot(path));
    EXPECT_EQ(frontend->FramesDrawn(), before + 1);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
