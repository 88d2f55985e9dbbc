#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

using UtcTime = std::chrono::system_clock::time_point;

// The wall clock: UTC now and the device's offset to local time.
// Everything that asks what time it is goes through this, so tests can fix the date.
class IClock {
  public:
    virtual ~IClock() = default;
    virtual UtcTime UtcNow() const = 0;
    // Local time minus UTC at the given instant (the device's time zone, daylight saving included).
    virtual std::chrono::seconds LocalOffset(UtcTime at) const = 0;

    // Local wall time as a UTC-based time point shifted by the offset.
    UtcTime LocalNow() const {
        UtcTime now = UtcNow();
        return now + LocalOffset(now);
    }
};

// The device's real clock and time zone.
class SystemClock final : public IClock {
  public:
    UtcTime UtcNow() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds LocalOffset(UtcTime at) const override;
};

// A clock for tests: it stands still until told to move.
class FakeClock final : public IClock {
  public:
    explicit FakeClock(UtcTime start = UtcTime(std::chrono::seconds(1'700'000'000)),
                       std::chrono::seconds offset = std::chrono::seconds(0))
        : now_(start), offset_(offset) {}

    UtcTime UtcNow() const override { return now_; }
    std::chrono::seconds LocalOffset(UtcTime) const override { return offset_; }

    void Set(UtcTime now) { now_ = now; }
    void Advance(std::chrono::duration<double> by) {
        now_ += std::chrono::duration_cast<UtcTime::duration>(by);
    }
    void SetLocalOffset(std::chrono::seconds offset) { offset_ = offset; }

  private:
    UtcTime now_;
    std::chrono::seconds offset_;
};

// What a frame knows about game time. Game time is the sum of the (capped, scaled) frame
// durations; it stands still while the time scale is 0.
struct GameTime {
    double time = 0.0;          // game seconds since start
    double deltaTime = 0.0;     // game seconds of this frame
    double unscaledTime = 0.0;  // seconds since start, ignoring the time scale
    double unscaledDeltaTime = 0.0;
    double timeScale = 1.0;
    uint64_t frameCount = 0;  // frames begun so far; the first frame is 1
};

// Advances game time once per frame.
class GameClock {
  public:
    // The longest frame the game clock accepts, so that a return from the background does
    // not drain the game clock in one step.
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

    // Begins a frame that lasted `seconds` of real time.
    void Advance(double seconds);

    const GameTime& Now() const { return time_; }
    void SetTimeScale(double scale) { time_.timeScale = scale < 0.0 ? 0.0 : scale; }

  private:
    GameTime time_;
};

}  // namespace engine
