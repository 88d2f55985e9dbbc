#include "platform/core/TimeManager.h"

namespace kavo {

namespace {

const engine::IClock& SystemWallClock() {
    static const engine::SystemClock clock;
    return clock;
}

}  // namespace

TimeManager& TimeManager::Instance(engine::Scene& scene) { return scene.Instance<TimeManager>(); }

void TimeManager::Awake() { scene().RegisterInstance<TimeManager>(this); }

engine::RoutineHandle TimeManager::AddTimer(engine::Routine routine) {
    return StartRoutine(std::move(routine));
}

void TimeManager::StopTimer(engine::RoutineHandle routine) {
    if (routine) StopRoutine(routine);
}

void TimeManager::StopAllTimer() { StopAllRoutines(); }

engine::RoutineHandle TimeManager::AddTimer(float time, std::function<void()> callback) {
    return AddTimer(Schedule(time, std::move(callback)));
}

engine::RoutineHandle TimeManager::AddTimer(engine::UtcTime time, std::function<void()> callback) {
    return AddTimer(Schedule(SecondsUntil(time), std::move(callback)));
}

engine::Routine TimeManager::Schedule(float waitTime, std::function<void()> callback) {
    co_await engine::WaitSeconds(waitTime);
    if (callback) callback();
}

float TimeManager::SecondsUntil(engine::UtcTime time) const {
    const engine::IClock& clock = clock_ != nullptr ? *clock_ : SystemWallClock();
    return std::chrono::duration<float>(time - clock.UtcNow()).count();
}

}  // namespace kavo
