#pragma once

#include <cstdint>
#include <string>

namespace kavo {

// The ad units the ad-mediation SDK is initialised for.
enum class AdSdkUnit { Interstitial, RewardedVideo };

// What the SDK tells about the ad an event concerns.
struct AdInfo {
    std::string adNetwork;  // the network that served the ad ("house", ...)
    std::string instanceName;

    std::string ToString() const {
        return "adNetwork: " + adNetwork + ", instance: " + instanceName;
    }
};

// Why the SDK could not load or show an ad.
struct AdError {
    int32_t code = 0;
    std::string description;

    std::string ToString() const {
        return "code: " + std::to_string(code) + ", description: " + description;
    }
};

// The reward of a rewarded video.
struct AdRewardPlacement {
    std::string placementName;
    std::string rewardName;
    int32_t rewardAmount = 0;

    std::string ToString() const {
        return "placement: " + placementName + ", reward: " + rewardName + " x" +
               std::to_string(rewardAmount);
    }
};

}  // namespace kavo
