/*
 * Supplies the system's local time offset and advances game time by one capped, scaled frame at a
 * time.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

std::chrono::seconds SystemClock::LocalOffset(UtcTime at) const {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

void GameClock::Advance(double seconds) {
    if (!(seconds > 0.0))
        seconds = 0.0;  // also catches NaN
    // A 5 s frame counts as 1/3 s, in unscaledTime too; at time scale 0.5, game time gains 1/6 s.
    if (seconds > kMaxFrameSeconds)
        seconds = kMaxFrameSeconds;
    time_.unscaledDeltaTime = seconds;
    time_.unscaledTime += seconds;
    time_.deltaTime = seconds * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

}  // namespace engine
