/*
 * Converts between millisecond counts and UTC date texts by pure arithmetic, with no time zone or
 * locale involved. Format splits an instant into a day number and the milliseconds within that
 * day; Parse checks the text and joins the two again. All divisions that can meet a negative value
 * go through FloorDiv, so instants before 1970 work as well.
 */
#include "devserver/IsoTime.h"

#include <cstdio>

namespace devserver {

namespace {

// C++ division rounds toward zero, which would put -1 ms into day 0. Rounding down gives day -1,
// and the rest stays within 0 to b - 1 for a positive b.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the year's end. 1970-01-01 becomes year 1969: era 4, yoe 369, doy 306, doe
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365. For day 0, doe is 135080
    // and (135080 - 92 + 3 - 0) / 365 gives year 369 of the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Does not check the length: the caller must make sure that `at + count` lies within the text.
// Signs and spaces are refused.
bool Digits(std::string_view text, size_t at, size_t count, unsigned& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

}  // namespace

std::string IsoTime::Format(int64_t unixMillis) {
    const int64_t day = FloorDiv(unixMillis, kMillisPerDay);
    // Never negative, thanks to the floor: -1 gives day -1 and 86399999, printed as
    // 1969-12-31T23:59:59.999Z.
    const int64_t msOfDay = unixMillis - day * kMillisPerDay;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<long long>(y), m, d, static_cast<long long>(msOfDay / 3'600'000),
                  static_cast<long long>(msOfDay / 60'000 % 60),
                  static_cast<long long>(msOfDay / 1000 % 60),
                  static_cast<long long>(msOfDay % 1000));
    return buffer;
}

std::optional<int64_t> IsoTime::Parse(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss.fffZ
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.' || text[23] != 'Z') {
        return std::nullopt;
    }
    unsigned y, mo, d, h, mi, s, ms;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
        !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s) ||
        !Digits(text, 20, 3, ms)) {
        return std::nullopt;
    }
    // A coarse check that lets day 31 pass in every month and refuses a leap second of 60.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    const int64_t day = DaysFromCivil(y, mo, d);
    int64_t check = 0;
    unsigned cm = 0, cd = 0;
    // Converting back exposes days the month does not have: 2023-02-30 returns as 2023-03-02, so
    // the month differs. The year needs no check, since December has 31 days.
    CivilFromDays(day, check, cm, cd);
    if (cm != mo || cd != d) {
        return std::nullopt;  // e.g. 2023-02-30
    }
    return day * kMillisPerDay + h * 3'600'000LL + mi * 60'000LL + s * 1000LL + ms;
}

int64_t IsoTime::UtcDay(int64_t unixMillis) {
    return FloorDiv(unixMillis, kMillisPerDay);
}

}  // namespace devserver
