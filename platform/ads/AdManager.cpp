/*
 * Turns a placement into an ad unit and passes the request to the mediation manager. The facade
 * gives the placement's unit choice; readiness, preparation and playing then go by
 * GetCurrentAdUnitForPlacementType. Alternating placements share _nextMutualAdUnit, which
 * UpdateNextAdUnit flips.
 */
#include "platform/ads/AdManager.h"

#include <string>

#include "platform/ads/AdMediationManager.h"
#include "platform/ads/IAdFacade.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

AdManager::AdManager(IAdFacade& facade, AdMediationManager* mediationManager)
    : _facade(&facade), _mediationManager(mediationManager) {}

void AdManager::Initialize() {
    if (!_initialized && _mediationManager != nullptr && !_mediationManager->IsInitialized()) {
        _mediationManager->Initialize();
        _initialized = true;
    }
    // Runs on every call, even without a mediation manager or when it was initialized before.
    _facade->CheckSDKAndDataInitComplete();
}

AdUnitChoice AdManager::GetAdUnitChoiceForPlacement(AdPlacementType placement) const {
    return _facade->AdUnitChoiceForPlacement(placement);
}

// Changes nothing, so asking about readiness does not use up a turn.
AdUnit AdManager::GetCurrentAdUnitForPlacementType(AdPlacementType placement) const {
    switch (GetAdUnitChoiceForPlacement(placement)) {
        case AdUnitChoice::REWARDVIDEO_ONLY:
            return AdUnit::REWARDVIDEO;
        case AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL:
            return _nextMutualAdUnit;
        case AdUnitChoice::INTERSTITIAL_ONLY:
            break;
    }
    return AdUnit::INTERSTITIAL;
}

bool AdManager::IsAdReady(AdPlacementType placement) {
    if (_mediationManager == nullptr)
        return false;
    return GetCurrentAdUnitForPlacementType(placement) == AdUnit::REWARDVIDEO
               ? _mediationManager->IsRewardVideoReady()
               : _mediationManager->IsInterstitialReady();
}

void AdManager::PrepareToShowAd(AdPlacementType placement) {
    if (_mediationManager == nullptr)
        return;
    // Nothing is prepared for a rewarded video, and an interstitial that is ready is not requested
    // again.
    if (GetCurrentAdUnitForPlacementType(placement) == AdUnit::REWARDVIDEO ||
        _mediationManager->IsInterstitialReady())
        return;
    _mediationManager->PrepareAnInterstitial();
}

void AdManager::PlayAd(AdPlacementType placement) {
    if (_mediationManager != nullptr) {
        if (GetCurrentAdUnitForPlacementType(placement) == AdUnit::REWARDVIDEO)
            _mediationManager->ShowRewardedVideo();
        else
            _mediationManager->ShowInterstitial();
    }
    // Comes after the unit is chosen, or the other one would play. From INTERSTITIAL, playing
    // moves the turn to REWARDVIDEO; a reported failure flips it back to INTERSTITIAL for the
    // retry.
    UpdateNextAdUnit(placement);
}

void AdManager::UpdateNextAdUnit(AdPlacementType placement) {
    PlatformDebugConsole::Print("AdManager:UpdateNextAdUnit");
    // Placements with a fixed unit leave the shared turn alone.
    if (GetAdUnitChoiceForPlacement(placement) != AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL)
        return;
    _nextMutualAdUnit =
        _nextMutualAdUnit == AdUnit::INTERSTITIAL ? AdUnit::REWARDVIDEO : AdUnit::INTERSTITIAL;
    PlatformDebugConsole::Print("AdManager:UpdateNextAdUnit _nextMutualAdUnit is now " +
                                std::string(ToString(_nextMutualAdUnit)));
}

}  // namespace kavo
