/*
 * Relays a mediator's rewarded-video outcomes and interstitial closings to the manager, and drops
 * them while no manager is set.
 */
#include "platform/ads/AdMediator.h"

#include "platform/ads/AdMediationManager.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

// The base ignores the user ID. An override that does not set the manager, here or itself, leaves
// the relays below without effect.
void AdMediator::Initialize(std::string_view /*userID*/, AdMediationManager* manager) {
    _mediationManager = manager;
}

void AdMediator::OnRewardVideoClosed() {
    PlatformDebugConsole::Print("AdMediator OnRewardVideoClosed()");
    if (_mediationManager != nullptr)
        _mediationManager->OnRewardVideoClosed();
}

void AdMediator::OnRewardVideoSuccess() {
    PlatformDebugConsole::Print("AdMediator OnRewardVideoSuccess()");
    if (_mediationManager != nullptr)
        _mediationManager->OnRewardVideoSuccess();
}

void AdMediator::OnRewardVideoFailedOrSkipped() {
    if (_mediationManager != nullptr)
        _mediationManager->OnRewardVideoFailedOrSkipped();
}

void AdMediator::OnInterstitialAdClosed() {
    if (_mediationManager != nullptr)
        _mediationManager->OnInterstitialAdClosed();
}

}  // namespace kavo
