/*
 * Carries the ad SDK's callbacks to the mediator and to analytics. Initialize takes the mediator,
 * sets the SDK up and starts its ad units; after that the SDK drives the code through the
 * callbacks, for as long as OnEnable has this object registered. A callback writes a log line and,
 * depending on the event, calls the mediator's handler, records an ad event, or both. The mediator
 * pointer is null until Initialize, so a callback that comes earlier leaves the mediator out.
 */
#include "platform/ads/IronSourceListener.h"

#include <string>

#include "platform/ads/IAdFacade.h"
#include "platform/ads/IAdSdk.h"
#include "platform/ads/IronSourceMediation.h"
#include "platform/analytics/AnalyticEvents.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

namespace {

using Events = AnalyticEvents;

// Joins the ad's network to the SDK's name so that reports can tell networks apart: an adNetwork
// of "scripted" gives "IronSource-scripted".
std::string Network(const AdInfo& info) {
    return "IronSource-" + info.adNetwork;
}

void Print(const std::string& line) {
    PlatformDebugConsole::Print(line);
}

}  // namespace

IronSourceListener::IronSourceListener(IAdSdk& sdk, IAdFacade& facade, AnalyticEvents* analytics)
    : _sdk(&sdk), _facade(&facade), _analytics(analytics) {}

void IronSourceListener::Initialize(IronSourceMediation& mediator) {
    Print("IronSourceListener: Initialize()");
    // Stored before the Init calls below, because these lead to SDK events whose handlers skip the
    // mediator while the pointer is null.
    _mediator = &mediator;
    _sdk->ShouldTrackNetworkState(true);
    _sdk->SetAdaptersDebug(false);
    auto member = _facade->MemberUserID();
    // The ID goes out as decimal text, so 42 becomes "42"; without a member ID the fixed "1" is
    // sent. This comes before Init, so the ID is in place when the units start.
    _sdk->SetUserId(member ? std::to_string(*member) : "1");
    if (_facade->UsesInterstitials())
        _sdk->Init(_facade->AdAppKey(), AdSdkUnit::Interstitial);
    if (_facade->UsesRewardedVideos())
        _sdk->Init(_facade->AdAppKey(), AdSdkUnit::RewardedVideo);
}

void IronSourceListener::OnEnable() {
    // The SDK is handed a bare pointer to this object, so OnDisable has to take it back before the
    // object goes away.
    _sdk->SetListener(this);
}
void IronSourceListener::OnDisable() {
    _sdk->SetListener(nullptr);
}

void IronSourceListener::OnApplicationPause(bool paused) {
    Print(std::string("IronSourceListener:OnApplicationPause = ") + (paused ? "True" : "False"));
    _sdk->OnApplicationPause(paused);
}

void IronSourceListener::RecordAdEvent(std::string_view action, std::string_view adType,
                                       std::string_view sdkName, std::string_view error) {
    // The member's ID itself is not reported, just whether there is one at the time of the event.
    // Without analytics the event is dropped. The last argument, the placement, is left empty.
    if (_analytics != nullptr)
        _analytics->RecordAdEvent(_facade->MemberUserID().has_value(), action, adType, sdkName,
                                  error, "");
}

void IronSourceListener::OnSdkInitializationCompleted() {
    Print("IronSourceListener:SdkInitializationCompletedEvent");
    // This first load goes straight to the SDK, so the connectivity check in the mediator's
    // LoadInterstitial does not apply to it. A failure comes back through
    // OnInterstitialLoadFailed, where the mediator's retries begin.
    _sdk->LoadInterstitial();
}

void IronSourceListener::OnRewardedVideoAvailable(const AdInfo& info) {
    Print("IronSourceListener:RewardedVideoOnAdAvailable With AdInfo " + info.ToString());
    if (_mediator != nullptr)
        _mediator->OnRewardVideoAvailabilityChanged(true);
    RecordAdEvent(Events::AD_ACTION_LOADED, Events::AD_TYPE_RV, Network(info), "");
}

// The SDK gives no AdInfo here, so there is no network to name: the mediator's flag is cleared and
// no ad event is recorded.
void IronSourceListener::OnRewardedVideoUnavailable() {
    Print("IronSourceListener:RewardedVideoOnAdUnavailable");
    if (_mediator != nullptr)
        _mediator->OnRewardVideoAvailabilityChanged(false);
}

void IronSourceListener::OnRewardedVideoOpened(const AdInfo& info) {
    Print("IronSourceListener:RewardedVideoOnAdOpenedEvent With AdInfo " + info.ToString());
}

// Closing says nothing about the reward. Success is told by OnRewardedVideoRewarded, and a video
// closed early gets here without it.
void IronSourceListener::OnRewardedVideoClosed(const AdInfo& info) {
    Print("IronSourceListener:RewardedVideoOnAdClosedEvent With AdInfo " + info.ToString());
    if (_mediator != nullptr)
        _mediator->OnRewardVideoClosed();
}

