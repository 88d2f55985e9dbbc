/*
 * Plays an ad SDK without real ads: calls are logged, and their results are queued as functions
 * that run against the listener at the next delivery. An ad becomes ready inside such a function,
 * so a caller sees the old state until then.
 */
#include "platform/ads/ScriptedAdSdk.h"

#include <algorithm>

#include "platform/ads/IAdSdkListener.h"

namespace kavo {

void ScriptedAdSdk::ShouldTrackNetworkState(bool track) {
    _calls.push_back(std::string("ShouldTrackNetworkState:") + (track ? "true" : "false"));
}

void ScriptedAdSdk::SetAdaptersDebug(bool debug) {
    _calls.push_back(std::string("SetAdaptersDebug:") + (debug ? "true" : "false"));
}

void ScriptedAdSdk::SetUserId(std::string_view userId) {
    _userId = std::string(userId);
    _calls.push_back("SetUserId:" + _userId);
}

void ScriptedAdSdk::Init(std::string_view appKey, AdSdkUnit unit) {
    _calls.push_back("Init:" + std::string(appKey) + ":" +
                     (unit == AdSdkUnit::Interstitial ? "interstitial" : "rewardedvideo"));
    // The completion event belongs to the first Init call. Starting interstitials and then
    // rewarded videos queues one completion, followed by the availability event if videos are set
    // to fill.
    if (!_initialized) {
        _initialized = true;
        Queue([](IAdSdkListener& l) { l.OnSdkInitializationCompleted(); });
    }
    if (unit == AdSdkUnit::RewardedVideo && fillRewardedVideos)
        Queue([this](IAdSdkListener& l) {
            _videoAvailable = true;
            l.OnRewardedVideoAvailable(info);
        });
}

void ScriptedAdSdk::LoadInterstitial() {
    _calls.push_back("LoadInterstitial");
    // A scripted error wins over fillInterstitials; with filling turned off and no error set, the
    // default below is used.
    if (interstitialLoadError || !fillInterstitials) {
        AdError error = interstitialLoadError.value_or(AdError{509, "No ads to show"});
        Queue([this, error](IAdSdkListener& l) {
            _interstitialReady = false;
            l.OnInterstitialLoadFailed(error);
        });
        return;
    }
    Queue([this](IAdSdkListener& l) {
        _interstitialReady = true;
        l.OnInterstitialReady(info);
    });
}

void ScriptedAdSdk::ShowInterstitial() {
    _calls.push_back("ShowInterstitial");
    if (interstitialShowError || !_interstitialReady) {
        AdError error = interstitialShowError.value_or(AdError{1036, "No ads to show"});
        Queue([this, error](IAdSdkListener& l) { l.OnInterstitialShowFailed(error, info); });
        return;
    }
    // Used up at the call and not at delivery, so a second show right after this one fails.
    _interstitialReady = false;
    Queue([this](IAdSdkListener& l) { l.OnInterstitialOpened(info); });
    Queue([this](IAdSdkListener& l) { l.OnInterstitialShowSucceeded(info); });
    Queue([this](IAdSdkListener& l) { l.OnInterstitialClosed(info); });
}

void ScriptedAdSdk::ShowRewardedVideo() {
    _calls.push_back("ShowRewardedVideo");
    if (videoShowError || !_videoAvailable) {
        AdError error = videoShowError.value_or(AdError{1022, "Show called while no ads"});
        Queue([this, error](IAdSdkListener& l) { l.OnRewardedVideoShowFailed(error, info); });
        return;
    }
    _videoAvailable = false;
    AdRewardPlacement reward{"DefaultRewardedVideo", "Virtual Item", 1};
    Queue([this](IAdSdkListener& l) {
        l.OnRewardedVideoUnavailable();
        l.OnRewardedVideoOpened(info);
    });
    // With completeVideos off, the closing reaches the listener with no reward before it.
    if (completeVideos)
        Queue([this, reward](IAdSdkListener& l) { l.OnRewardedVideoRewarded(reward, info); });
    Queue([this](IAdSdkListener& l) { l.OnRewardedVideoClosed(info); });
    if (fillRewardedVideos)
        Queue([this](IAdSdkListener& l) {
            _videoAvailable = true;
            l.OnRewardedVideoAvailable(info);
        });
}

void ScriptedAdSdk::OnApplicationPause(bool paused) {
    _calls.push_back(std::string("OnApplicationPause:") + (paused ? "true" : "false"));
}

void ScriptedAdSdk::Deliver() {
    // Events queued while delivering wait for the next delivery, as a real SDK's would.
    std::deque<std::function<void(IAdSdkListener&)>> now;
    // Emptying the queue first also keeps the loop valid, because handlers can add to _queue: a
    // closed interstitial makes the mediator ask for the next load.
    now.swap(_queue);
    // The listener is checked for each event, as a handler may unset it. An event without a
    // listener is dropped together with the state change inside it.
    for (auto& event : now)
        if (_listener != nullptr)
            event(*_listener);
}

// Matches whole log entries: "LoadInterstitial" is found, but "SetUserId" is not, because its
// entry carries the ID, as in "SetUserId:1".
size_t ScriptedAdSdk::CallCount(std::string_view call) const {
    return static_cast<size_t>(std::count(_calls.begin(), _calls.end(), call));
}

}  // namespace kavo
