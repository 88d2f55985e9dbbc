/*
 * Computes exchange rates from a window number and the base rates, without storing any. At maps a
 * time to its window, ForWindow derives the rates, and AreCurrent recomputes them to check the
 * pair a client sends back.
 */
#include "devserver/RateTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "devserver/DevState.h"

namespace devserver {

double RateTable::RoundSignificant(double value, int digits) {
    char buffer[64];
    // The format prints one digit before the point, hence digits - 1: 0.00123456 with 3 digits
    // becomes "1.23e-03" and then 0.00123.
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    return std::strtod(buffer, nullptr);
}

bool RateTable::Same(double a, double b) {
    // The tolerance scales with the larger value. Two zeros are the same, and NaN matches nothing.
    return std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), std::fabs(b));
}

RateTable::Rates RateTable::ForWindow(int64_t window) const {
    Rates r;
    r.window = window;
    const auto k = static_cast<double>(window);
    // The swing is at most 2 percent either way. In window 0 the sine is 0 and the cosine 1, so
    // the token rate equals its base and the IOTA rate is 1.02 times its base.
    r.kavoUsd = RoundSignificant(state_.RateBaseKavoUsd() * (1.0 + 0.02 * std::sin(k)), 10);
    r.iotaUsd = RoundSignificant(state_.RateBaseIotaUsd() * (1.0 + 0.02 * std::cos(k)), 10);
    r.startMillis = window * kWindowMillis;
    r.expiresMillis = r.startMillis + kWindowMillis;
    return r;
}

RateTable::Rates RateTable::At(int64_t nowMillis) const {
    int64_t window = nowMillis / kWindowMillis;
    // Division truncates toward zero, so negative times need a step down: -1 ms belongs to window
    // -1, while -60,000 divides evenly and is already right.
    if (nowMillis < 0 && nowMillis % kWindowMillis != 0) {
        --window;
    }
    return ForWindow(window);
}

bool RateTable::AreCurrent(double kavoUsd, double iotaUsd, int64_t nowMillis,
                           Rates& matched) const {
    Rates current = At(nowMillis);
    if (Same(kavoUsd, current.kavoUsd) && Same(iotaUsd, current.iotaUsd)) {
        matched = current;
        return true;
    }
    // Just after a change the previous pair still counts: for a window starting at 120,000 it is
    // accepted at 124,999 but not at 125,000. Both rates must come from the same window, and
    // matched is written only on success.
    if (nowMillis - current.startMillis < kGraceMillis) {
        Rates previous = ForWindow(current.window - 1);
        if (Same(kavoUsd, previous.kavoUsd) && Same(iotaUsd, previous.iotaUsd)) {
            matched = previous;
            return true;
        }
    }
    return false;
}

}  // namespace devserver
