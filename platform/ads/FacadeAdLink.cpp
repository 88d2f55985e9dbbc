/*
 * Answers the ad managers' questions and passes their outcomes on by forwarding to the platform
 * facade, except that the member ID comes from the account record and the device ID from a
 * supplied function.
 */
#include "platform/ads/FacadeAdLink.h"

#include "platform/account/UserAccountData.h"
#include "platform/facade/KAVOPlatformManager.h"

namespace kavo {

FacadeAdLink::FacadeAdLink(KAVOPlatformManager& facade, const UserAccountData* userData,
                           std::function<std::string()> uniqueID)
    : _facade(&facade), _userData(userData), _uniqueID(std::move(uniqueID)) {}

AdUnitChoice FacadeAdLink::AdUnitChoiceForPlacement(AdPlacementType placement) const {
    return _facade->AdUnitChoiceForPlacement(placement);
}
bool FacadeAdLink::UsesInterstitials() const {
    return _facade->UsesInterstitials;
}
bool FacadeAdLink::UsesRewardedVideos() const {
    return _facade->UsesRewardedVideos;
}
// The facade's Android key is returned on every platform, as nothing here chooses between
// platforms.
std::string FacadeAdLink::AdAppKey() const {
    return _facade->IronSourceAndroidAdKey();
}

std::optional<int32_t> FacadeAdLink::MemberUserID() const {
    // A guest has no account record, whatever the stored ID reads.
    if (_userData == nullptr || !_userData->UserIsInSystem() || !_userData->AccountIsValid())
        return std::nullopt;
    return _userData->UserID();
}

// Without a function the ID is empty, since calling an empty std::function would throw.
std::string FacadeAdLink::DeviceUniqueID() const {
    return _uniqueID ? _uniqueID() : "";
}
void FacadeAdLink::CheckSDKAndDataInitComplete() {
    _facade->CheckSDKAndDataInitComplete();
}
void FacadeAdLink::OnAdClosed(AdUnit adUnit) {
    _facade->OnAdClosed(adUnit);
}
void FacadeAdLink::OnAdRewardSuccess(AdUnit adUnit) {
    _facade->OnAdRewardSuccess(adUnit);
}
void FacadeAdLink::OnAdFailedToPlay(AdUnit adUnit) {
    _facade->OnAdFailedToPlay(adUnit);
}

}  // namespace kavo
