/*
 * Turns the text settings of the house ads into checked numbers, stopping at the first one that is
 * malformed or out of range.
 */
#include "platform/ads/HouseAdSettings.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/PlatformSettings.h"

namespace kavo {

namespace {

engine::Result<double> ReadNumber(std::string_view name, std::string_view text, double min,
                                  double max) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both limits are allowed values. The number must fill the whole text, so "0.5x" is refused,
    // as are a leading space or plus sign, which from_chars does not take. It does accept "nan",
    // which would pass both range comparisons, hence the finite check.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < min ||
        value > max)
        return engine::Failure{"the setting " + std::string(name) + " must be a number from " +
                               std::to_string(min) + " to " + std::to_string(max)};
    return value;
}

}  // namespace

engine::Result<HouseAdSettings> HouseAdSettings::FromPlatformSettings(
    const PlatformSettings& settings) {
    HouseAdSettings out;
    auto fill = ReadNumber("house_ad_fill_rate", settings.house_ad_fill_rate, 0.0, 1.0);
    if (!fill)
        return engine::Failure{fill.Error()};
    auto load = ReadNumber("house_ad_load_seconds", settings.house_ad_load_seconds, 0.0, 3600.0);
    if (!load)
        return engine::Failure{load.Error()};
    auto fail = ReadNumber("house_ad_failure_rate", settings.house_ad_failure_rate, 0.0, 1.0);
    if (!fail)
        return engine::Failure{fail.Error()};
    out.fillRate = fill.Value();
    out.loadSeconds = load.Value();
    out.failureRate = fail.Value();
    return out;
}

}  // namespace kavo
