#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "platform/core/IAnimatorState.h"

namespace engine {
class Http;
}

namespace kavo {

// The platform's timer service: one component that runs delayed callbacks and long-running
// timed routines for objects that cannot run them themselves (the web requests wait through
// it). Its object lives as long as the game's one scene, so its routines outlive the objects
// that asked for them: they end only when their work ends, when they are stopped, or when the
// object goes. Waits count game time (frames advance it).
//
// It also offers a reachability ping and a wait for an animation state.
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
    void SetWallClock(const engine::IClock& clock) { _clock = &clock; }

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
    engine::RoutineHandle AddTimer(engine::UtcTime time, std::function<void(T)> callback, T param) {
        return AddTimer(Schedule<T>(SecondsUntil(time), std::move(callback), std::move(param)));
    }

    // The routine behind AddTimer: waits `waitTime` seconds of game time (0 or less: until the
    // next frame), then calls the callback once, if set, and ends.
    static engine::Routine Schedule(float waitTime, std::function<void()> callback);
    template <class T>
    static engine::Routine Schedule(float waitTime, std::function<void(T)> callback, T param) {
        co_await engine::WaitSeconds(waitTime);
        if (callback)
            callback(std::move(param));
    }

    // Seconds from now (by the wall clock) until the UTC date-time; negative when past.
    float SecondsUntil(engine::UtcTime time) const;

    // What the ping needs. The desktop has no ICMP echo for an ordinary process, so a ping is
    // a plain HTTP GET of the address, and its round trip is the time to the response.
    struct PingSetup {
        // The HTTP service; null: every ping fails. Must outlive the manager.
        engine::Http* http = nullptr;
        // On a device whose system language is Chinese, StartPing uses chinaPingUrl and the
        // ping routine chinaEchoUrl instead of the address given (each when not empty).
        std::string chinaPingUrl;
        std::string chinaEchoUrl;
        // The device's system language as a BCP 47 tag; empty: not Chinese.
        std::function<std::string()> systemLanguage;
        // Whether the device reports some network reachability; empty: it does (the desktop
        // reports none of its own).
        std::function<bool()> networkReachable;
    };
    void SetPingSetup(PingSetup setup) { _ping = std::move(setup); }

    // Pings the address; after at most `timeout` seconds (by the wall clock) calls
    // `callback` with true only when an answer came in time and the device is reachable.
    engine::RoutineHandle StartPing(std::function<void(bool)> callback, float timeout,
                                    std::string url);
    // The ping routine behind StartPing; `onResult` (if set) gets the outcome.
    engine::Routine Ping(std::string url, float timeout, std::function<void(bool)> onResult);

    // Calls `callback` once the animator's current state (layer 0) is `animationName` and at
    // least 90 % played, on the frame after that is seen; at once when waitForLastFrame is
    // false or there is no animator. The state is checked at the end of each frame while the
    // animator's object is active, and a transition keeps the previous answer. The animator
    // must outlive the wait, or the wait must be stopped first.
    engine::RoutineHandle AnimatorDelayed(const IAnimatorState* anim, std::string animationName,
                                          std::function<void()> callback, bool waitForLastFrame);
    // The share of a state that counts as its last frame.
    static constexpr float kAnimationEndShare = 0.9f;

    // Whether a BCP 47 language tag is Chinese ("zh", "zh-CN", "zh-Hant-TW").
    static bool IsChineseLanguage(std::string_view languageTag);

  protected:
    void Awake() override;

  private:
    const engine::IClock& WallClock() const;
    bool SystemLanguageIsChinese() const;
    static engine::Routine WaitForAnimation(const IAnimatorState* anim, std::string animationName,
                                            std::function<void()> callback);

    const engine::IClock* _clock = nullptr;
    PingSetup _ping;
};

}  // namespace kavo
