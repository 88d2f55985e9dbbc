#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace engine {

// A UTC instant to the millisecond, as records and the back end carry dates. The default
// value is the unset date: the minimum date, 0001-01-01T00:00:00.000Z.
class DateTime {
  public:
    using Milliseconds = std::chrono::sys_time<std::chrono::milliseconds>;

    constexpr DateTime() = default;
    constexpr explicit DateTime(Milliseconds utc) : utc_(utc) {}
    // Drops anything finer than a millisecond.
    static DateTime FromUtcTime(UtcTime time);
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);

    static constexpr DateTime MinValue() { return DateTime(); }
    // Whether this is the unset (minimum) date.
    bool IsEmpty() const { return utc_ == kMin; }

    Milliseconds Utc() const { return utc_; }
    // The same instant on the system clock; dates outside the years 1678 to 2261, which that
    // clock cannot hold, are clamped to its range.
    UtcTime ToUtcTime() const;
    // Milliseconds since 1970-01-01T00:00:00.000Z (negative before).
    int64_t UnixMilliseconds() const { return utc_.time_since_epoch().count(); }

    // "yyyy-MM-ddTHH:mm:ss.fffZ"; years outside 1 to 9999 are clamped to that range.
    std::string ToIsoString() const;
    // Reads exactly "yyyy-MM-ddTHH:mm:ss.fffZ" (a real calendar date, hours 00-23, minutes and
    // seconds 00-59, years from 0001); any other text gives nothing.
    static std::optional<DateTime> ParseIso(std::string_view text);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

  private:
    static constexpr Milliseconds kMin =
        std::chrono::sys_days(std::chrono::year(1) / 1 / 1) + std::chrono::milliseconds(0);
    Milliseconds utc_ = kMin;
};

}  // namespace engine
