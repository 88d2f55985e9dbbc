#pragma once

#include "platform/core/AdPlacementType.h"
#include "platform/core/AdUnit.h"

namespace kavo {

// What the platform facade asks of the ad manager, which plays the ad unit of each
// placement. Outcomes come back through the facade's OnAdClosed, OnAdRewardSuccess and
// OnAdFailedToPlay.
class IAdManager {
  public:
    virtual ~IAdManager() = default;

    // A start-up step: initialises the mediation, then calls the facade's
    // CheckSDKAndDataInitComplete.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsAdReady(AdPlacementType placement) = 0;
    // Loads an ad for the placement ahead of showing it.
    virtual void PrepareToShowAd(AdPlacementType placement) = 0;
    virtual void PlayAd(AdPlacementType placement) = 0;
    // Moves a placement that alternates its units on to the other unit.
    virtual void UpdateNextAdUnit(AdPlacementType placement) = 0;
    // The unit the placement shows next.
    virtual AdUnit GetCurrentAdUnitForPlacementType(AdPlacementType placement) const = 0;
};

}  // namespace kavo
