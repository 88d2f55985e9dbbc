#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/ui/Sprite.h"
#include "platform/ads/HouseAdSettings.h"
#include "platform/ads/IAdSdk.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class UIRoot;
}  // namespace engine

namespace kavo {

// The desktop's ad SDK: full-screen ads for our own games, drawn over everything in a canvas
// above every other. An interstitial can be closed after 2 s; a rewarded video counts down
// 5 s, rewards, and can then be closed. Loads take the configured time and fill at the
// configured rate; shows fail at the configured rate. Times run on unscaled time, so an ad
// plays over a paused game. Events are raised from Update, never inside the call.
//
// The UI root must outlive the SDK. Main thread only.
class HouseAdSdk final : public engine::Component, public IAdSdk {
  public:
    struct HouseAd {
        std::string title;
        std::string tagline;
        engine::Color background;
        engine::SpritePtr icon = nullptr;  // the game's icon above its title; none: the title alone
    };

    static constexpr int kTopSortingOrder = 32000;
    static constexpr double kInterstitialCloseAfterSeconds = 2.0;
    static constexpr double kRewardAfterSeconds = 5.0;

    HouseAdSdk(engine::UIRoot& ui, HouseAdSettings settings, uint64_t seed,
               std::vector<HouseAd> ads = DefaultAds());

    static std::vector<HouseAd> DefaultAds();

    // From now on the ads show these games (the maker's other games, with their icons), in
    // turn; an empty list goes back to the default ads. An ad on screen keeps its game, and
    // the same games with new icons keep their turn.
    void SetAds(std::vector<HouseAd> ads);
    // The game the next ad shows.
    const HouseAd& NextAd() const { return _ads[_nextAd % _ads.size()]; }
    // The icon of the ad on screen, when it shows one.
    engine::Image* IconImage() const { return _icon; }

    void SetListener(IAdSdkListener* listener) override { _listener = listener; }
    void ShouldTrackNetworkState(bool) override {}
    void SetAdaptersDebug(bool) override {}
    void SetUserId(std::string_view) override {}
    void Init(std::string_view appKey, AdSdkUnit unit) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return _interstitialReady; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override { return _videoAvailable; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool) override {}

    // The ad on screen, if any: its canvas, its close button (shown once it may be pressed)
    // and its countdown line.
    bool Showing() const { return _overlay != nullptr; }
    engine::Canvas* OverlayCanvas() const { return _overlayCanvas; }
    engine::Button* CloseButton() const { return _closeButton; }
    engine::Text* CountdownText() const { return _countdown; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    enum class Shown { None, Interstitial, RewardedVideo };

    void Queue(std::function<void(IAdSdkListener&)> event) { _queue.push_back(std::move(event)); }
    void StartVideoLoad();
    bool Roll(double rate);
    void Open(Shown kind);
    void Close();
    void Tick(double seconds);
    AdInfo Info() const;

    engine::UIRoot* _ui;
    HouseAdSettings _settings;
    engine::Random _random;
    std::vector<HouseAd> _ads;
    size_t _nextAd = 0;
    IAdSdkListener* _listener = nullptr;
    std::deque<std::function<void(IAdSdkListener&)>> _queue;

    bool _initialized = false;
    bool _interstitialReady = false;
    bool _videoAvailable = false;
    std::optional<double> _interstitialLoadLeft;
    std::optional<double> _videoLoadLeft;

    Shown _showing = Shown::None;
    double _shownSeconds = 0.0;
    bool _rewarded = false;
    bool _closeRequested = false;
    engine::GameObject* _overlay = nullptr;
    engine::Canvas* _overlayCanvas = nullptr;
    engine::Button* _closeButton = nullptr;
    engine::Text* _countdown = nullptr;
    engine::Image* _icon = nullptr;
};

}  // namespace kavo
