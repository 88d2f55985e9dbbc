#pragma once

#include "engine/services/Result.h"

namespace kavo {

class PlatformSettings;

// How the desktop's house-ad SDK behaves: the share of loads that fill, how long a load
// takes, and the share of shows that fail.
struct HouseAdSettings {
    double fillRate = 1.0;     // 0 to 1
    double loadSeconds = 1.0;  // 0 or more
    double failureRate = 0.0;  // 0 to 1

    // Reads the installation settings; fails with a message naming the setting when a value
    // is not a number in its range.
    static engine::Result<HouseAdSettings> FromPlatformSettings(const PlatformSettings& settings);
};

}  // namespace kavo
