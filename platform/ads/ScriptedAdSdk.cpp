#include "platform/ads/ScriptedAdSdk.h"

#include <algorithm>

#include "platform/ads/IAdSdkListener.h"

namespace kavo {

void ScriptedAdSdk::ShouldTrackNetworkState(bool track) {
    calls_.push_back(std::string("ShouldTrackNetworkState:") + (track ? "true" : "false"));
}

void ScriptedAdSdk::SetAdaptersDebug(bool debug) {
    calls_.push_back(std::string("SetAdaptersDebug:") + (debug ? "true" : "false"));
}

void ScriptedAdSdk::SetUserId(std::string_view userId) {
    userId_ = std::string(userId);
    calls_.push_back("SetUserId:" + userId_);
}

void ScriptedAdSdk::Init(std::string_view appKey, AdSdkUnit unit) {
    calls_.push_back("Init:" + std::string(appKey) + ":" +
                     (unit == AdSdkUnit::Interstitial ? "interstitial" : "rewardedvideo"));
    if (!initialized_) {
        initialized_ = true;
        Queue([](IAdSdkListener& l) { l.OnSdkInitializationCompleted(); });
    }
    if (unit == AdSdkUnit::RewardedVideo && fillRewardedVideos)
        Queue([this](IAdSdkListener& l) {
            videoAvailable_ = true;
            l.OnRewardedVideoAvailable(info);
        });
}

void ScriptedAdSdk::LoadInterstitial() {
    calls_.push_back("LoadInterstitial");
    if (interstitialLoadError || !fillInterstitials) {
        AdError error = interstitialLoadError.value_or(AdError{509, "No ads to show"});
        Queue([this, error](IAdSdkListener& l) {
            interstitialReady_ = false;
            l.OnInterstitialLoadFailed(error);
        });
        return;
    }
    Queue([this](IAdSdkListener& l) {
        interstitialReady_ = true;
        l.OnInterstitialReady(info);
    });
}

void ScriptedAdSdk::ShowInterstitial() {
    calls_.push_back("ShowInterstitial");
    if (interstitialShowError || !interstitialReady_) {
        AdError error = interstitialShowError.value_or(AdError{1036, "No ads to show"});
        Queue([this, error](IAdSdkListener& l) { l.OnInterstitialShowFailed(error, info); });
        return;
    }
    interstitialReady_ = false;
    Queue([this](IAdSdkListener& l) { l.OnInterstitialOpened(info); });
    Queue([this](IAdSdkListener& l) { l.OnInterstitialShowSucceeded(info); });
    Queue([this](IAdSdkListener& l) { l.OnInterstitialClosed(info); });
}

void ScriptedAdSdk::ShowRewardedVideo() {
    calls_.push_back("ShowRewardedVideo");
    if (videoShowError || !videoAvailable_) {
        AdError error = videoShowError.value_or(AdError{1022, "Show called while no ads"});
        Queue([this, error](IAdSdkListener& l) { l.OnRewardedVideoShowFailed(error, info); });
        return;
    }
    videoAvailable_ = false;
    AdRewardPlacement reward{"DefaultRewardedVideo", "Virtual Item", 1};
    Queue([this](IAdSdkListener& l) {
        l.OnRewardedVideoUnavailable();
        l.OnRewardedVideoOpened(info);
    });
    if (completeVideos)
        Queue([this, reward](IAdSdkListener& l) { l.OnRewardedVideoRewarded(reward, info); });
    Queue([this](IAdSdkListener& l) { l.OnRewardedVideoClosed(info); });
    if (fillRewardedVideos)
        Queue([this](IAdSdkListener& l) {
            videoAvailable_ = true;
            l.OnRewardedVideoAvailable(info);
        });
}

void ScriptedAdSdk::OnApplicationPause(bool paused) {
    calls_.push_back(std::string("OnApplicationPause:") + (paused ? "true" : "false"));
}

void ScriptedAdSdk::Deliver() {
    // Events queued while delivering wait for the next delivery, as a real SDK's would.
    std::deque<std::function<void(IAdSdkListener&)>> now;
    now.swap(queue_);
    for (auto& event : now)
        if (listener_ != nullptr)
            event(*listener_);
}

size_t ScriptedAdSdk::CallCount(std::string_view call) const {
    return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace kavo
