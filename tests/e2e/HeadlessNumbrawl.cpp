/*
 * Builds a playable game on a fake device and drives it from the test thread, one fixed step at a
 * time. The constructor loads the settings, opens the preference store, composes the platform and
 * then builds the game scene, in that order because later stages take what earlier ones made. The
 * game steps only inside Frame, which RunUntil repeats up to a limit of wall time and RunFor for
 * an amount of game time. The player's actions rest on these: they press or tap, wait for the
 * visible result, and return false when a wait runs out.
 */
#include "HeadlessNumbrawl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "app/DesktopPlatformManagers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ButtonAnswer.h"
#include "game/GameManager.h"
#include "game/MenuGameOver.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/ads/HouseAdSdk.h"
#include "platform/auth/AuthenticationManager.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/PlatformConstants.h"
#include "platform/crosspromo/CrossPromoUI.h"
#include "platform/facade/KAVOPlatformHost.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "tests/support/DevServerProcess.h"

namespace e2e {

// A fill rate of 1 and a failure rate of 0 take chance out of whether a house ad shows, so a test
// can wait for one after a game.
HeadlessNumbrawl::Environment::Environment(const DevServerProcess& server,
                                           const std::string& dataDir)
    : values_{{"KAVO_DATA_DIR", dataDir},          {"KAVO_REST_DOMAIN", server.ApiBase()},
              {"KAVO_AUTH_URL", server.Origin()},  {"KAVO_PROBE_URL", server.Origin() + "/health"},
              {"KAVO_PROBE_TIMEOUT", "2"},         {"KAVO_HOUSE_AD_FILL_RATE", "1"},
              {"KAVO_HOUSE_AD_FAILURE_RATE", "0"}, {"KAVO_HOUSE_AD_LOAD_SECONDS", "0.5"}} {}

// The returned function holds a pointer to this object and returns the map's own strings, so
// neither may outlive it. A name outside the map gives null; the variables of the machine running
// the test are not consulted.
std::function<const char*(const char*)> HeadlessNumbrawl::Environment::Lookup() const {
    return [this](const char* name) -> const char* {
        auto it = values_.find(name);
        return it == values_.end() ? nullptr : it->second.c_str();
    };
}

HeadlessNumbrawl::HeadlessNumbrawl(const DevServerProcess& server, const std::string& dataDir,
                                   bool tutorialSeen, const std::string& systemLocale) {
    // Only the device's language follows the argument; culture_ keeps its en-US.
    device_.locales = {systemLocale};
    const Environment environment(server, dataDir);
    kavo::PlatformSettings::Sources sources;
    sources.defaultFile = kavo::PlatformSettings::DefaultFile(Numbrawl::testing::AssetFolder());
    sources.environment = environment.Lookup();
    auto settings = kavo::PlatformSettings::Load(sources);
    if (!settings)
        throw std::runtime_error(settings.Error());
    settings_ = settings.Value();
    // The same keys serve the tutorial flag below and the game scene, so what is written here can
    // be read there.
    keys_ = engine::StorageKeys{settings_.KEY_1, settings_.KEY_2};

    // The store is a file in the data folder, so a later instance on the same folder finds the
    // preferences of the earlier one.
    auto prefs = engine::SqlitePrefs::Open(std::filesystem::path(dataDir) /
                                           kavo::PlatformSettings::kPrefsFileName);
    if (!prefs)
        throw std::runtime_error(prefs.Error());
    prefs_ = std::move(prefs).Value();

    // Set before the scene is built, so that its first layout, in the Frame that ends this
    // constructor, has a measurer and a size.
    ui_.SetTextMeasurer(&measurer_);
    ui_.SetScreenSize({1080, 1920});

    DesktopPlatform::Options options;
    options.dataFolder = dataDir;
    options.appVersion = "1.0.0";
    options.seed = 7;
    options.assetFolder = Numbrawl::testing::AssetFolder();
    auto platform = DesktopPlatform::Create(
        settings_, {engine_, ui_, transport_, *prefs_, clock_, device_}, std::move(options));
    if (!platform)
        throw std::runtime_error(platform.Error());
    platform_ = std::move(platform).Value();
    // Written before the scene is built, so the first frame already finds it. With false nothing
    // is erased: a folder that holds the flag from an earlier run keeps it.
    if (tutorialSeen) {
        kavo::ProtectedPreferences(*prefs_, keys_)
            .WriteInt(kavo::PlatformConstants::SEEN_HOWITWORKS_KEY, 1);
    }

    Numbrawl::GameSceneContext context{ui_,
                                       *prefs_,
                                       random_,
                                       keys_,
                                       culture_,
                                       Numbrawl::testing::ShippedQuestionsSettings(),
                                       Numbrawl::testing::ShippedGameSettings(),
                                       Numbrawl::testing::AssetFolder(),
                                       platform_->Template()};
    // The platform has to exist by now, since the context carries its template.
    scene_ = Numbrawl::BuildGameScene(engine_.GetScene(), context);
    Frame();
}

// The platform, declared after the engine, goes first and tears the scene down with it.
HeadlessNumbrawl::~HeadlessNumbrawl() = default;

void HeadlessNumbrawl::Frame() {
    // Network replies arrive in real time, not in game time. A step moves the game by 1/64 s,
    // about 15.6 ms, while this sleep takes at least half a millisecond, so a wait for the network
    // costs many frames.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    runner_.Step();
    // Laid out after the step, so positions read between frames match what the step changed.
    ui_.Layout();
}

// The condition is tested before each frame: if it holds at once no frame runs, and it is tested
// once more after the last frame before the time limit counts. It may itself tap or run frames.
bool HeadlessNumbrawl::RunUntil(const std::function<bool()>& done, double realSeconds) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(realSeconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Frame();
    }
    return true;
}

