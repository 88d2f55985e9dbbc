/*
 * Runs delayed callbacks, a reachability ping and an animation wait as routines on one scene
 * component. The timer overloads and StartPing build a coroutine and hand it to AddTimer, as
 * AnimatorDelayed does when it has to wait, so StopTimer and StopAllTimer can end them. Date-time
 * timers and the ping read the wall clock through one accessor, so a clock set from outside serves
 * both.
 */
#include "platform/core/TimeManager.h"

#include <memory>

#include "engine/services/Http.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

namespace {

const engine::IClock& SystemWallClock() {
    // Made on first use and kept until the program exits, so the returned reference stays valid.
    static const engine::SystemClock clock;
    return clock;
}

}  // namespace

TimeManager& TimeManager::Instance(engine::Scene& scene) {
    return scene.Instance<TimeManager>();
}

// The first manager of the scene stays the one; a later one does not take its place.
void TimeManager::Awake() {
    scene().Instance<TimeManager>();
}

engine::RoutineHandle TimeManager::AddTimer(engine::Routine routine) {
    return StartRoutine(std::move(routine));
}

void TimeManager::StopTimer(engine::RoutineHandle routine) {
    if (routine)
        StopRoutine(routine);
}

void TimeManager::StopAllTimer() {
    StopAllRoutines();
}

engine::RoutineHandle TimeManager::AddTimer(float time, std::function<void()> callback) {
    return AddTimer(Schedule(time, std::move(callback)));
}

engine::RoutineHandle TimeManager::AddTimer(engine::UtcTime time, std::function<void()> callback) {
    return AddTimer(Schedule(SecondsUntil(time), std::move(callback)));
}

// The parameters are taken by value because the coroutine frame then owns them; a reference could
// dangle before the wait ends.
engine::Routine TimeManager::Schedule(float waitTime, std::function<void()> callback) {
    co_await engine::WaitSeconds(waitTime);
    if (callback)
        callback();
}

const engine::IClock& TimeManager::WallClock() const {
    return _clock != nullptr ? *_clock : SystemWallClock();
}

float TimeManager::SecondsUntil(engine::UtcTime time) const {
    // A float keeps 24 significant bits, so a wait of a year, about 31.5 million seconds, is exact
    // only to 2 seconds.
    return std::chrono::duration<float>(time - WallClock().UtcNow()).count();
}

bool TimeManager::IsChineseLanguage(std::string_view languageTag) {
    if (languageTag.size() < 2)
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The third character must be a separator, so "ZH" and "zh_TW" pass but "zha" does not. The
    // size test comes first and guards the index.
    return lower(languageTag[0]) == 'z' && lower(languageTag[1]) == 'h' &&
           (languageTag.size() == 2 || languageTag[2] == '-' || languageTag[2] == '_');
}

bool TimeManager::SystemLanguageIsChinese() const {
    return _ping.systemLanguage && IsChineseLanguage(_ping.systemLanguage());
}

engine::RoutineHandle TimeManager::StartPing(std::function<void(bool)> callback, float timeout,
                                             std::string url) {
    if (SystemLanguageIsChinese() && !_ping.chinaPingUrl.empty())
        url = _ping.chinaPingUrl;
    return AddTimer(Ping(std::move(url), timeout, std::move(callback)));
}

engine::Routine TimeManager::Ping(std::string url, float timeout,
                                  std::function<void(bool)> onResult) {
    using Milliseconds = std::chrono::duration<double, std::milli>;
    // Replaces even an address StartPing has already swapped in: with both set, the request goes
    // to chinaEchoUrl.
    if (SystemLanguageIsChinese() && !_ping.chinaEchoUrl.empty())
        url = _ping.chinaEchoUrl;
    const engine::IClock& clock = WallClock();
    const engine::UtcTime sent = clock.UtcNow();
    // A zero or negative timeout puts the limit at the sending time, so the loop is skipped and
    // the ping fails.
    const engine::UtcTime limit =
        sent + std::chrono::duration_cast<engine::UtcTime::duration>(
                   std::chrono::duration<double>(timeout > 0.0f ? timeout : 0.0f));
    Milliseconds remaining = limit - sent;
    bool succeeded = false;
    // The operation lives in the routine's frame, so stopping the routine ends the transfer.
    std::unique_ptr<engine::HttpOperation> ping;
    if (_ping.http != nullptr) {
        engine::HttpRequest request;
        request.method = engine::HttpMethod::Get;
        request.url = url;
        ping = std::make_unique<engine::HttpOperation>(_ping.http->Send(std::move(request)));
    }
    // Negative means no answer, which fails the test for success below.
    Milliseconds roundTrip{-1.0};
    while (ping != nullptr && !ping->IsDone() && remaining > Milliseconds(0)) {
        remaining = limit - clock.UtcNow();
        co_await engine::EndOfFrame();
    }
    // Any positive status is an answer, so a 404 shows the address can be reached as well as a 200
    // does.
    if (ping != nullptr && ping->IsDone() && ping->Status() > 0)
        roundTrip = clock.UtcNow() - sent;
    succeeded = remaining > Milliseconds(0) && roundTrip > Milliseconds(0);
    co_await engine::EndOfFrame();
    // Releases the operation before the callback runs.
    ping.reset();
    bool reachable = !_ping.networkReachable || _ping.networkReachable();
    // Prints the ping's own outcome, so it can say True while the callback gets false because the
    // device reports no network.
    PlatformDebugConsole::Print(std::string("TimeManager Ping() succeeded ") +
                                (succeeded ? "True" : "False"));
    if (onResult)
        onResult(succeeded && reachable);
}

engine::RoutineHandle TimeManager::AnimatorDelayed(const IAnimatorState* anim,
                                                   std::string animationName,
                                                   std::function<void()> callback,
                                                   bool waitForLastFrame) {
    if (!waitForLastFrame || anim == nullptr) {
        if (callback)
            callback();
        // No routine was started, so the handle is empty, and StopTimer ignores such a handle.
        return {};
    }
    return AddTimer(WaitForAnimation(anim, std::move(animationName), std::move(callback)));
}

engine::Routine TimeManager::WaitForAnimation(const IAnimatorState* anim, std::string animationName,
                                              std::function<void()> callback) {
    bool reached = false;
    while (true) {
        // Waiting at the head of the loop means the continue below also gives up a frame;
        // otherwise an inactive animator would keep the loop spinning.
        co_await engine::EndOfFrame();
        if (!anim->IsActive())
            continue;
        if (!anim->IsInTransition())
            reached = anim->IsCurrentState(animationName);
        // The share counts only once the named state has been seen, so another state at 0.95 does
        // not end the wait.
        if (reached && anim->NormalizedTime() >= kAnimationEndShare)
            break;
    }
    co_await engine::NextFrame();
    if (callback)
        callback();
}

}  // namespace kavo
