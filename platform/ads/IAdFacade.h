#pragma once

#include <optional>
#include <string>

#include "platform/core/AdPlacementType.h"
#include "platform/core/AdUnit.h"
#include "platform/core/AdUnitChoice.h"

namespace kavo {

// What the ad managers ask of the platform facade: the configuration of the placements, the
// SDK set-up, who the user is, and where the outcomes go.
class IAdFacade {
  public:
    virtual ~IAdFacade() = default;

    virtual AdUnitChoice AdUnitChoiceForPlacement(AdPlacementType placement) const = 0;
    virtual bool UsesInterstitials() const = 0;
    virtual bool UsesRewardedVideos() const = 0;
    // The ad-mediation SDK's app key.
    virtual std::string AdAppKey() const = 0;
    // The member's user ID (an account record with a user ID of 0 or more); none otherwise.
    virtual std::optional<int32_t> MemberUserID() const = 0;
    // The device's unique identifier.
    virtual std::string DeviceUniqueID() const = 0;

    // Start-up step 3 ended.
    virtual void CheckSDKAndDataInitComplete() = 0;
    virtual void OnAdClosed(AdUnit adUnit) = 0;
    virtual void OnAdRewardSuccess(AdUnit adUnit) = 0;
    virtual void OnAdFailedToPlay(AdUnit adUnit) = 0;
};

}  // namespace kavo
