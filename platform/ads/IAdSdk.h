#pragma once

#include <string_view>

#include "platform/ads/AdSdkTypes.h"

namespace kavo {

class IAdSdkListener;

// The ad-mediation SDK, as the mediation drives it. Its outcomes arrive as the listener's
// events, never inside the call that caused them.
class IAdSdk {
  public:
    virtual ~IAdSdk() = default;

    // The listener receives every event from now on; null stops them. Not owned: it must
    // outlive the SDK or be unset first.
    virtual void SetListener(IAdSdkListener* listener) = 0;

    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void SetAdaptersDebug(bool debug) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    // Initialises the SDK for one unit with the app key; the first call raises the
    // initialisation-completed event.
    virtual void Init(std::string_view appKey, AdSdkUnit unit) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace kavo
