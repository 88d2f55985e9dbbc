#include "platform/ads/FacadeAdLink.h"

#include "platform/account/UserAccountData.h"
#include "platform/facade/KAVOPlatformManager.h"

namespace kavo {

FacadeAdLink::FacadeAdLink(KAVOPlatformManager& facade, const UserAccountData* userData,
                           std::function<std::string()> uniqueID)
    : facade_(&facade), userData_(userData), uniqueID_(std::move(uniqueID)) {}

AdUnitChoice FacadeAdLink::AdUnitChoiceForPlacement(AdPlacementType placement) const {
    return facade_->AdUnitChoiceForPlacement(placement);
}
bool FacadeAdLink::UsesInterstitials() const {
    return facade_->UsesInterstitials;
}
bool FacadeAdLink::UsesRewardedVideos() const {
    return facade_->UsesRewardedVideos;
}
std::string FacadeAdLink::AdAppKey() const {
    return facade_->IronSourceAndroidAdKey();
}

std::optional<int32_t> FacadeAdLink::MemberUserID() const {
    // A guest has no account record, whatever the stored ID reads.
    if (userData_ == nullptr || !userData_->UserIsInSystem() || !userData_->AccountIsValid())
        return std::nullopt;
    return userData_->UserID();
}

std::string FacadeAdLink::DeviceUniqueID() const {
    return uniqueID_ ? uniqueID_() : "";
}
void FacadeAdLink::CheckSDKAndDataInitComplete() {
    facade_->CheckSDKAndDataInitComplete();
}
void FacadeAdLink::OnAdClosed(AdUnit adUnit) {
    facade_->OnAdClosed(adUnit);
}
void FacadeAdLink::OnAdRewardSuccess(AdUnit adUnit) {
    facade_->OnAdRewardSuccess(adUnit);
}
void FacadeAdLink::OnAdFailedToPlay(AdUnit adUnit) {
    facade_->OnAdFailedToPlay(adUnit);
}

}  // namespace kavo
