#pragma once

namespace kavo {

// Which ad unit an ad placement uses.
enum class AdUnitChoice {
    INTERSTITIAL_ONLY = 0,
    REWARDVIDEO_ONLY = 1,
    INTERSTIATIAL_REWARD_MUTUAL = 2,
};

}  // namespace kavo
