#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Routine.h"
#include "platform/ads/AdMediator.h"

namespace kavo {

class AnalyticEvents;
class IAdFacade;
class IAdSdk;
class IronSourceListener;
class NetworkStatus;

// The mediator over the ad-mediation SDK. It keeps an interstitial loaded: the first as soon
// as the SDK is ready, the next after each one closes, and after a failed load it retries
// after 4, 8, 12, 16 and 20 s of game time (one retry routine at a time), then waits for the
// next preparation. A show asked for while no interstitial is ready fails at once with the
// reason "fe_told_not_ready".
//
// The SDK, the facade, the listener, the network status and the analytics must outlive it
// (the status and the analytics may be null). Main thread only.
class IronSourceMediation : public AdMediator {
  public:
    IronSourceMediation(IAdSdk& sdk, IAdFacade& facade, IronSourceListener& listener,
                        const NetworkStatus* networkStatus, AnalyticEvents* analytics);

    void Initialize(std::string_view userID, AdMediationManager* manager) override;
    void ShowRewardedVideo() override;
    void OnRewardVideoClosed() override;
    void OnRewardVideoSuccess() override;
    void OnRewardVideoFailedOrSkipped() override;
    void PrepareInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialReady() override;
    void OnInterstitialAdClosed() override;

    // Asks the SDK for an interstitial unless the connectivity status reports no connection.
    void LoadInterstitial();
    bool IsRewardVideoAvailable();
    void OnRewardVideoAvailabilityChanged(bool available) { _isVideoReady = available; }
    void OnInterstitialAdReady();
    void OnInterstitialAdLoadFailed();
    void OnInterstitialAdShowSuccess();
    void OnInterstitialAdFailedToShow(std::string_view reason);
    void StartRetryLoadInterstitial();
    void CheckAndStopRetryLoadInterstitial();

    bool IsInitialized() const { return _initialized; }
    int32_t InterstitialReadyCheckCount() const { return _interstitialReadyCheckCount; }

  private:
    engine::Routine RetryLoadInterstitial();
    void RecordAdEvent(std::string_view action, std::string_view adType,
                       std::string_view error = {});

    IAdSdk* _sdk;
    IAdFacade* _facade;
    IronSourceListener* _listener;
    const NetworkStatus* _networkStatus;
    AnalyticEvents* _analytics;
    bool _initialized = false;
    int32_t _interstitialReadyCheckCount = 0;
    int32_t _maxInterstitialReadyCheckCount = 5;
    float _interstitialLoadTimeInterval = 4.0f;
    engine::RoutineHandle _retryLoadingInterstitialCoroutine;
};

}  // namespace kavo
