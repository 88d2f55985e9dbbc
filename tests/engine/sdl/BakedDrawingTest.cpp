// Baking must not change the picture: the gallery and the game's play screen drawn command by
// command and drawn from baked textures show the same pixels. The renderer's shortcuts (glows
// from smaller textures, gradients as bands) may change soft light by a little, never a shape.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/core/Random.h"
#include "engine/services/Culture.h"
#include "engine/services/MemoryPrefs.h"
#include "game/ButtonAnswer.h"
#include "game/Encryption.h"
#include "game/GameManager.h"
#include "game/GamePrefabs.h"
#include "tools/gallery/GalleryTicker.h"

namespace engine {
namespace {

std::vector<uint32_t> ReadFrame(SDL_Renderer* renderer, int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4),
              0)
        << SDL_GetError();
    return px;
}

struct Difference {
    long channels = 0;  // colour channels that differ at all
    int worst = 0;      // largest difference of one channel
};

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>(a[i] >> shift & 0xFF),
                      cb = static_cast<int>(b[i] >> shift & 0xFF);
            if (ca != cb) {
                ++d.channels;
                d.worst = std::max(d.worst, std::abs(ca - cb));
            }
        }
    }
    return d;
}

// How two pictures differ to the eye: on average, and where they differ most.
struct Closeness {
    double meanChannel = 0.0;  // mean absolute difference of a colour channel
    int worst = 0;             // largest difference of one channel
    long over = 0;             // pixels with a channel more than `limit` apart
};

Closeness Measure(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int limit) {
    Closeness c;
    long sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int pixelWorst = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(static_cast<int>(a[i] >> shift & 0xFF) -
                                   static_cast<int>(b[i] >> shift & 0xFF));
            sum += d;
            pixelWorst = std::max(pixelWorst, d);
        }
        c.worst = std::max(c.worst, pixelWorst);
        if (pixelWorst > limit)
            ++c.over;
    }
    c.meanChannel =
        a.empty() ? 0.0 : static_cast<double>(sum) / (static_cast<double>(a.size()) * 3);
    return c;
}

// Draws the frame as it stands with every mesh as its triangles and nothing baked, then (without
// moving anything) with the shortcuts and baking, and measures how far the pictures differ.
Closeness PlainAgainstShortcuts(SdlFrontend& frontend, SDL_Renderer* renderer, Vector2 size,
                                int limit) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SdlUIRenderer& r = frontend.Renderer();
    r.SetBaking(false);
    r.SetShortcuts(false);
    frontend.DrawFrame(false);
    const auto plain = ReadFrame(renderer, w, h);
    r.SetBaking(true);
    r.SetShortcuts(true);
    const uint64_t before = r.SoftDraws();
    for (int i = 0; i < 10; ++i)
        frontend.DrawFrame(false);
    EXPECT_GT(r.SoftDraws(), before);
    return Measure(plain, ReadFrame(renderer, w, h), limit);
}

// A glow drawn at a quarter of the resolution and scaled up smoothly follows the full one to
// within a few steps where its light fades slowly, and by more only across its brightest,
// steepest part, a few pixels wide; a gradient in bands rounds by a step. Both leave the
// average far below one step. A glow in the wrong place, a missing one or a shape changed
// would differ by more than 16 somewhere, and a missing one move the average past 1.
void ExpectSameToTheEye(const Closeness& c) {
    EXPECT_LT(c.meanChannel, 1.0) << "worst " << c.worst;
    EXPECT_EQ(c.over, 0) << "worst " << c.worst << ", mean " << c.meanChannel;
    std::printf("mean channel difference %.3f, worst %d\n", c.meanChannel, c.worst);
}

// Draws the frame as it stands directly, then (without moving anything) until the renderer
// has baked it, and compares the two pictures.
Difference DirectAgainstBaked(SdlFrontend& frontend, SDL_Renderer* renderer, Vector2 size) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SdlUIRenderer& r = frontend.Renderer();
    r.SetBaking(false);
    r.SetShortcuts(false);
    frontend.DrawFrame(false);
    const auto direct = ReadFrame(renderer, w, h);
    r.SetBaking(true);
    const uint64_t before = r.RunsBaked();
    for (int i = 0; i < 10; ++i)
        frontend.DrawFrame(false);
    EXPECT_GT(r.RunsBaked(), before);
    return Compare(direct, ReadFrame(renderer, w, h));
}

class GalleryBaking : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GalleryBaking, ShowsTheSamePixelsAsDirectDrawing) {
    testing::GalleryRig rig(GetParam().first, GetParam().second);
    rig.handles.ticker->Freeze(1.0);
    rig.Step(8);  // the sparks are in the air, the coin half turned
    const Difference d =
        DirectAgainstBaked(*rig.frontend, rig.window.Renderer(), rig.window.PixelSize());
    // The backdrop with its cards bakes opaque and copies exactly; small see-through bakes
    // (a circle, a glyph over it) may round a channel by a step or two. A command drawn out of
    // order or a missing clear would show far more.
    const long all = static_cast<long>(GetParam().first) * GetParam().second * 3;
    EXPECT_LE(d.worst, 2) << d.channels << " channels differ";
    EXPECT_LE(d.channels, all / 500);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryBaking,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)));

