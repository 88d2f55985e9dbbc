#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "platform/ads/IAdFacade.h"

namespace kavo {

class KAVOPlatformManager;
class UserAccountData;

// The ad managers' view of the platform facade, as a component beside them so it lives as
// long as they do. Holds pointers; the facade and the account record must outlive it (the
// record may be null: then nobody is a member).
class FacadeAdLink final : public engine::Component, public IAdFacade {
  public:
    FacadeAdLink(KAVOPlatformManager& facade, const UserAccountData* userData,
                 std::function<std::string()> uniqueID);

    AdUnitChoice AdUnitChoiceForPlacement(AdPlacementType placement) const override;
    bool UsesInterstitials() const override;
    bool UsesRewardedVideos() const override;
    std::string AdAppKey() const override;
    std::optional<int32_t> MemberUserID() const override;
    std::string DeviceUniqueID() const override;
    void CheckSDKAndDataInitComplete() override;
    void OnAdClosed(AdUnit adUnit) override;
    void OnAdRewardSuccess(AdUnit adUnit) override;
    void OnAdFailedToPlay(AdUnit adUnit) override;

  private:
    KAVOPlatformManager* _facade;
    const UserAccountData* _userData;
    std::function<std::string()> _uniqueID;
};

}  // namespace kavo
