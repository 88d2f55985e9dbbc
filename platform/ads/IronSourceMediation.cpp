/*
 * Sends interstitial and rewarded-video requests to the ad SDK and reacts to what the listener
 * reports back. Initialize hands this object to the listener, which sets the SDK up; results of
 * later requests return through the listener into the handlers here. A failed load starts a
 * delayed retry routine, whose own load can fail and start the next, so the retry series runs
 * through SDK events and not through a loop. The ready flags are cached copies, refreshed by
 * queries and by events.
 */
#include "platform/ads/IronSourceMediation.h"

#include <sstream>
#include <string>

#include "platform/ads/AdMediationManager.h"
#include "platform/ads/IAdFacade.h"
#include "platform/ads/IAdSdk.h"
#include "platform/ads/IronSourceListener.h"
#include "platform/analytics/AnalyticEvents.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/NetworkStatus.h"

namespace kavo {

namespace {

// Used for the mediator's own events, which have no AdInfo to take a network from.
constexpr std::string_view kSdkName = "IronSource";

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Seconds as the log shows them: "4", "12", "2.5".
std::string SecondsText(float seconds) {
    // A stream drops trailing zeros, where std::to_string would turn 4 into "4.000000".
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

IronSourceMediation::IronSourceMediation(IAdSdk& sdk, IAdFacade& facade,
                                         IronSourceListener& listener,
                                         const NetworkStatus* networkStatus,
                                         AnalyticEvents* analytics)
    : _sdk(&sdk),
      _facade(&facade),
      _listener(&listener),
      _networkStatus(networkStatus),
      _analytics(analytics) {}

void IronSourceMediation::RecordAdEvent(std::string_view action, std::string_view adType,
                                        std::string_view error) {
    if (_analytics != nullptr)
        _analytics->RecordAdEvent(_facade->MemberUserID().has_value(), action, adType, kSdkName,
                                  error, "");
}

void IronSourceMediation::Initialize(std::string_view userID, AdMediationManager* manager) {
    // The base class gets the user and the manager on each call, repeated ones included; the
    // set-up below the check happens once.
    AdMediator::Initialize(userID, manager);
    if (_initialized)
        return;
    PlatformDebugConsole::Print("IronSourceMediation:Initialize()");
    _listener->Initialize(*this);
    IsInterstitialReady();
    // Set last: until then RetryLoadInterstitial ends at once, so no retry runs during the set-up.
    _initialized = true;
}

bool IronSourceMediation::IsInterstitialReady() {
    // Asks the SDK anew instead of relying on the flag left by the last event; the answer replaces
    // the flag.
    _isInterstitialReady = _sdk->IsInterstitialReady();
    PlatformDebugConsole::Print("IronSourceMediation:IsInterstitialReady() _isInterstitialReady " +
                                TrueFalse(_isInterstitialReady));
    return _isInterstitialReady;
}

// When an ad is ready, the outcome comes later by event. When none is, the failure handler runs
// before this method returns, so a caller must expect the manager to be told of the failure during
// the call.
void IronSourceMediation::ShowInterstitial() {
    if (IsInterstitialReady()) {
        PlatformDebugConsole::Print(
            "IronSourceMediation:ShowInterstitial() IronSource.Agent.isInterstitialReady() is " +
            TrueFalse(true));
        _sdk->ShowInterstitial();
        RecordAdEvent(AnalyticEvents::AD_ACTION_REQUEST, AnalyticEvents::AD_TYPE_INT);
        return;
    }
    PlatformDebugConsole::Print(
        "IronSourceMediation:ShowInterstitial() failing because _isInterstitialReady is " +
        TrueFalse(false));
    OnInterstitialAdFailedToShow("fe_told_not_ready");
}

void IronSourceMediation::PrepareInterstitial() {
    PlatformDebugConsole::Print("IronSourceMediation:PrepareInterstitial()");
    if (!IsInterstitialReady())
        LoadInterstitial();
}

void IronSourceMediation::LoadInterstitial() {
    // Without a connectivity status (an installation with no probe) the SDK is asked anyway;
    // it reports a failed load itself when there is no connection.
    if (_networkStatus != nullptr && !_networkStatus->isConnected)
        return;
    PlatformDebugConsole::Print("IronSourceMediation:LoadInterstitial()");
    _sdk->LoadInterstitial();
}

// Makes no availability check of its own. A failed show reported by the SDK comes back as
// OnRewardVideoFailedOrSkipped, and the request is recorded either way.
void IronSourceMediation::ShowRewardedVideo() {
    PlatformDebugConsole::Print("IronSourceMediation:ShowRewardedVideo()");
    _sdk->ShowRewardedVideo();
    RecordAdEvent(AnalyticEvents::AD_ACTION_REQUEST, AnalyticEvents::AD_TYPE_RV);
}

bool IronSourceMediation::IsRewardVideoAvailable() {
    _isVideoReady = _sdk->IsRewardedVideoAvailable();
    PlatformDebugConsole::Print("IronSourceMediation:IsRewardVideoAvailable() available = " +
                                TrueFalse(_isVideoReady));
    return _isVideoReady;
}

// This handler and the next two add a log line and leave the outcome to the base class.
void IronSourceMediation::OnRewardVideoClosed() {
    PlatformDebugConsole::Print("IronSourceMediation:OnRewardVideoClosed()");
    AdMediator::OnRewardVideoClosed();
}

void IronSourceMediation::OnRewardVideoSuccess() {
    PlatformDebugConsole::Print("IronSourceMediation:OnRewardVideoSuccess()");
    AdMediator::OnRewardVideoSuccess();
}

void IronSourceMediation::OnRewardVideoFailedOrSkipped() {
    PlatformDebugConsole::Print("IronSourceMediation:OnRewardVideoFailedOrSkipped()");
    AdMediator::OnRewardVideoFailedOrSkipped();
}

void IronSourceMediation::OnInterstitialAdReady() {
    PlatformDebugConsole::Print("IronSourceMediation:InterstitialAdReadyEvent()");
    _isInterstitialReady = true;
    // Ends the series of failures: the next failed load waits 4 s again, not the longer time
    // reached before.
    _interstitialReadyCheckCount = 0;
}

void IronSourceMediation::OnInterstitialAdLoadFailed() {
    PlatformDebugConsole::Print("IronSourceMediation:InterstitialAdLoadFailedEvent()");
    _isInterstitialReady = false;
    StartRetryLoadInterstitial();
}

void IronSourceMediation::OnInterstitialAdClosed() {
    PlatformDebugConsole::Print("IronSourceMediation:OnInterstitialAdClosed()");
    // The base class deals with the closed ad first; then the next one is asked for, ahead of the
    // next show.
    AdMediator::OnInterstitialAdClosed();
    PrepareInterstitial();
}

// Changes no state; the listener records the successful show itself.
void IronSourceMediation::OnInterstitialAdShowSuccess() {
    PlatformDebugConsole::Print("IronSourceMediation:OnInterstitialAdShowSuccess()");
}

void IronSourceMediation::OnInterstitialAdFailedToShow(std::string_view reason) {
    PlatformDebugConsole::Print("IronSourceMediation:OnInterstitialAdFailedToShow() for reason " +
                                std::string(reason));
    RecordAdEvent(AnalyticEvents::AD_ACTION_SHOW, AnalyticEvents::AD_TYPE_INT, reason);
    if (_mediationManager != nullptr)
        _mediationManager->OnInterstitialFailedToShow();
}

void IronSourceMediation::StartRetryLoadInterstitial() {
    PlatformDebugConsole::Print("IronSourceMediation:StartRetryLoadInterstitial");
    // An earlier routine may still be waiting. Without this stop, two would wait side by side,
    // each asking for a load and raising the count.
    StopRoutine(_retryLoadingInterstitialCoroutine);
    _retryLoadingInterstitialCoroutine = StartRoutine(RetryLoadInterstitial());
}

// The count stays as it is, so a later failure goes on from the wait already reached: with a count
// of 2, that is 12 s.
void IronSourceMediation::CheckAndStopRetryLoadInterstitial() {
    PlatformDebugConsole::Print("IronSourceMediation:CheckAndStopRetryLoadInterstitial");
    StopRoutine(_retryLoadingInterstitialCoroutine);
    _retryLoadingInterstitialCoroutine = {};
}

engine::Routine IronSourceMediation::RetryLoadInterstitial() {
    // After five retried loads the count is 5 and the series ends here. It stays at 5 until an
    // interstitial becomes ready, so a load asked for in the meantime gets no retries if it fails.
    if (!_initialized || _interstitialReadyCheckCount >= _maxInterstitialReadyCheckCount) {
        PlatformDebugConsole::Print(
            "IronSourceMediation:RetryLoadInterstitial Exiting not initialized or reached " +
            std::to_string(_maxInterstitialReadyCheckCount) + " Max Attempts");
        co_return;
    }
    if (_networkStatus != nullptr && !_networkStatus->isConnected) {
        PlatformDebugConsole::Print(
            "IronSourceMediation:RetryLoadInterstitial Exiting no connection");
        co_return;
    }
    // The wait grows by 4 s per retry: a count of 0 gives 4 * 1 = 4 s, a count of 4 gives 4 * 5 =
    // 20 s.
    float wait =
        _interstitialLoadTimeInterval * static_cast<float>(_interstitialReadyCheckCount + 1);
    // If an interstitial is there by now, nothing needs retrying and the count is not raised.
    if (_sdk->IsInterstitialReady())
        co_return;
    PlatformDebugConsole::Print(
        "IronSourceMediation:RetryLoadInterstitial Interstitial ad is not loaded. Retrying in " +
        SecondsText(wait) + " seconds...");
    co_await engine::WaitSeconds(wait);
    PlatformDebugConsole::Print(
        "IronSourceMediation:RetryLoadInterstitial Delay is over, about to retry LoadInterstitial");
    // Checks the connection once more, as it may have gone during the wait.
    LoadInterstitial();
    // Raised for this load, so that the routine started by its failure event sees the higher count
    // and waits 4 s longer.
    ++_interstitialReadyCheckCount;
    if (wait > _interstitialLoadTimeInterval * static_cast<float>(_maxInterstitialReadyCheckCount))
        _interstitialReadyCheckCount = _maxInterstitialReadyCheckCount;
}

}  // namespace kavo
