#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace kavo {

// The platform's timer service: one component that runs delayed callbacks and long-running
// timed routines for objects that cannot run them themselves (the web requests wait through
// it). Its object lives as long as the game's one scene, so its routines outlive the objects
// that asked for them: they end only when their work ends, when they are stopped, or when the
// object goes. Waits count game time (frames advance it).
//
// Main thread only. A routine handed to it follows the rules of engine/core/Routine.h: its
// first step runs at once, inside the AddTimer call.
class TimeManager : public engine::Component {
public:
    // The scene's timer manager: the registered one, else the first found in the scene, else
    // a new object named "TimeManager" holding a new manager.
    static TimeManager& Instance(engine::Scene& scene);

    // The clock that date-time timers measure against; the system clock until set. The clock
    // must outlive the manager.
    void SetWallClock(const engine::IClock& clock) { clock_ = &clock; }

    // Runs the routine on this manager and returns its handle.
    engine::RoutineHandle AddTimer(engine::Routine routine);
    // Stops that routine if it still runs; an ended or unknown handle is ignored.
    void StopTimer(engine::RoutineHandle routine);
    // Stops every routine the manager runs.
    void StopAllTimer();

    // After `time` seconds of game time, calls `callback` once (a null callback is skipped).
    engine::RoutineHandle AddTimer(float time, std::function<void()> callback);
    // At the UTC date-time `time`: the wait is worked out once, now, against the wall clock,
    // so a time in the past fires on the next frame.
    engine::RoutineHandle AddTimer(engine::UtcTime time, std::function<void()> callback);

    template <class T>
    engine::RoutineHandle AddTimer(float time, std::function<void(T)> callback, T param) {
        return AddTimer(Schedule<T>(time, std::move(callback), std::move(param)));
    }
    template <class T>
    engine::RoutineHandle AddTimer(engine::UtcTime time, std::function<void(T)> callback,
                                   T param) {
        return AddTimer(Schedule<T>(SecondsUntil(time), std::move(callback), std::move(param)));
    }

    // The routine behind AddTimer: waits `waitTime` seconds of game time (0 or less: until the
    // next frame), then calls the callback once, if set, and ends.
    static engine::Routine Schedule(float waitTime, std::function<void()> callback);
    template <class T>
    static engine::Routine Schedule(float waitTime, std::function<void(T)> callback, T param) {
        co_await engine::WaitSeconds(waitTime);
        if (callback) callback(std::move(param));
    }

    // Seconds from now (by the wall clock) until the UTC date-time; negative when past.
    float SecondsUntil(engine::UtcTime time) const;

protected:
    void Awake() override;

private:
    const engine::IClock* clock_ = nullptr;
};

}  // namespace kavo
