#pragma once

#include "engine/core/Clock.h"

namespace kavo {

// The UTC time stamp of the request headers.
class Utilities {
  public:
    // Seconds, with fraction, from 1970-01-01T00:00:00Z to the clock's now.
    static double GetUTCTimeStamp(const engine::IClock& clock);
};

}  // namespace kavo
