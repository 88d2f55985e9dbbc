#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace kavo {

class AdMediationManager;

// The base of an ad mediator: one source of interstitials and rewarded videos that the
// mediation manager lists. The base shows nothing and reports the two readiness flags; its
// outcome handlers pass the events on to the manager (nothing happens without one).
class AdMediator : public engine::Component {
  public:
    // Stores the manager, which must outlive the mediator.
    virtual void Initialize(std::string_view userID, AdMediationManager* manager);
    virtual void ShowRewardedVideo() {}
    virtual bool IsRewardVideoReady() { return _isVideoReady; }
    virtual void OnRewardVideoClosed();
    virtual void OnRewardVideoSuccess();
    virtual void OnRewardVideoFailedOrSkipped();
    virtual void PrepareInterstitial() {}
    virtual void ShowInterstitial() {}
    virtual bool IsInterstitialReady() { return _isInterstitialReady; }
    virtual void OnInterstitialAdClosed();

  protected:
    AdMediationManager* _mediationManager = nullptr;
    bool _isInterstitialReady = false;
    bool _isVideoReady = false;
};

}  // namespace kavo