// Rounds up to whole frames, so at least the asked time passes: 0.4 s is 25.6 frames and runs 26.
void HeadlessNumbrawl::RunFor(double gameSeconds) {
    const int frames = static_cast<int>(std::ceil(gameSeconds / kFrame));
    for (int i = 0; i < frames; ++i)
        Frame();
}

kavo::KAVOPlatformManager& HeadlessNumbrawl::Facade() {
    // The facade is missing until the game has loaded the platform, so tests wait for StartUpDone
    // first; that method gives false in the same state and can be polled.
    kavo::KAVOPlatformManager* facade = platform_->Host().Parts().facade;
    if (facade == nullptr)
        throw std::logic_error("the game has not loaded the platform");
    return *facade;
}

kavo::UserAccountData& HeadlessNumbrawl::User() {
    return platform_->Host().User();
}

kavo::HouseAdSdk* HeadlessNumbrawl::Ads() {
    return engine_.GetScene().FindObjectOfType<kavo::HouseAdSdk>(true);
}

kavo::AuthenticationManager* HeadlessNumbrawl::Authentication() {
    return engine_.GetScene().FindObjectOfType<kavo::AuthenticationManager>(true);
}

kavo::FirebaseManager* HeadlessNumbrawl::Firebase() {
    return engine_.GetScene().FindObjectOfType<kavo::FirebaseManager>(true);
}

kavo::StreaksInventory& HeadlessNumbrawl::Streaks() {
    return platform_->Managers().Streaks();
}

kavo::CrossPromoInventory& HeadlessNumbrawl::CrossPromo() {
    return platform_->Managers().CrossPromo();
}

kavo::TokensManager* HeadlessNumbrawl::Tokens() {
    return platform_->Managers().Tokens();
}

bool HeadlessNumbrawl::StartUpDone() const {
    const kavo::KAVOPlatformManager* facade = platform_->Host().Parts().facade;
    return facade != nullptr && facade->SDKAndDataInitializationComplete;
}

// Lays out first, so the tap goes where the object is now. No frame runs here, so two calls in a
// row reach the game within one frame; the caller runs the frames that show the effect.
void HeadlessNumbrawl::Tap(const engine::Component& onObject) {
    ui_.Layout();
    engine::Vector3 at = engine::RectTransform::Of(onObject.gameObject()).position();
    ui_.Events().Tap(at.xy());
}

// The tap comes first because the text is sent to the event system and not to a field. One frame
// then lets the game take it in.
void HeadlessNumbrawl::Type(const engine::Component& field, const std::string& text) {
    Tap(field);
    ui_.Events().SendText(text);
    Frame();
}

