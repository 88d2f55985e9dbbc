#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "platform/ads/IAdSdk.h"

namespace kavo {

// An ad SDK that follows a script, for tests: loads fill or fail as set, shows succeed or
// fail as set, and every outcome is raised at the next frame's update, in order, as the real
// SDK raises its events after the call. Every call is logged by name.
class ScriptedAdSdk final : public engine::Component, public IAdSdk {
  public:
    // --- The script ---
    bool fillInterstitials = true;
    // Set: each interstitial load fails with this error.
    std::optional<AdError> interstitialLoadError;
    // Set: each interstitial show fails with this error.
    std::optional<AdError> interstitialShowError;
    bool fillRewardedVideos = true;
    std::optional<AdError> videoShowError;
    // False: rewarded videos are closed before the reward.
    bool completeVideos = true;
    AdInfo info{"scripted", "scripted-1"};

    void SetListener(IAdSdkListener* listener) override { _listener = listener; }
    void ShouldTrackNetworkState(bool track) override;
    void SetAdaptersDebug(bool debug) override;
    void SetUserId(std::string_view userId) override;
    void Init(std::string_view appKey, AdSdkUnit unit) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return _interstitialReady; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override { return _videoAvailable; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;

    // Raises every event queued so far (Update does this once a frame).
    void Deliver();
    // Makes an interstitial ready or not without an event, as a stale SDK state would.
    void ForceInterstitialReady(bool ready) { _interstitialReady = ready; }

    const std::vector<std::string>& Calls() const { return _calls; }
    size_t CallCount(std::string_view call) const;
    std::string UserId() const { return _userId; }

  protected:
    void Update() override { Deliver(); }

  private:
    void Queue(std::function<void(IAdSdkListener&)> event) { _queue.push_back(std::move(event)); }

    IAdSdkListener* _listener = nullptr;
    std::deque<std::function<void(IAdSdkListener&)>> _queue;
    std::vector<std::string> _calls;
    std::string _userId;
    bool _initialized = false;
    bool _interstitialReady = false;
    bool _videoAvailable = false;
};

}  // namespace kavo
