/*
 * Steps the engine in equal frames, moving the wall clock first so that code inside a frame sees
 * the new time.
 */
#include "engine/core/HeadlessRunner.h"

#include <cmath>

namespace engine {

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames && !engine_.QuitRequested(); ++i) {
        if (wallClock_ != nullptr)
            wallClock_->Advance(std::chrono::duration<double>(frameSeconds_));
        engine_.StepFrame(frameSeconds_);
    }
}

void HeadlessRunner::StepSeconds(double seconds) {
    // The small subtraction absorbs division error: a quotient of 3.0000000001 gives 3 frames, not
    // 4, while 2.5 still gives 3.
    Step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9)));
}

bool HeadlessRunner::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done() && !engine_.QuitRequested(); ++i)
        Step();
    return done();
}

}  // namespace engine
