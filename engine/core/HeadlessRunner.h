#pragma once

#include <functional>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace engine {

// Steps an engine with a fixed frame duration and no window: for tests, tools and headless
// runs. When given a fake wall clock it moves that clock on by each frame as well, so game
// time and UTC time advance together. Power-of-two durations (1/64 s) keep sums exact.
class HeadlessRunner {
  public:
    HeadlessRunner(Engine& engine, double frameSeconds, FakeClock* wallClock = nullptr)
        : engine_(engine), frameSeconds_(frameSeconds), wallClock_(wallClock) {}

    void Step(int frames = 1);
    // Steps as many frames as `seconds` takes (rounded up).
    void StepSeconds(double seconds);
    // Steps until `done` is true after a frame, or `maxFrames` have run; returns `done()`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);

    double FrameSeconds() const { return frameSeconds_; }

  private:
    Engine& engine_;
    double frameSeconds_;
    FakeClock* wallClock_;
};

}  // namespace engine