// The game's play screen mid-game, on a hidden software window.
class PlayScreenBaking : public ::testing::Test {
  protected:
    PlayScreenBaking()
        : window(testing::SmallWindow()),
          settings(Numbrawl::GameSettings::LoadFile(
              Assets() + "/" + std::string(Numbrawl::GameSettings::kFileName))),
          questions(Numbrawl::QuestionsSettings::LoadFile(
              Assets() + "/" + std::string(Numbrawl::QuestionsSettings::kFileName))) {
        Numbrawl::GameSceneContext context{ui,        prefs,    random,   keys, culture,
                                           questions, settings, Assets(), {}};
        scene = Numbrawl::BuildGameScene(engine.GetScene(), context);
        frontend = std::make_unique<SdlFrontend>(engine, ui, window, fonts);
    }
    ~PlayScreenBaking() override { frontend.reset(); }
    static std::string Assets() { return NUMBRAWL_ASSET_DIR; }

    SdlSystem sdl{testing::Headless()};
    SdlWindow window;
    FontLibrary fonts{FontSettings{}};
    UIRoot ui;
    MemoryPrefs prefs;
    Random random{3};
    engine::StorageKeys keys{"numbrawl-test-k1", "numbrawl-test-iv2"};
    Culture culture{"en-US"};
    Numbrawl::GameSettings settings;
    Numbrawl::QuestionsSettings questions;
    FakeClock clock;
    Engine engine{clock};
    Numbrawl::GameScene scene;
    std::unique_ptr<SdlFrontend> frontend;
};

TEST_F(PlayScreenBaking, ShowsTheSamePixelsAsDirectDrawing) {
    ASSERT_TRUE(window.Ok()) << window.Error();
    for (int i = 0; i < 3; ++i) {
        Numbrawl::GameManager& gm = *scene.gameManager;
        gm.Buttons()[static_cast<size_t>(gm.CorrectAnswerIndex())]->ButtonPressed();
        for (int f = 0; f < 12; ++f)
            engine.StepFrame(1.0 / 64.0);
    }
    const Difference d = DirectAgainstBaked(*frontend, window.Renderer(), window.PixelSize());
    // The play screen has more see-through art baked on its own (the clock, the brain's
    // frame), whose alpha rounds by a few steps; nothing more.
    const long all = 540L * 960 * 3;
    EXPECT_LE(d.worst, 5) << d.channels << " channels differ";
    EXPECT_LE(d.channels, all * 3 / 100);
}

// The answer buttons are six equal panels: the first frame draws the first as its triangles
// and copies a texture of it to the rest, instead of waiting for the screen to settle. The
// copies land on the same pixels as the triangles would.
TEST_F(PlayScreenBaking, TheFirstFrameCopiesRepeatedPanels) {
    ASSERT_TRUE(window.Ok()) << window.Error();
    SdlUIRenderer& r = frontend->Renderer();
    r.SetBaking(false);
    engine.StepFrame(1.0 / 60.0);
    frontend->DrawFrame(false);
    const auto direct = ReadFrame(window.Renderer(), 540, 960);
    r.SetBaking(true);
    const uint64_t before = r.MeshesBaked();
    frontend->DrawFrame(false);
    EXPECT_GE(r.MeshesBaked(), before + 2) << "the buttons' fill and outline";
    // A see-through panel baked on its own rounds its alpha by a few steps, as it does once
    // the screen has settled; a panel copied to the wrong place would differ by far more.
    const Difference d = Compare(direct, ReadFrame(window.Renderer(), 540, 960));
    EXPECT_LE(d.worst, 5) << d.channels << " channels differ";
    EXPECT_LE(d.channels, 540L * 960 * 3 / 100);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(PlayScreenBaking, ShortcutsLookTheSameAsTriangles) {
    ASSERT_TRUE(window.Ok()) << window.Error();
    Numbrawl::GameManager& gm = *scene.gameManager;
    for (int i = 0; i < 3; ++i) {
        gm.Buttons()[static_cast<size_t>(gm.CorrectAnswerIndex())]->ButtonPressed();
        for (int f = 0; f < 12; ++f)
            engine.StepFrame(1.0 / 64.0);
    }
    // Right after an answer: the brain's and the clock's glows are at their brightest.
    gm.Buttons()[static_cast<size_t>(gm.CorrectAnswerIndex())]->ButtonPressed();
    for (int f = 0; f < 3; ++f)
        engine.StepFrame(1.0 / 64.0);
    const Closeness c = PlainAgainstShortcuts(*frontend, window.Renderer(), window.PixelSize(), 16);
    ExpectSameToTheEye(c);
}

class GalleryShortcuts : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GalleryShortcuts, LookTheSameAsTriangles) {
    testing::GalleryRig rig(GetParam().first, GetParam().second);
    rig.handles.ticker->Freeze(1.0);
    rig.Step(8);
    ExpectSameToTheEye(
        PlainAgainstShortcuts(*rig.frontend, rig.window.Renderer(), rig.window.PixelSize(), 16));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryShortcuts,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)));

}  // namespace
}  // namespace engine
