/*
 * Reads the system clock as whole milliseconds since 1970 UTC, without the developer's offset.
 */
#include "devserver/DevClock.h"

#include <chrono>

namespace devserver {

int64_t DevClock::RealNowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace devserver
