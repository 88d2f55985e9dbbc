#pragma once

#include "engine/core/Component.h"
#include "platform/core/AdUnitChoice.h"
#include "platform/facade/IAdManager.h"

namespace kavo {

class AdMediationManager;
class IAdFacade;

// Answers whether a placement's ad is ready and plays the placement's unit. A placement that
// alternates its units shows the next unit of one turn shared by all such placements; the
// turn moves on after every ad started and again after every failure reported, so a failed
// ad leaves the next attempt on the same unit.
//
// The facade and the mediation manager must outlive it (the manager may be null: then no ad
// is ever ready). Main thread only.
class AdManager : public engine::Component, public IAdManager {
  public:
    AdManager(IAdFacade& facade, AdMediationManager* mediationManager);

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    bool IsAdReady(AdPlacementType placement) override;
    void PrepareToShowAd(AdPlacementType placement) override;
    void PlayAd(AdPlacementType placement) override;
    void UpdateNextAdUnit(AdPlacementType placement) override;
    AdUnit GetCurrentAdUnitForPlacementType(AdPlacementType placement) const override;
    AdUnitChoice GetAdUnitChoiceForPlacement(AdPlacementType placement) const;
    // The facade's outcome for a failed ad.
    void AdFailedToPlay(AdPlacementType placement) { UpdateNextAdUnit(placement); }

    AdUnit NextMutualAdUnit() const { return _nextMutualAdUnit; }

  private:
    IAdFacade* _facade;
    AdMediationManager* _mediationManager;
    bool _initialized = false;
    bool _intersitialsEnabled = true;
    bool _rewardVideosEnabled = false;
    AdUnit _nextMutualAdUnit = AdUnit::INTERSTITIAL;
};

}  // namespace kavo
