/*
 * Converts millisecond UTC instants to and from calendar parts, the system clock and a fixed
 * 24-character ISO text. Both text directions work by character position: formatting overwrites
 * the digits of a template, and parsing checks the separators before it reads the digit groups
 * between them. Values too large or small for the target are clamped on the way out, while
 * malformed text gives an empty optional.
 */
#include "engine/services/DateTime.h"

#include <algorithm>

namespace engine {
namespace {

using namespace std::chrono;

constexpr DateTime::Milliseconds kIsoMin = sys_days(year(1) / 1 / 1) + milliseconds(0);
constexpr DateTime::Milliseconds kIsoMax =
    sys_days(year(9999) / 12 / 31) + hours(23) + minutes(59) + seconds(59) + milliseconds(999);

// Fills from the right, which pads with zeros: 7 at width 2 gives "07". The value must not be
// negative, and digits beyond the width are dropped.
void PutDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Reads `width` decimal digits at `at`, or -1 when any of them is not a digit.
int Digits(std::string_view text, size_t at, size_t width) {
    int value = 0;
    for (size_t i = at; i < at + width; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

DateTime DateTime::FromUtcTime(UtcTime time) {
    return DateTime(time_point_cast<milliseconds>(time));
}

// The time parts are added as durations, not checked, so hour 25 gives 01:00 on the next day.
DateTime DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, int ms) {
    sys_days day = sys_days(year(y) / month(static_cast<unsigned>(mo)) / static_cast<unsigned>(d));
    return DateTime(day + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms));
}

UtcTime DateTime::ToUtcTime() const {
    // Clamping comes before the cast because scaling a far-off date up to the clock's finer unit
    // would overflow.
    constexpr auto lo = time_point_cast<milliseconds>(UtcTime::min()) + milliseconds(1);
    constexpr auto hi = time_point_cast<milliseconds>(UtcTime::max()) - milliseconds(1);
    Milliseconds clamped = std::clamp(utc_, Milliseconds(lo), Milliseconds(hi));
    return time_point_cast<UtcTime::duration>(clamped);
}

std::string DateTime::ToIsoString() const {
    Milliseconds t = std::clamp(utc_, kIsoMin, kIsoMax);
    // floor, unlike a truncating cast, keeps the remainder non-negative before 1970: -1 ms gives
    // 1969-12-31 and 86,399,999 ms, hence 23:59:59.999.
    sys_days day = floor<days>(t);
    year_month_day ymd(day);
    milliseconds rest = t - day;
    int ms = static_cast<int>(rest.count());
    std::string out = "0000-00-00T00:00:00.000Z";
    PutDigits(&out[0], static_cast<int>(ymd.year()), 4);
    PutDigits(&out[5], static_cast<int>(static_cast<unsigned>(ymd.month())), 2);
    PutDigits(&out[8], static_cast<int>(static_cast<unsigned>(ymd.day())), 2);
    // For example, 45,296,789 ms of the day splits into 12, 34, 56 and 789.
    PutDigits(&out[11], ms / 3'600'000, 2);
    PutDigits(&out[14], ms / 60'000 % 60, 2);
    PutDigits(&out[17], ms / 1000 % 60, 2);
    PutDigits(&out[20], ms % 1000, 3);
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    // The length is tested first, so the fixed positions read here and by Digits all exist.
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.' || text[23] != 'Z') {
        return std::nullopt;
    }
    int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    int ms = Digits(text, 20, 3);
    // A -1 from Digits fails the lower bounds here. Milliseconds need no upper bound, since three
    // digits cannot exceed 999.
    if (y < 1 || mo < 1 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 ||
        ms < 0) {
        return std::nullopt;
    }
    year_month_day ymd(year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d)));
    // Catches month 13 and days the month lacks, such as 30 February, before the date is turned
    // into a day count.
    if (!ymd.ok())
        return std::nullopt;
    return DateTime(sys_days(ymd) + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms));
}

}  // namespace engine
