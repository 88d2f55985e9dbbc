#pragma once

#include "engine/core/Component.h"
#include "platform/ads/IAdSdkListener.h"

namespace kavo {

class AnalyticEvents;
class IAdFacade;
class IAdSdk;
class IronSourceMediation;

// Sets the ad-mediation SDK up for the mediator and turns the SDK's events into the
// mediator's state and outcomes, recording each as an ad event. It receives the SDK's events
// while enabled, and passes the app's pause state on to the SDK.
//
// The SDK, the facade and the analytics must outlive it (the analytics may be null); the
// mediator, once given, too. Main thread only.
class IronSourceListener : public engine::Component, public IAdSdkListener {
  public:
    IronSourceListener(IAdSdk& sdk, IAdFacade& facade, AnalyticEvents* analytics);

    void Initialize(IronSourceMediation& mediator);

    void OnSdkInitializationCompleted() override;
    void OnRewardedVideoAvailable(const AdInfo& info) override;
    void OnRewardedVideoUnavailable() override;
    void OnRewardedVideoOpened(const AdInfo& info) override;
    void OnRewardedVideoClosed(const AdInfo& info) override;
    void OnRewardedVideoRewarded(const AdRewardPlacement& placement, const AdInfo& info) override;
    void OnRewardedVideoShowFailed(const AdError& error, const AdInfo& info) override;
    void OnRewardedVideoClicked(const AdRewardPlacement& placement, const AdInfo& info) override;
    void OnInterstitialReady(const AdInfo& info) override;
    void OnInterstitialLoadFailed(const AdError& error) override;
    void OnInterstitialOpened(const AdInfo& info) override;
    void OnInterstitialClicked(const AdInfo& info) override;
    void OnInterstitialShowFailed(const AdError& error, const AdInfo& info) override;
    void OnInterstitialClosed(const AdInfo& info) override;
    void OnInterstitialShowSucceeded(const AdInfo& info) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

  private:
    void RecordAdEvent(std::string_view action, std::string_view adType, std::string_view sdkName,
                       std::string_view error);

    IAdSdk* _sdk;
    IAdFacade* _facade;
    AnalyticEvents* _analytics;
    IronSourceMediation* _mediator = nullptr;
};

}  // namespace kavo
