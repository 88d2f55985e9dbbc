#pragma once

#include <cstdint>

namespace devserver {

class DevState;

// The market rates: fixed for each 60-second window aligned to the epoch, and a
// deterministic wobble around the base rates from one window to the next. Each rate is
// rounded to 10 significant digits, so the value the client echoes back compares exactly.
// Reads the base rates from the dev state, so it needs the database lock.
class RateTable {
  public:
    static constexpr int64_t kWindowMillis = 60'000;
    // How long after a window ends its rates are still accepted for a conversion.
    static constexpr int64_t kGraceMillis = 5'000;

    struct Rates {
        int64_t window = 0;
        double kavoUsd = 0;  // USD per token
        double iotaUsd = 0;  // USD per IOTA unit
        int64_t startMillis = 0;
        int64_t expiresMillis = 0;  // the window's end
    };

    explicit RateTable(const DevState& state) : state_(state) {}

    Rates At(int64_t nowMillis) const;
    Rates ForWindow(int64_t window) const;
    // True when the given rates are those of the current window, or of the previous one
    // within the grace time, to a relative 1e-9.
    bool AreCurrent(double kavoUsd, double iotaUsd, int64_t nowMillis, Rates& matched) const;

    static double RoundSignificant(double value, int digits);
    static bool Same(double a, double b);

  private:
    const DevState& state_;
};

}  // namespace devserver
