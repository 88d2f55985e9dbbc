#pragma once

#include <array>
#include <functional>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

// The stages of a frame that other layers fill in (the rest belong to the scene).
enum class FrameStage {
    PlatformEvents,  // input, pause and resume, quit
    PollNetwork,     // finished transfers become visible to the routines waiting on them
    LayoutAndDraw,
};

// One game: its clocks and its scene, stepped one frame at a time in a fixed order.
//
// StepFrame runs, in this order:
//   1. advance the game clock (a frame counts at most GameClock::kMaxFrameSeconds);
//   2. PlatformEvents handlers;
//   3. PollNetwork handlers;
//   4. Start for components that have not started;
//   5. Update, in hierarchy order;
//   6. resume routines waiting for the next frame, seconds, a condition or an operation;
//   7. LateUpdate;
//   8. LayoutAndDraw handlers (headless runs have none);
//   9. resume routines waiting for the end of the frame;
//  10. free destroyed objects.
// While the application is paused (in the background), a step runs stage 2 only, so that the
// resume can arrive; game time stands still.
class Engine {
  public:
    // `wallClock` must outlive the engine.
    explicit Engine(IClock& wallClock);

    Scene& GetScene() { return scene_; }
    const GameTime& Time() const { return gameClock_.Now(); }
    GameClock& GetGameClock() { return gameClock_; }
    IClock& WallClock() const { return wallClock_; }

    // Handlers of one stage run in the order they were added.
    EventToken AddStageHandler(FrameStage stage, std::function<void()> handler);
    void RemoveStageHandler(FrameStage stage, EventToken token);

    // Runs one frame that lasted `frameSeconds` of real time.
    void StepFrame(double frameSeconds);

    // The application went to the background (true) or came back (false); components hear of
    // it through OnApplicationPause.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return paused_; }

    // Asks the shell to end the frame loop after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    IClock& wallClock_;
    GameClock gameClock_;
    Scene scene_;
    std::array<Event<>, 3> stages_;
    bool paused_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