namespace {

// The screen rectangle of an object's rectangle.
engine::Rect ScreenRect(const engine::Component& onObject) {
    // Takes the smallest and largest coordinates of the corners, so their order does not matter.
    const auto corners = engine::RectTransform::Of(onObject.gameObject()).GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const engine::Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

}  // namespace

// Checks, drags and checks again, up to 12 drags and 13 checks. Positions are read afresh in each
// round because a drag moves the row.
bool HeadlessNumbrawl::ScrollIntoView(const engine::ScrollRect& list,
                                      const engine::Component& row) {
    constexpr int kMostDrags = 12;
    for (int drag = 0;; ++drag) {
        ui_.Layout();
        const engine::Rect view = ScreenRect(list);
        const engine::Vector2 at = engine::RectTransform::Of(row.gameObject()).position().xy();
        // Inside by a margin, so a tap at the middle lands on the row and not beside it.
        const float margin = view.height * 0.1f;
        if (at.y >= view.yMin() + margin && at.y <= view.yMax() - margin)
            return true;
        if (drag == kMostDrags)
            return false;
        // The content follows the finger: drag by the row's distance from the middle, at
        // most a third of the list at a time, from the middle of the list.
        const engine::Vector2 middle = view.center();
        // With a list 900 high and its middle at 960, a row at 200 is 760 away; the drag is cut to
        // 300 and goes from 960 to 1260. The next round measures again.
        const float most = view.height / 3.0f;
        const float dy = std::clamp(middle.y - at.y, -most, most);
        ui_.Events().Drag(middle, {middle.x, middle.y + dy}, 12);
        // Waits for the list to slow down, so the next position is not read in mid-scroll. After 3
        // s of wall time the loop goes on regardless.
        RunUntil([&] { return std::abs(list.velocity().y) < 1.0f && !list.isDragging(); }, 3.0);
    }
}

bool HeadlessNumbrawl::TapInList(const engine::ScrollRect& list, const engine::Component& row) {
    if (!ScrollIntoView(list, row))
        return false;
    Tap(row);
    return true;
}

// The answers press the buttons directly, without the event system. With a score of 5, midway runs
// after two answers; with 1 it runs before the first; with 0 it does not run and the wrong answer
// comes at once.
bool HeadlessNumbrawl::PlayGameTo(int score, const std::function<void()>& midway) {
    Numbrawl::GameManager& game = Game();
    const auto& buttons = game.Buttons();
    for (int i = 0; i < score; ++i) {
        if (i == score / 2 && midway)
            midway();
        buttons[static_cast<size_t>(game.CorrectAnswerIndex())]->ButtonPressed();
        RunFor(kThinkingSeconds);
    }
    // Checked before the wrong answer, so a right answer that did not count is reported as false
    // and the game is left running.
    if (game.Values().Score() != score)
        return false;
    // The button after the right one, wrapping at the end: with four buttons and the right answer
    // at 3, button 0 is pressed.
    buttons[static_cast<size_t>((game.CorrectAnswerIndex() + 1) % buttons.size())]->ButtonPressed();
    return RunUntil([&] { return scene_.menus.menuGameOver->gameObject().activeInHierarchy(); });
}

bool HeadlessNumbrawl::WatchGameOverAd(const std::function<void()>& whileShowing) {
    kavo::HouseAdSdk* ads = Ads();
    if (ads == nullptr || !RunUntil([ads] { return ads->Showing(); }))
        return false;
    if (whileShowing)
        whileShowing();
    // The close button may be null or hidden while the ad plays, so both are tested before the
    // tap.
    if (!RunUntil([ads] {
            return ads->CloseButton() != nullptr &&
                   ads->CloseButton()->gameObject().activeInHierarchy();
        }))
        return false;
    Tap(*ads->CloseButton());
    return RunUntil([ads] { return !ads->Showing(); });
}

bool HeadlessNumbrawl::TryAgain() {
    // The banner after a game keeps the touches until the player touches beside it, as a
    // player does first.
    kavo::CrossPromoUI* promo = nullptr;
    for (engine::GameObject* root : engine_.GetScene().Roots())
        if (promo == nullptr)
            promo = root->GetComponentInChildren<kavo::CrossPromoUI>(true);
    engine::Button* button = scene_.menus.tryAgainButton;
    if (button == nullptr)
        return false;
    // Either the button is ready or the banner has opened over the menu. The result is ignored
    // because the wait for the button below decides.
    RunUntil([&] { return button->interactable() || (promo != nullptr && promo->IsOpen()); });
    if (promo != nullptr && promo->IsOpen()) {
        ui_.Layout();
        // On the 1080 by 1920 screen this is the point (540, 1728), meant to fall beside the
        // banner. The button is tapped only after the banner has closed, since until then the
        // touch would not reach it.
        ui_.Events().Tap({ui_.ScreenSize().x / 2, ui_.ScreenSize().y * 0.9f});
        if (!RunUntil([promo] { return !promo->IsOpen(); }))
            return false;
    }
    if (!RunUntil([button] { return button->interactable(); }))
        return false;
    Tap(*button);
    return RunUntil(
        [this] { return !scene_.menus.menuGameOver->gameObject().activeInHierarchy(); });
}

}  // namespace e2e
