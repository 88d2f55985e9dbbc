#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/DesktopPlatform.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Random.h"
#include "engine/services/Culture.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/FakeDevicePlatform.h"
#include "engine/services/SqlitePrefs.h"
#include "engine/ui/UIRoot.h"
#include "game/GamePrefabs.h"
#include "platform/core/PlatformSettings.h"
#include "tests/game/GameSceneFixture.h"

namespace engine {
class ScrollRect;
}  // namespace engine

namespace kavo {
class AuthenticationManager;
class CrossPromoInventory;
class StreaksInventory;
class TokensManager;
class FirebaseManager;
class HouseAdSdk;
class KAVOPlatformManager;
class UserAccountData;
}  // namespace kavo

namespace testsupport {
class DevServerProcess;
}  // namespace testsupport

namespace e2e {

using testsupport::DevServerProcess;

// One installation of Numbrawl with the KAVO platform, run headless the way the desktop app
// runs it (the same platform composition, house ads that always fill, the real HTTP stack)
// against a devserver, on its own data folder. Frames are 1/64 s of game time; between frames
// the test thread gives the network a moment, so a whole game with its ad takes about a second.
class HeadlessNumbrawl {
  public:
    static constexpr double kFrame = 1.0 / 64.0;
    // The game time a player takes over each question.
    static constexpr double kThinkingSeconds = 0.4;

    // `tutorialSeen`: the player has been through the tutorial that opens over the game on the
    // first launch (a fresh data folder), so the game is playable at once.
    // `systemLocale`: the device's language.
    HeadlessNumbrawl(const DevServerProcess& server, const std::string& dataDir,
                     bool tutorialSeen = true, const std::string& systemLocale = "en-US");
    ~HeadlessNumbrawl();
    HeadlessNumbrawl(const HeadlessNumbrawl&) = delete;
    HeadlessNumbrawl& operator=(const HeadlessNumbrawl&) = delete;

    // The environment of the platform's settings: the data folder, back end and house ads set
    // for the devserver. Tools run for this installation use it too.
    class Environment {
      public:
        Environment(const DevServerProcess& server, const std::string& dataDir);
        // Looks a variable up, as the settings readers take it; valid while this lives.
        std::function<const char*(const char*)> Lookup() const;

      private:
        std::map<std::string, std::string> values_;
    };

    void Frame();
    // Frames until `done` holds, for at most `realSeconds` of wall time; returns done().
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 20.0);
    void RunFor(double gameSeconds);

    // The platform's start-up has ended (for a guest it begins 2 s into the first game).
    bool StartUpDone() const;
    // Answers `score` questions right, then one wrong, and waits for the game-over menu.
    // `midway` runs after half of the right answers.
    bool PlayGameTo(int score, const std::function<void()>& midway = {});
    // Waits for the game-over ad, then closes it as a player does once it may be closed.
    // `whileShowing` runs once the ad is on screen. False when no ad showed.
    bool WatchGameOverAd(const std::function<void()>& whileShowing = {});

    // Presses the game-over menu's "try again" once it offers it; false when it did not.
    bool TryAgain();

    Numbrawl::GameManager& Game() { return *scene_.gameManager; }
    kavo::KAVOPlatformManager& Facade();
    kavo::UserAccountData& User();
    kavo::HouseAdSdk* Ads();
    // The sign-in's two managers, as the platform built them; null before it is loaded.
    kavo::AuthenticationManager* Authentication();
    kavo::FirebaseManager* Firebase();
    // The play streaks and the maker's other games, as the platform holds them.
    kavo::StreaksInventory& Streaks();
    kavo::CrossPromoInventory& CrossPromo();
    // Null until the game has loaded the platform.
    kavo::TokensManager* Tokens();

    // A synthetic tap at the middle of an object, through the event system as a finger's.
    void Tap(const engine::Component& onObject);
    // Taps a text field and types into it as the keyboard does.
    void Type(const engine::Component& field, const std::string& text);
    // Drags a scrolling list with a finger until the middle of `row` (below the list's
    // content) shows inside it, and lets the list come to rest; false when it never does.
    bool ScrollIntoView(const engine::ScrollRect& list, const engine::Component& row);
    // A tap on a row of a scrolling list, once dragged into view.
    bool TapInList(const engine::ScrollRect& list, const engine::Component& row);
    engine::Scene& Scene() { return engine_.GetScene(); }

  private:
    // Declared before the engine: the canvases of its scene need the root to the end.
    engine::UIRoot ui_;
    Numbrawl::testing::HalfWidthMeasurer measurer_;
    std::unique_ptr<engine::SqlitePrefs> prefs_;
    engine::FakeDevicePlatform device_;
    engine::Culture culture_{"en-US"};
    engine::Random random_{20261223};
    kavo::PlatformSettings settings_;
    engine::StorageKeys keys_;
    engine::SystemClock clock_;
    engine::Engine engine_{clock_};
    engine::HeadlessRunner runner_{engine_, kFrame};
    engine::CurlHttpTransport transport_;
    // Made after the engine and gone before it, tearing the scene down first.
    std::unique_ptr<DesktopPlatform> platform_;
    Numbrawl::GameScene scene_;
};

}  // namespace e2e
