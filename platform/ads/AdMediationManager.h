#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace kavo {

class AdMediator;
class IAdFacade;

// Holds the ordered mediators of each ad unit. Interstitials fall through the list: a show
// failure moves on to the next mediator at once; after the last one the index returns to the
// first and the facade hears of one failure. Rewarded videos always use the first mediator.
//
// The facade and every listed mediator must outlive the manager (a list entry may be null:
// it is skipped). Main thread only.
class AdMediationManager : public engine::Component {
  public:
    explicit AdMediationManager(IAdFacade& facade) : _facade(&facade) {}

    void SetInterstitialMediators(std::vector<AdMediator*> mediators) {
        _interstitialMediators = std::move(mediators);
    }
    void SetRewardedVideoMediators(std::vector<AdMediator*> mediators) {
        _rewardedVideoMediators = std::move(mediators);
    }

    // Once: initialises every interstitial mediator with the user's ID.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    bool IsInterstitialReady();
    bool IsRewardVideoReady();
    void PrepareAnInterstitial();
    void ShowInterstitial();
    void ShowRewardedVideo();

    // Outcomes from the mediators.
    void OnInterstitialAdClosed();
    void OnInterstitialFailedToShow();
    void OnRewardVideoClosed();
    void OnRewardVideoSuccess();
    void OnRewardVideoFailedOrSkipped();

    int32_t InterstitialIndex() const { return _interstitialIndex; }

  private:
    IAdFacade* _facade;
    bool _initialized = false;
    std::vector<AdMediator*> _interstitialMediators;
    std::vector<AdMediator*> _rewardedVideoMediators;
    int32_t _interstitialIndex = 0;
    int32_t _rewardedVideoIndex = 0;
};

}  // namespace kavo
