/*
 * Wraps an ICU time zone so that callers get offsets from UTC without seeing ICU's types. Device
 * and Named each build a Zone and hand it to the private constructor, which reads the zone's
 * identifier once and keeps it. OffsetAt asks ICU afresh for the instant it is given, so daylight
 * saving follows that instant and not the present day.
 */
#include "engine/services/LocalTimeZone.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace engine {

struct LocalTimeZone::Zone {
    std::unique_ptr<icu::TimeZone> tz;
};

namespace {

std::string IdOf(const icu::TimeZone& tz) {
    icu::UnicodeString id;
    tz.getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

}  // namespace

LocalTimeZone::LocalTimeZone(std::unique_ptr<Zone> zone) : zone_(std::move(zone)) {
    id_ = IdOf(*zone_->tz);
}

// Defaulted here, where Zone is complete: unique_ptr cannot destroy a type that is only declared.
LocalTimeZone::~LocalTimeZone() = default;
LocalTimeZone::LocalTimeZone(LocalTimeZone&&) noexcept = default;
LocalTimeZone& LocalTimeZone::operator=(LocalTimeZone&&) noexcept = default;

LocalTimeZone LocalTimeZone::Device() {
    // detectHostTimeZone reads TZ and the system setting now, not a value cached at start.
    return LocalTimeZone(std::make_unique<Zone>(
        Zone{std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone())}));
}

Result<LocalTimeZone> LocalTimeZone::Named(std::string_view id) {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
        icu::StringPiece(id.data(), static_cast<int32_t>(id.size())))));
    // ICU answers an unrecognised name with its unknown zone, not with null, so the comparison is
    // what catches a misspelt id.
    if (!tz || *tz == icu::TimeZone::getUnknown()) {
        return Failure{"unknown time zone \"" + std::string(id) + "\""};
    }
    return LocalTimeZone(std::make_unique<Zone>(Zone{std::move(tz)}));
}

std::chrono::milliseconds LocalTimeZone::OffsetAt(DateTime utc) const {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->tz->getOffset(static_cast<UDate>(utc.UnixMilliseconds()), false, raw, dst, status);
    if (U_FAILURE(status))
        return std::chrono::milliseconds(0);
    // The standard offset plus the daylight part: Berlin in summer gives 3600000 + 3600000 =
    // 7200000 ms.
    return std::chrono::milliseconds(int64_t{raw} + dst);
}

}  // namespace engine
