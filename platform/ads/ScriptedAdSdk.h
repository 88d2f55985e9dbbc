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

    void SetListener(IAdSdkListener* listener) override { listener_ = listener; }
    void ShouldTrackNetworkState(bool track) override;
    void SetAdaptersDebug(bool debug) override;
    void SetUserId(std::string_view userId) override;
    void Init(std::string_view appKey, AdSdkUnit unit) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return interstitialReady_; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override { return videoAvailable_; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;

    // Raises every event queued so far (Update does this once a frame).
    void Deliver();
    // Makes an interstitial ready or not without an event, as a stale SDK state would.
    void ForceInterstitialReady(bool ready) { interstitialReady_ = ready; }

    const std::vector<std::string>& Calls() const { return calls_; }
    size_t CallCount(std::string_view call) const;
    std::string UserId() const { return userId_; }

  protected:
    void Update() override { Deliver(); }

  private:
    void Queue(std::function<void(IAdSdkListener&)> event) { queue_.push_back(std::move(event)); }

    IAdSdkListener* listener_ = nullptr;
    std::deque<std::function<void(IAdSdkListener&)>> queue_;
    std::vector<std::string> calls_;
    std::string userId_;
    bool initialized_ = false;
    bool interstitialReady_ = false;
    bool videoAvailable_ = false;
};

}  // namespace kavo
