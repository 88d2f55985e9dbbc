#pragma once

#include <atomic>
#include <cstdint>

namespace devserver {

// The devserver's two clocks.
// Real time signs requests and dates tokens, so that a shifted business day never makes the
// client's own clock look wrong. Business time (real time plus a developer-set offset) drives
// pots, rates, streak days, payouts and picture codes, so that tests and developers can step
// across a UTC midnight or a pot end without waiting. Safe to use from any thread.
class DevClock {
  public:
    static int64_t RealNowMillis();
    int64_t RealNowSeconds() const { return RealNowMillis() / 1000; }

    int64_t NowMillis() const { return RealNowMillis() + offsetMillis_.load(); }

    int64_t OffsetMillis() const { return offsetMillis_.load(); }
    void SetOffsetMillis(int64_t offset) { offsetMillis_.store(offset); }

  private:
    std::atomic<int64_t> offsetMillis_{0};
};

}  // namespace devserver
