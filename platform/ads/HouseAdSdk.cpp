#include "platform/ads/HouseAdSdk.h"

#include <algorithm>
#include <cmath>
#include <string>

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

}  // namespace

HouseAdSdk::HouseAdSdk(engine::UIRoot& ui, HouseAdSettings settings, uint64_t seed,
                       std::vector<HouseAd> ads)
    : ui_(&ui), settings_(settings), random_(seed), ads_(std::move(ads)) {
    if (ads_.empty())
        ads_ = DefaultAds();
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

AdInfo HouseAdSdk::Info() const {
    return AdInfo{"house", "house-1"};
}

bool HouseAdSdk::Roll(double rate) {
    if (rate >= 1.0)
        return true;
    if (rate <= 0.0)
        return false;
    return random_.Value() < rate;
}

void HouseAdSdk::Init(std::string_view /*appKey*/, AdSdkUnit unit) {
    if (!initialized_) {
        initialized_ = true;
        Queue([](IAdSdkListener& l) { l.OnSdkInitializationCompleted(); });
    }
    if (unit == AdSdkUnit::RewardedVideo)
        StartVideoLoad();
}

void HouseAdSdk::LoadInterstitial() {
    // A load in flight or an ad waiting is not loaded twice.
    if (interstitialLoadLeft_ || interstitialReady_)
        return;
    interstitialLoadLeft_ = settings_.loadSeconds;
}

void HouseAdSdk::StartVideoLoad() {
    if (!videoLoadLeft_ && !videoAvailable_)
        videoLoadLeft_ = settings_.loadSeconds;
}

void HouseAdSdk::ShowInterstitial() {
    if (!interstitialReady_ || Showing()) {
        Queue([this](IAdSdkListener& l) {
            l.OnInterstitialShowFailed({kNotReady, "no interstitial is loaded"}, Info());
        });
        return;
    }
    interstitialReady_ = false;
    if (Roll(settings_.failureRate)) {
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
    if (!videoAvailable_ || Showing()) {
        Queue([this](IAdSdkListener& l) {
            l.OnRewardedVideoShowFailed({kNotReady, "no rewarded video is loaded"}, Info());
        });
        return;
    }
    videoAvailable_ = false;
    Queue([](IAdSdkListener& l) { l.OnRewardedVideoUnavailable(); });
    if (Roll(settings_.failureRate)) {
        Queue([this](IAdSdkListener& l) {
            l.OnRewardedVideoShowFailed({kInternalError, "the house ad could not be shown"},
                                        Info());
        });
        StartVideoLoad();
        return;
    }
    Open(Shown::RewardedVideo);
    Queue([this](IAdSdkListener& l) { l.OnRewardedVideoOpened(Info()); });
}

void HouseAdSdk::Open(Shown kind) {
    engine::Scene& scene = this->scene();
    const HouseAd& ad = ads_[nextAd_++ % ads_.size()];
    showing_ = kind;
    closeRequested_ = false;
    shownSeconds_ = 0.0;
    rewarded_ = false;

    auto& root = RectTransform::Create(scene, "HouseAd", nullptr);
    overlay_ = &root.gameObject();
    overlayCanvas_ = &overlay_->AddComponent<engine::Canvas>(*ui_);
    overlayCanvas_->SetSortingOrder(kTopSortingOrder);
    overlay_->AddComponent<engine::GraphicRaycaster>();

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
    line("Sponsored", "AD", 36, {0, 860});
    line("Title", ad.title, 110, {0, 260});
    line("Tagline", ad.tagline, 48, {0, 60});
    countdown_ = &line("Countdown", "", 44, {0, -700});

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
    closeButton_ = &closeRect.gameObject().AddComponent<engine::Button>();
    closeButton_->SetTargetGraphic(&closeImage);
    // The overlay is taken down at the next update, not inside the button's own event.
    closeButton_->onClick().Subscribe([this] { closeRequested_ = true; });
    closeRect.gameObject().SetActive(false);
    Tick(0.0);
}

void HouseAdSdk::Close() {
    if (!Showing())
        return;
    Shown kind = showing_;
    engine::GameObject* overlay = overlay_;
    overlay_ = nullptr;
    overlayCanvas_ = nullptr;
    closeButton_ = nullptr;
    countdown_ = nullptr;
    showing_ = Shown::None;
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
    shownSeconds_ += seconds;
    double closeAfter =
        showing_ == Shown::Interstitial ? kInterstitialCloseAfterSeconds : kRewardAfterSeconds;
    double left = closeAfter - shownSeconds_;
    if (left > 0.0) {
        int whole = static_cast<int>(std::ceil(left));
        countdown_->SetText(showing_ == Shown::Interstitial
                                ? "You can close this ad in " + std::to_string(whole)
                                : "Reward in " + std::to_string(whole));
        return;
    }
    if (showing_ == Shown::RewardedVideo && !rewarded_) {
        rewarded_ = true;
        Queue([this](IAdSdkListener& l) {
            l.OnRewardedVideoRewarded({"DefaultRewardedVideo", "Reward", 1}, Info());
        });
    }
    countdown_->SetText(showing_ == Shown::RewardedVideo ? "Reward earned!" : "");
    closeButton_->gameObject().SetActive(true);
}

void HouseAdSdk::Update() {
    double dt = Time().unscaledDeltaTime;
    if (interstitialLoadLeft_) {
        *interstitialLoadLeft_ -= dt;
        if (*interstitialLoadLeft_ <= 0.0) {
            interstitialLoadLeft_.reset();
            if (Roll(settings_.fillRate)) {
                interstitialReady_ = true;
                Queue([this](IAdSdkListener& l) { l.OnInterstitialReady(Info()); });
            } else {
                Queue([](IAdSdkListener& l) {
                    l.OnInterstitialLoadFailed({kNoFill, "no house ad to show"});
                });
            }
        }
    }
    if (videoLoadLeft_) {
        *videoLoadLeft_ -= dt;
        if (*videoLoadLeft_ <= 0.0) {
            videoLoadLeft_.reset();
            if (Roll(settings_.fillRate)) {
                videoAvailable_ = true;
                Queue([this](IAdSdkListener& l) { l.OnRewardedVideoAvailable(Info()); });
            } else {
                // Without a fill the video is tried again later, at most every 5 s.
                Queue([](IAdSdkListener& l) { l.OnRewardedVideoUnavailable(); });
                videoLoadLeft_ = std::max(settings_.loadSeconds, 5.0);
            }
        }
    }
    if (closeRequested_) {
        closeRequested_ = false;
        Close();
    }
    Tick(dt);
    std::deque<std::function<void(IAdSdkListener&)>> now;
    now.swap(queue_);
    for (auto& event : now)
        if (listener_ != nullptr)
            event(*listener_);
}

void HouseAdSdk::OnDestroy() {
    if (overlay_ != nullptr)
        scene().Destroy(*overlay_);
    overlay_ = nullptr;
}

}  // namespace kavo
