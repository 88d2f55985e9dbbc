/*
 * Drives the engine frame by frame in real time until it asks to quit or the time limit is
 * reached.
 */
#include "engine/core/ApplicationShell.h"

#include <chrono>
#include <thread>

namespace engine {

long ApplicationShell::Run(double maxSeconds) {
    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    auto last = start;
    long frames = 0;
    while (!engine_.QuitRequested()) {
        auto now = Steady::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // The first frame has no earlier one to measure, so it is given the nominal budget, 1/60 s
        // by default.
        engine_.StepFrame(frames == 0 ? frameBudget_ : elapsed);
        ++frames;
        if (maxSeconds > 0.0 &&
            std::chrono::duration<double>(Steady::now() - start).count() >= maxSeconds) {
            break;
        }
        // In the background there is nothing to draw; poll for the resume slowly.
        double budget = engine_.IsApplicationPaused() ? 0.1 : frameBudget_;
        // Counted from the frame's start, so work time is included: a 5 ms frame at 60 per second
        // sleeps about 11.7 ms, and an overlong one does not wait.
        auto next = now + std::chrono::duration_cast<Steady::duration>(
                              std::chrono::duration<double>(budget));
        std::this_thread::sleep_until(next);
    }
    return frames;
}

}  // namespace engine
