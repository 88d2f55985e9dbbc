/*
 * Declares the callbacks through which an ad SDK reports its set-up and the loads, shows, clicks
 * and rewards of its ads.
 */
#pragma once

#include "platform/ads/AdSdkTypes.h"

namespace kavo {

// The events the ad-mediation SDK raises, on the main thread.
class IAdSdkListener {
  public:
    virtual ~IAdSdkListener() = default;

    virtual void OnSdkInitializationCompleted() = 0;

    virtual void OnRewardedVideoAvailable(const AdInfo& info) = 0;
    // The house SDK raises this both when a load finds no ad and when a show uses up the waiting
    // video, so it does not by itself mean a failure.
    virtual void OnRewardedVideoUnavailable() = 0;
    virtual void OnRewardedVideoOpened(const AdInfo& info) = 0;
    virtual void OnRewardedVideoClosed(const AdInfo& info) = 0;
    virtual void OnRewardedVideoRewarded(const AdRewardPlacement& placement,
                                         const AdInfo& info) = 0;
    virtual void OnRewardedVideoShowFailed(const AdError& error, const AdInfo& info) = 0;
    virtual void OnRewardedVideoClicked(const AdRewardPlacement& placement, const AdInfo& info) = 0;

    virtual void OnInterstitialReady(const AdInfo& info) = 0;
    virtual void OnInterstitialLoadFailed(const AdError& error) = 0;
    virtual void OnInterstitialOpened(const AdInfo& info) = 0;
    virtual void OnInterstitialClicked(const AdInfo& info) = 0;
    // From the house SDK this comes in place of the opened, succeeded and closed events.
    virtual void OnInterstitialShowFailed(const AdError& error, const AdInfo& info) = 0;
    virtual void OnInterstitialClosed(const AdInfo& info) = 0;
    virtual void OnInterstitialShowSucceeded(const AdInfo& info) = 0;
};

}  // namespace kavo
