#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/DateTime.h"
#include "engine/services/Result.h"

namespace engine {

// A time zone (ICU): turns UTC instants into local wall-clock times, daylight saving included.
// Move-only; main thread.
class LocalTimeZone {
  public:
    // The device's time zone (TZ, else the system's setting).
    static LocalTimeZone Device();
    // A named zone such as "Europe/Berlin" or "Asia/Tokyo"; an unknown name fails.
    static Result<LocalTimeZone> Named(std::string_view id);

    ~LocalTimeZone();
    LocalTimeZone(LocalTimeZone&&) noexcept;
    LocalTimeZone& operator=(LocalTimeZone&&) noexcept;

    const std::string& Id() const { return id_; }
    // Local time minus UTC at the instant `utc`.
    std::chrono::milliseconds OffsetAt(DateTime utc) const;
    // The local wall-clock time at the instant `utc`, as a DateTime shifted by the offset.
    DateTime ToLocal(DateTime utc) const { return DateTime(utc.Utc() + OffsetAt(utc)); }

  private:
    struct Zone;
    explicit LocalTimeZone(std::unique_ptr<Zone> zone);
    std::unique_ptr<Zone> zone_;
    std::string id_;
};

}  // namespace engine
