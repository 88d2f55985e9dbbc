/*
 * Converts the injected clock's UTC time point to seconds in a double.
 */
#include "platform/core/Utilities.h"

#include <chrono>

namespace kavo {

double Utilities::GetUTCTimeStamp(const engine::IClock& clock) {
    return std::chrono::duration<double>(clock.UtcNow().time_since_epoch()).count();
}

}  // namespace kavo
