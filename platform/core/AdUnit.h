#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/AdUnitChoice.h"

namespace kavo {

// The kind of ad that was played.
enum class AdUnit : int32_t {
    INTERSTITIAL = 0,
    REWARDVIDEO = 1,
};

// The member's name ("REWARDVIDEO"), for log lines.
constexpr std::string_view ToString(AdUnit unit) {
    switch (unit) {
        case AdUnit::INTERSTITIAL:
            return "INTERSTITIAL";
        case AdUnit::REWARDVIDEO:
            return "REWARDVIDEO";
    }
    return "Unknown";
}

// The member's name ("INTERSTITIAL_ONLY"), for log lines.
constexpr std::string_view ToString(AdUnitChoice choice) {
    switch (choice) {
        case AdUnitChoice::INTERSTITIAL_ONLY:
            return "INTERSTITIAL_ONLY";
        case AdUnitChoice::REWARDVIDEO_ONLY:
            return "REWARDVIDEO_ONLY";
        case AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL:
            return "INTERSTIATIAL_REWARD_MUTUAL";
    }
    return "Unknown";
}

}  // namespace kavo
