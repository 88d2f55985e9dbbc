// The play screen and the game-over menu drawn offscreen by the SDL backend, saved as PNGs
// (under the build folder, screenshots/) and checked for what a player must see.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RecordingPlatform.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/Culture.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/ButtonAnswer.h"
#include "game/GameManager.h"
#include "game/GamePrefabs.h"
#include "game/MenuGameOver.h"

namespace Numbrawl {
namespace {

std::string Assets() {
    return NUMBRAWL_ASSET_DIR;
}

std::string ShotPath(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(NUMBRAWL_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

// A saved picture, read back (screen coordinates: origin bottom-left, y up).
class Picture {
  public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Ok() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    const uint8_t* At(int x, int yUp) const {
        const int y = Height() - 1 - yUp;
        return static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    }
    // Share of pixels in a rectangle brighter than `luma` (0..255).
    double BrightShare(int x0, int y0, int x1, int y1, int luma) const {
        int bright = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = At(x, y);
                ++all;
                bright += (p[0] * 3 + p[1] * 6 + p[2]) / 10 > luma ? 1 : 0;
            }
        return all > 0 ? static_cast<double>(bright) / all : 0.0;
    }
    // The mean colour of a rectangle.
    std::array<double, 3> Mean(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> sum{};
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = At(x, y);
                for (int c = 0; c < 3; ++c)
                    sum[static_cast<size_t>(c)] += p[c];
                ++n;
            }
        for (double& s : sum)
            s /= n;
        return sum;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// The game on a hidden 1080 x 1920 software window, stepped 1/64 s a frame.
class GameOnScreen : public ::testing::Test {
  protected:
    static engine::SdlSystem::Options Offscreen() {
        engine::SdlSystem::Options o;
        o.useOffscreen = true;
        return o;
    }
    static engine::SdlWindow::Options Window() {
        engine::SdlWindow::Options o;
        o.width = 1080;
        o.height = 1920;
        o.hidden = true;
        o.software = true;
        o.vsync = false;
        return o;
    }

    GameOnScreen() {
        settings = GameSettings::LoadFile(Assets() + "/" + std::string(GameSettings::kFileName));
        questions =
            QuestionsSettings::LoadFile(Assets() + "/" + std::string(QuestionsSettings::kFileName));
        GameSceneContext context{
            ui,       prefs,    random,
            keys,     culture,  questions,
            settings, Assets(), testing::RecordingPlatform::Template(platform)};
        scene = BuildGameScene(engine.GetScene(), context);
        ui.SetScreenSize(window.PixelSize());
    }
    ~GameOnScreen() override { frontend.reset(); }

    // Draws the current frame and saves it. Frames before it run without drawing, which
    // software drawing would make slow.
    bool Shoot(const std::string& path) {
        frontend = std::make_unique<engine::SdlFrontend>(engine, ui, window, fonts);
        ui.Layout();
        return frontend->SaveScreenshot(path);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.StepFrame(1.0 / 64.0);
    }
    void AnswerRight() {
        GameManager& gm = *scene.gameManager;
        gm.Buttons()[static_cast<size_t>(gm.CorrectAnswerIndex())]->ButtonPressed();
    }
    // Centre of an object on the screen.
    static engine::Vector2 Centre(const engine::Component& c) {
        auto corners = engine::RectTransform::Of(c.gameObject()).GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    engine::SdlSystem sdl{Offscreen()};
    engine::SdlWindow window{Window()};
    engine::FontLibrary fonts{engine::FontSettings::FromEnvironment()};
    engine::UIRoot ui;
    engine::MemoryPrefs prefs;
    engine::Random random{7};
    engine::StorageKeys keys{"numbrawl-test-k1", "numbrawl-test-iv2"};
    engine::Culture culture{"en-US"};
    GameSettings settings;
    QuestionsSettings questions;
    engine::FakeClock clock;
    engine::Engine engine{clock};
    testing::RecordingPlatform* platform = nullptr;
    GameScene scene;
    std::unique_ptr<engine::SdlFrontend> frontend;
};

TEST_F(GameOnScreen, PlayScreen) {
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    ASSERT_TRUE(window.Ok()) << window.Error();
    Frames(2);
    for (int i = 0; i < 7; ++i) {
        AnswerRight();
        Frames(20);
    }
    Frames(3);  // mid-burst: the operator symbols are in the air
    const std::string path = ShotPath("numbrawl_play");
    ASSERT_TRUE(Shoot(path));
    Picture shot(path);
    ASSERT_TRUE(shot.Ok());
    ASSERT_EQ(shot.Width(), 1080);
    ASSERT_EQ(shot.Height(), 1920);

    // Every answer button shows a large light number on its dark face.
    for (ButtonAnswer* b : scene.gameManager->Buttons()) {
        const engine::Vector2 c = Centre(*b);
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        EXPECT_GT(shot.BrightShare(x - 60, y - 45, x + 60, y + 45, 200), 0.08)
            << "no number on " << b->gameObject().Name();
        EXPECT_LT(shot.BrightShare(x - 200, y - 80, x - 120, y + 80, 200), 0.05)
            << "the face of " << b->gameObject().Name() << " is not dark";
    }
    // The question is written large in the middle of the screen.
    EXPECT_GT(shot.BrightShare(140, 1920 - 1130, 940, 1920 - 960, 200), 0.06);
    // The background is dark.
    const auto corner = shot.Mean(0, 700, 60, 900);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 70.0);
}

TEST_F(GameOnScreen, GameOverMenuCountingDownToAnAd) {
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    prefs.SetInt(GameManager::KEY_BEST, 1234);
    Frames(2);
    ASSERT_NE(platform, nullptr);
    platform->adReady = true;
    for (int i = 0; i < 12; ++i) {
        AnswerRight();
        Frames(4);
    }
    GameManager& gm = *scene.gameManager;
    gm.Buttons()[static_cast<size_t>((gm.CorrectAnswerIndex() + 1) % 6)]->ButtonPressed();
    Frames(64 * 2 + 32 + 2);  // the explosion, the pause, and the menu's first frame
    ASSERT_TRUE(scene.menus.menuGameOver->IsCountingDown());
    Frames(64);  // about 40 % of the countdown
    const std::string path = ShotPath("numbrawl_gameover");
    ASSERT_TRUE(Shoot(path));
    Picture shot(path);
    ASSERT_TRUE(shot.Ok());

    // The try-again button is partly filled: its left end is green, its right end is not.
    const engine::Vector2 button = Centre(*scene.menus.tryAgainButton);
    const int bx = static_cast<int>(button.x), by = static_cast<int>(button.y);
    const auto left = shot.Mean(bx - 320, by - 30, bx - 280, by + 30);
    const auto right = shot.Mean(bx + 280, by - 30, bx + 320, by + 30);
    EXPECT_GT(left[1], left[0] + 40) << "the left end of the button should be filled green";
    EXPECT_LT(right[1], left[1] - 40) << "the right end of the button should not be filled yet";
    // The title is written large above the card.
    EXPECT_GT(shot.BrightShare(150, 1480, 930, 1580, 150), 0.08);
    // The platform's counter pill stands in the top-left corner (from 194 to 306 units below
    // the top, 36 units in): the title keeps out of it.
    EXPECT_LT(shot.BrightShare(40, 1920 - 306, 300, 1920 - 194, 150), 0.02)
        << "the title runs into the platform button's corner";
    // After a game the cross-promotion banner takes the lowest 364 units: the card, with its
    // try-again button, ends above it.
    engine::GameObject* card = scene.menus.menuGameOver->gameObject().FindChild("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_GT(engine::RectTransform::Of(*card).GetWorldCorners()[0].y, 364.0f)
        << "the cross-promotion banner would cover the bottom of the card";
}

TEST_F(GameOnScreen, AWrongAnswerLeavesOnlyTheRightOneStanding) {
    Frames(2);
    for (int i = 0; i < 5; ++i) {
        AnswerRight();
        Frames(6);
    }
    GameManager& gm = *scene.gameManager;
    const size_t right = static_cast<size_t>(gm.CorrectAnswerIndex());
    gm.Buttons()[(right + 1) % 6]->ButtonPressed();
    Frames(80);  // well into the explosion
    const std::string path = ShotPath("numbrawl_wrong_answer");
    ASSERT_TRUE(Shoot(path));
    Picture shot(path);
    ASSERT_TRUE(shot.Ok());
    for (size_t i = 0; i < gm.Buttons().size(); ++i) {
        const engine::Vector2 c = Centre(*gm.Buttons()[i]);
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        const double bright = shot.BrightShare(x - 60, y - 45, x + 60, y + 45, 200);
        if (i == right)
            EXPECT_GT(bright, 0.08) << "the right answer must stay readable";
        else
            EXPECT_LT(bright, 0.01) << "button " << i << " must be gone";
    }
}

TEST_F(GameOnScreen, PauseMenu) {
    Frames(2);
    AnswerRight();
    Frames(30);
    scene.gameManager->PauseGame();
    Frames(2);
    const std::string path = ShotPath("numbrawl_pause");
    ASSERT_TRUE(Shoot(path));
    Picture shot(path);
    ASSERT_TRUE(shot.Ok());
    const engine::Vector2 resume = Centre(*scene.menus.resumeButton);
    const auto face = shot.Mean(static_cast<int>(resume.x) - 300, static_cast<int>(resume.y) - 20,
                                static_cast<int>(resume.x) - 260, static_cast<int>(resume.y) + 20);
    EXPECT_GT(face[1], face[0] + 40) << "the resume button is the green one";
}

}  // namespace
}  // namespace Numbrawl
