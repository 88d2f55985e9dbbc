#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// Date-times as the client reads them: UTC "yyyy-MM-ddTHH:mm:ss.fffZ", always with
// milliseconds. Times are counted in milliseconds since 1970-01-01 00:00:00 UTC.
class IsoTime {
  public:
    static constexpr int64_t kMillisPerDay = 86'400'000;

    static std::string Format(int64_t unixMillis);
    // Reads exactly the form above; nothing else.
    static std::optional<int64_t> Parse(std::string_view text);
    // The UTC day number (days since 1970-01-01) that holds the instant.
    static int64_t UtcDay(int64_t unixMillis);
};

}  // namespace devserver
