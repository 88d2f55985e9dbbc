/*
 * Passes ad requests to lists of mediators and their outcomes back to the facade. Initialize hands
 * this object to the interstitial mediators as the receiver of their reports. Showing uses the
 * mediator at the current index; a failed interstitial moves on to the next, and the facade hears
 * of the failure only when the list is used up.
 */
#include "platform/ads/AdMediationManager.h"

#include <string>

#include "platform/ads/AdMediator.h"
#include "platform/ads/IAdFacade.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

void AdMediationManager::Initialize() {
    if (_initialized)
        return;
    PlatformDebugConsole::Print("AdMediationManager InitializeAdMediation()");
    std::string userID = _facade->DeviceUniqueID();
    // A member's user id takes the place of the device id, which serves when there is no member.
    if (auto member = _facade->MemberUserID())
        userID = std::to_string(*member);
    for (AdMediator* mediator : _interstitialMediators)
        if (mediator != nullptr)
            mediator->Initialize(userID, this);
    _initialized = true;
}

// One ready mediator anywhere in the list is enough, though ShowInterstitial starts at the current
// index; failure reports carry the turn on to later entries.
bool AdMediationManager::IsInterstitialReady() {
    for (AdMediator* mediator : _interstitialMediators)
        if (mediator != nullptr && mediator->IsInterstitialReady())
            return true;
    return false;
}

bool AdMediationManager::IsRewardVideoReady() {
    for (AdMediator* mediator : _rewardedVideoMediators)
        if (mediator != nullptr && mediator->IsRewardVideoReady())
            return true;
    return false;
}

void AdMediationManager::PrepareAnInterstitial() {
    PlatformDebugConsole::Print("AdMediationManager PrepareInterstitial()");
    // Asks the whole list, so the mediators that a failure falls through to are prepared as well.
    for (AdMediator* mediator : _interstitialMediators)
        if (mediator != nullptr)
            mediator->PrepareInterstitial();
}

// The range check also covers an empty list, where index 0 is already out of range.
void AdMediationManager::ShowInterstitial() {
    if (_interstitialIndex < 0 ||
        _interstitialIndex >= static_cast<int32_t>(_interstitialMediators.size()))
        return;
    if (AdMediator* mediator = _interstitialMediators[static_cast<size_t>(_interstitialIndex)])
        mediator->ShowInterstitial();
}

void AdMediationManager::ShowRewardedVideo() {
    PlatformDebugConsole::Print("AdMediationManager ShowRewardedVideo()");
    if (_rewardedVideoIndex < 0 ||
        _rewardedVideoIndex >= static_cast<int32_t>(_rewardedVideoMediators.size()))
        return;
    if (AdMediator* mediator = _rewardedVideoMediators[static_cast<size_t>(_rewardedVideoIndex)])
        mediator->ShowRewardedVideo();
}

void AdMediationManager::OnInterstitialAdClosed() {
    PlatformDebugConsole::Print("AdMediationManager OnInterstitialAdClosed()");
    _facade->OnAdClosed(AdUnit::INTERSTITIAL);
}

// With three entries and the second null, a failure at index 0 goes to 2; a failure there gives 3,
// so the index returns to 0 and the facade is told.
void AdMediationManager::OnInterstitialFailedToShow() {
    // An empty entry cannot show anything and would leave the game waiting for an outcome:
    // the fall-through passes over it.
    int32_t next = _interstitialIndex + 1;
    const auto count = static_cast<int32_t>(_interstitialMediators.size());
    while (next < count && _interstitialMediators[static_cast<size_t>(next)] == nullptr)
        ++next;
    if (next < count) {
        // Set before the call because ShowInterstitial reads it. It stays there if the ad
        // succeeds, so the next interstitial starts with this mediator.
        _interstitialIndex = next;
        ShowInterstitial();
        return;
    }
    _interstitialIndex = 0;
    _facade->OnAdFailedToPlay(AdUnit::INTERSTITIAL);
}

// Closing says nothing about the reward; that is reported separately by OnRewardVideoSuccess.
void AdMediationManager::OnRewardVideoClosed() {
    PlatformDebugConsole::Print("AdMediationManager OnRewardVideoClosed()");
    _facade->OnAdClosed(AdUnit::REWARDVIDEO);
}

void AdMediationManager::OnRewardVideoSuccess() {
    PlatformDebugConsole::Print("AdMediationManager OnRewardVideoSuccess()");
    _facade->OnAdRewardSuccess(AdUnit::REWARDVIDEO);
}

// Unlike interstitials there is no fall-through: one failure or skip goes straight to the facade.
void AdMediationManager::OnRewardVideoFailedOrSkipped() {
    PlatformDebugConsole::PrintError("AdMediationManager OnRewardedVideoFailedOrSkipped()");
    _facade->OnAdFailedToPlay(AdUnit::REWARDVIDEO);
}

}  // namespace kavo