void IronSourceListener::OnRewardedVideoRewarded(const AdRewardPlacement& placement,
                                                 const AdInfo& info) {
    Print("IronSourceListener:RewardedVideoOnAdRewardedEvent With Placement" +
          placement.ToString() + "And AdInfo " + info.ToString());
    Print("IronSourceListener:RewardedVideoAdRewardedEvent, amount = " +
          std::to_string(placement.rewardAmount) + " name = " + placement.rewardName);
    // The mediator learns that a reward was earned but not which one: amount and name go no
    // further than the log.
    if (_mediator != nullptr)
        _mediator->OnRewardVideoSuccess();
    RecordAdEvent(Events::AD_ACTION_RECEIVEDREWARD, Events::AD_TYPE_RV, Network(info), "");
}

void IronSourceListener::OnRewardedVideoShowFailed(const AdError& error, const AdInfo& info) {
    Print("IronSourceListener:RewardedVideoOnAdShowFailedEvent With Error" + error.ToString() +
          "And AdInfo " + info.ToString());
    Print("IronSourceListener:RewardedVideoOnAdShowFailedEvent, code :  " +
          std::to_string(error.code) + ", description : " + error.description);
    if (_mediator != nullptr)
        _mediator->OnRewardVideoFailedOrSkipped();
    // A failed show is recorded under the show action, and the error text is what marks it as a
    // failure.
    RecordAdEvent(Events::AD_ACTION_SHOW, Events::AD_TYPE_RV, Network(info), error.ToString());
}

void IronSourceListener::OnRewardedVideoClicked(const AdRewardPlacement& placement,
                                                const AdInfo& info) {
    Print("IronSourceListener:RewardedVideoOnAdClickedEvent, name = " + placement.rewardName);
    Print("IronSourceListener:RewardedVideoOnAdClickedEvent With Placement" + placement.ToString() +
          "And AdInfo " + info.ToString());
    RecordAdEvent(Events::AD_ACTION_ClICKED, Events::AD_TYPE_RV, Network(info), "");
}

void IronSourceListener::OnInterstitialReady(const AdInfo& info) {
    Print("IronSourceListener:InterstitialOnAdReadyEvent With AdInfo " + info.ToString());
    // The mediator also sets its retry count back to 0 here, so the next failed load starts again
    // from the shortest wait.
    if (_mediator != nullptr)
        _mediator->OnInterstitialAdReady();
    RecordAdEvent(Events::AD_ACTION_LOADED, Events::AD_TYPE_INT, Network(info), "");
}

void IronSourceListener::OnInterstitialLoadFailed(const AdError& error) {
    Print("IronSourceListener:InterstitialOnAdLoadFailed, code: " + std::to_string(error.code) +
          ", description : " + error.description);
    if (_mediator != nullptr)
        _mediator->OnInterstitialAdLoadFailed();
    // A failed load has no AdInfo, so the plain SDK name is used without a network. The action is
    // the same as for a finished load; the error text tells the two apart.
    RecordAdEvent(Events::AD_ACTION_LOADED, Events::AD_TYPE_INT, "IronSource", error.ToString());
}

void IronSourceListener::OnInterstitialOpened(const AdInfo& info) {
    Print("IronSourceListener:InterstitialOnAdOpenedEvent With AdInfo " + info.ToString());
}

void IronSourceListener::OnInterstitialClicked(const AdInfo& info) {
    Print("IronSourceListener:InterstitialOnAdClickedEvent With AdInfo " + info.ToString());
    RecordAdEvent(Events::AD_ACTION_ClICKED, Events::AD_TYPE_INT, Network(info), "");
}

void IronSourceListener::OnInterstitialShowFailed(const AdError& error, const AdInfo& info) {
    Print("IronSourceListener:InterstitialOnAdShowFailedEvent, with Error " + error.ToString() +
          " And AdInfo " + info.ToString() + " code :  " + std::to_string(error.code) +
          ", description : " + error.description);
    // Recorded before the mediator moves on, so the report keeps the order of events.
    RecordAdEvent(Events::AD_ACTION_SHOW, Events::AD_TYPE_INT, Network(info), error.ToString());
    // The mediator takes the error as one text: code 1036 with "No ads to show" becomes "code :
    // 1036, description : No ads to show".
    if (_mediator != nullptr)
        _mediator->OnInterstitialAdFailedToShow("code : " + std::to_string(error.code) +
                                                ", description : " + error.description);
}

void IronSourceListener::OnInterstitialClosed(const AdInfo& info) {
    Print("IronSourceListener:InterstitialOnAdClosedEvent With AdInfo " + info.ToString());
    // This sets off the next load, because the mediator's handler ends by preparing another
    // interstitial.
    if (_mediator != nullptr)
        _mediator->OnInterstitialAdClosed();
}

void IronSourceListener::OnInterstitialShowSucceeded(const AdInfo& info) {
    Print("IronSourceListener: I got InterstitialOnAdShowSucceededEvent With AdInfo " +
          info.ToString());
    if (_mediator != nullptr)
        _mediator->OnInterstitialAdShowSuccess();
    RecordAdEvent(Events::AD_ACTION_SHOW, Events::AD_TYPE_INT, Network(info), "");
}

}  // namespace kavo
