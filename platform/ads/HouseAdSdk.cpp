/*
 * Simulates an ad-mediation SDK with full-screen ads taken in turn from a list. Calls change the
 * state and queue events; Update advances the load timers, carries out a requested close, ticks
 * the ad on screen and then delivers the queue to the listener. An ad on screen blocks any other
 * show. Rewarded videos reload by themselves once Init has started them, while each interstitial
 * needs its own LoadInterstitial call.
 */
#include "platform/ads/HouseAdSdk.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ads/IAdSdkListener.h"

namespace kavo {

namespace {

using engine::RectTransform;
using engine::Vector2;

// No-fill, internal-error and show-while-not-ready codes, as a mediation SDK reports them.
constexpr int32_t kNoFill = 509;
constexpr int32_t kInternalError = 510;
constexpr int32_t kNotReady = 1036;

// The ad's own words follow the player's language; where no term tables are loaded the
// English text stands in.
void ShowTerm(engine::Text& label, const char* term, const char* english,
              std::vector<std::string> args) {
    label.SetText(english);
    label.SetTerm(term);
    label.SetArguments(std::move(args));
}

}  // namespace

HouseAdSdk::HouseAdSdk(engine::UIRoot& ui, HouseAdSettings settings, uint64_t seed,
                       std::vector<HouseAd> ads)
    : _ui(&ui), _settings(settings), _random(seed), _ads(std::move(ads)) {
    // The list must not be empty, because Open and NextAd take the turn modulo its size; SetAds
    // keeps the same rule.
    if (_ads.empty())
        _ads = DefaultAds();
}

std::vector<HouseAdSdk::HouseAd> HouseAdSdk::DefaultAds() {
    return {
        {"NUMBRAWL", "Quick sums against the clock. How far can you go?", {0.13f, 0.20f, 0.45f}},
        {"NUMBRAWL DAILY",
         "One new set of sums every day. Keep your streak!",
         {0.40f, 0.16f, 0.36f}},
        {"NUMBRAWL DUEL", "Race a friend to the answer.", {0.10f, 0.36f, 0.30f}},
    };
}

void HouseAdSdk::SetAds(std::vector<HouseAd> ads) {
    if (ads.empty())
        ads = DefaultAds();
    // New icons for the same games keep the turn; other games start again from the first.
    const bool sameGames =
        std::equal(ads.begin(), ads.end(), _ads.begin(), _ads.end(),
                   [](const HouseAd& a, const HouseAd& b) { return a.title == b.title; });
    _ads = std::move(ads);
    // Titles are compared in order, so a reordered or longer list counts as other games and
    // restarts the turn.
    if (!sameGames)
        _nextAd = 0;
}

AdInfo HouseAdSdk::Info() const {
    return AdInfo{"house", "house-1"};
}

// Rates at or beyond the ends decide without drawing a number, so with the default settings loads
// fill, shows do not fail, and the random sequence is left untouched.
bool HouseAdSdk::Roll(double rate) {
    if (rate >= 1.0)
        return true;
    if (rate <= 0.0)
        return false;
    return _random.Value() < rate;
}

void HouseAdSdk::Init(std::string_view /*appKey*/, AdSdkUnit unit) {
    // Completion is announced once, whichever unit comes first; a later call for rewarded videos
    // still starts their load.
    if (!_initialized) {
        _initialized = true;
        Queue([](IAdSdkListener& l) { l.OnSdkInitializationCompleted(); });
    }
    if (unit == AdSdkUnit::RewardedVideo)
        StartVideoLoad();
}

void HouseAdSdk::LoadInterstitial() {
    // A load in flight or an ad waiting is not loaded twice.
    if (_interstitialLoadLeft || _interstitialReady)
        return;
    _interstitialLoadLeft = _settings.loadSeconds;
}

// Runs one video load at a time and none while a video waits, so Init, a failed show and Close can
// call it without checking first.
void HouseAdSdk::StartVideoLoad() {
    if (!_videoLoadLeft && !_videoAvailable)
        _videoLoadLeft = _settings.loadSeconds;
}

void HouseAdSdk::ShowInterstitial() {
    if (!_interstitialReady || Showing()) {
        Queue([this](IAdSdkListener& l) {
            l.OnInterstitialShowFailed({kNotReady, "no interstitial is loaded"}, Info());
        });
        return;
    }
    // The ad is used up before the roll, so a failed show also needs a fresh LoadInterstitial.
    _interstitialReady = false;
    if (Roll(_settings.failureRate)) {
        Queue([this](IAdSdkListener& l) {
            l.OnInterstitialShowFailed({kInternalError, "the house ad could not be shown"}, Info());
        });
        return;
    }
    Open(Shown::Interstitial);
    Queue([this](IAdSdkListener& l) {
        l.OnInterstitialOpened(Info());
        l.OnInterstitialShowSucceeded(Info());
    });
}

void HouseAdSdk::ShowRewardedVideo() {
    if (!_videoAvailable || Showing()) {
        Queue([this](IAdSdkListener& l) {
            l.OnRewardedVideoShowFailed({kNotReady, "no rewarded video is loaded"}, Info());
        });
        return;
    }
    _videoAvailable = false;
    // Queued before the outcome, so the listener hears that the video is used up before it hears
    // of the show.
    Queue([](IAdSdkListener& l) { l.OnRewardedVideoUnavailable(); });
    if (Roll(_settings.failureRate)) {
        Queue([this](IAdSdkListener& l) {
            l.OnRewardedVideoShowFailed({kInternalError, "the house ad could not be shown"},
                                        Info());
        });
        // A failed show never reaches Close, which restarts the load after a video that did open,
        // so the reload starts here.
        StartVideoLoad();
        return;
    }
    Open(Shown::RewardedVideo);
    Queue([this](IAdSdkListener& l) { l.OnRewardedVideoOpened(Info()); });
}

// No ad may be on screen, which both show methods check, as the overlay pointers are overwritten
// here without destroying an old overlay. The turn keeps counting up: with three ads, turn 4 shows
// the ad at index 1 and leaves the turn at 5.
void HouseAdSdk::Open(Shown kind) {
    engine::Scene& scene = this->scene();
    // A copy: the list may be replaced while the ad is on screen.
    const HouseAd ad = _ads[_nextAd++ % _ads.size()];
    _showing = kind;
    _closeRequested = false;
    _shownSeconds = 0.0;
    _rewarded = false;

    auto& root = RectTransform::Create(scene, "HouseAd", nullptr);
    _overlay = &root.gameObject();
    _overlayCanvas = &_overlay->AddComponent<engine::Canvas>(*_ui);
    _overlayCanvas->SetSortingOrder(kTopSortingOrder);
    _overlay->AddComponent<engine::GraphicRaycaster>();

    // The backdrop catches every touch, so nothing under the ad reacts.
    auto& backdrop = RectTransform::Create(scene, "Backdrop", &root);
    backdrop.Stretch();
    auto& image = backdrop.gameObject().AddComponent<engine::Image>();
    image.SetGradient(ad.background, engine::Color(ad.background.r * 0.5f, ad.background.g * 0.5f,
                                                   ad.background.b * 0.5f));
    image.SetRaycastTarget(true);

    // An ad is a poster of our own: its lines sit where the poster puts them.
    const engine::Theme theme;
    engine::UIBuilder kit(scene, theme);
    auto line = [&](const std::string& name, const std::string& text, float size,
                    Vector2 position) -> engine::Text& {
        auto& rt = kit.Centre(name, root, {1000, size * 2.2f}, position);
        auto& label = kit.TextOn(rt, text, size, engine::FontFace::Regular, engine::Color::White());
        label.SetWrap(true);
        return label;
    };
    ShowTerm(line("Sponsored", "", 36, {0, 860}), "ad_label", "AD", {});
    _icon = nullptr;
    if (ad.icon != nullptr) {
        _icon = &kit.PictureOn(kit.Centre("Icon", root, {360, 360}, {0, 560}), ad.icon,
                               engine::Color::White());
    }
    line("Title", ad.title, 110, {0, 260});
    line("Tagline", ad.tagline, 48, {0, 60});
    _countdown = &line("Countdown", "", 44, {0, -700});

    auto& closeRect = RectTransform::Create(scene, "Close", &root);
    closeRect.SetAnchors({1, 1}, {1, 1});
    closeRect.SetPivot({1, 1});
    closeRect.SetSizeDelta({140, 140});
    closeRect.SetAnchoredPosition({-40, -40});
    auto& closeImage = closeRect.gameObject().AddComponent<engine::Image>();
    closeImage.SetSprite(engine::ProceduralSprites::RoundedRect(70));
    closeImage.SetType(engine::Image::Type::Sliced);
    closeImage.SetColor(engine::Color(0, 0, 0, 0.6f));
    kit.TextOn(kit.Centre("X", closeRect, {1000, 64 * 2.2f}), "X", 64, engine::FontFace::Regular,
               engine::Color::White())
        .SetWrap(true);
    _closeButton = &closeRect.gameObject().AddComponent<engine::Button>();
    _closeButton->SetTargetGraphic(&closeImage);
    // The overlay is taken down at the next update, not inside the button's own event.
    _closeButton->onClick().Subscribe([this] { _closeRequested = true; });
    closeRect.gameObject().SetActive(false);
    // A tick of zero seconds writes the first countdown text at once: 5 for a rewarded video, 2
    // for an interstitial.
    Tick(0.0);
}

void HouseAdSdk::Close() {
    if (!Showing())
        return;
    Shown kind = _showing;
    engine::GameObject* overlay = _overlay;
    // The pointers are cleared before the destroy, so Showing() is already false and no accessor
    // returns a part of the overlay being destroyed.
    _overlay = nullptr;
    _overlayCanvas = nullptr;
    _closeButton = nullptr;
    _countdown = nullptr;
    _icon = nullptr;
    _showing = Shown::None;
    scene().Destroy(*overlay);
    if (kind == Shown::Interstitial) {
        Queue([this](IAdSdkListener& l) { l.OnInterstitialClosed(Info()); });
    } else {
        Queue([this](IAdSdkListener& l) { l.OnRewardedVideoClosed(Info()); });
        StartVideoLoad();
    }
}

void HouseAdSdk::Tick(double seconds) {
    if (!Showing())
        return;
    _shownSeconds += seconds;
    double closeAfter =
        _showing == Shown::Interstitial ? kInterstitialCloseAfterSeconds : kRewardAfterSeconds;
    double left = closeAfter - _shownSeconds;
    if (left > 0.0) {
        // Rounding up keeps the count from reading 0 while time remains: 3.8 s into a rewarded
        // video 1.2 s are left, which reads as 2.
        const std::string whole = std::to_string(static_cast<int>(std::ceil(left)));
        if (_showing == Shown::Interstitial)
            ShowTerm(*_countdown, "ad_close_in", "You can close this ad in {0}", {whole});
        else
            ShowTerm(*_countdown, "ad_reward_in", "Reward in {0}", {whole});
        return;
    }
    // Tick runs on until the ad closes, so the flag limits the reward to one per showing.
    if (_showing == Shown::RewardedVideo && !_rewarded) {
        _rewarded = true;
        Queue([this](IAdSdkListener& l) {
            l.OnRewardedVideoRewarded({"DefaultRewardedVideo", "Reward", 1}, Info());
        });
    }
    if (_showing == Shown::RewardedVideo)
        ShowTerm(*_countdown, "ad_reward_earned", "Reward earned!", {});
    else
        _countdown->SetText("");
    // The button appears only after the wait, so a rewarded video has queued its reward before the
    // player can close it.
    _closeButton->gameObject().SetActive(true);
}

void HouseAdSdk::Update() {
    double dt = Time().unscaledDeltaTime;
    if (_interstitialLoadLeft) {
        *_interstitialLoadLeft -= dt;
        if (*_interstitialLoadLeft <= 0.0) {
            // The timer is cleared whether or not the load fills, so after a miss LoadInterstitial
            // can start another.
            _interstitialLoadLeft.reset();
            if (Roll(_settings.fillRate)) {
                _interstitialReady = true;
                Queue([this](IAdSdkListener& l) { l.OnInterstitialReady(Info()); });
            } else {
                Queue([](IAdSdkListener& l) {
                    l.OnInterstitialLoadFailed({kNoFill, "no house ad to show"});
                });
            }
        }
    }
    if (_videoLoadLeft) {
        *_videoLoadLeft -= dt;
        if (*_videoLoadLeft <= 0.0) {
            _videoLoadLeft.reset();
            if (Roll(_settings.fillRate)) {
                _videoAvailable = true;
                Queue([this](IAdSdkListener& l) { l.OnRewardedVideoAvailable(Info()); });
            } else {
                // Without a fill the video is tried again later, at most every 5 s.
                Queue([](IAdSdkListener& l) { l.OnRewardedVideoUnavailable(); });
                // A configured load time of 1 s is raised to 5 for the retry, while 8 s stays 8.
                _videoLoadLeft = std::max(_settings.loadSeconds, 5.0);
            }
        }
    }
    // The close comes before Tick, which then finds nothing showing, and before the delivery
    // below, so the closing event goes out in this same update.
    if (_closeRequested) {
        _closeRequested = false;
        Close();
    }
    Tick(dt);
    std::deque<std::function<void(IAdSdkListener&)>> now;
    // Handlers may queue more events, for example by showing another ad. Swapping the queue out
    // keeps the walk below valid, and the new events wait for the next Update.
    now.swap(_queue);
    // The listener is read anew for each event, so unsetting it in a handler stops the rest;
    // events without a listener are dropped.
    for (auto& event : now)
        if (_listener != nullptr)
            event(*_listener);
}

// The overlay was created without a parent, so it has to be destroyed here separately; no closing
// event is queued.
void HouseAdSdk::OnDestroy() {
    if (_overlay != nullptr)
        scene().Destroy(*_overlay);
    _overlay = nullptr;
}

}  // namespace kavo
