/*
 * Drives TimeManager through a headless engine, so that timers, pings and animation waits can be
 * checked frame by frame without real waiting. The base fixture hands one fake clock to the
 * engine, the runner and the manager. A typical test registers a callback, steps the runner and
 * then reads what the callback left in captured variables. PingTest adds a fake transport, where
 * the test itself decides whether and how a request is answered.
 */
#include "platform/core/TimeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/Http.h"

namespace kavo {
namespace {

// A power of two keeps sums of frames exact in binary: 32 frames are exactly 0.5 s, so a test can
// name the very frame on which a timer fires.
constexpr double kFrame = 1.0 / 64.0;

class TimeManagerTest : public ::testing::Test {
  protected:
    TimeManagerTest() {
        manager = &TimeManager::Instance(engine.GetScene());
        manager->SetWallClock(clock);
    }

    // Order matters: the engine is built from the clock and the runner from both, so each must be
    // declared after what it uses.
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, kFrame, &clock};
    TimeManager* manager = nullptr;
};

TEST_F(TimeManagerTest, InstanceIsOneObjectNamedAfterTheManager) {
    EXPECT_EQ(&TimeManager::Instance(engine.GetScene()), manager);
    EXPECT_EQ(manager->gameObject().Name(), "TimeManager");
}

TEST_F(TimeManagerTest, AHalfSecondTimerFiresOnceAfterHalfASecondOfGameTime) {
    int calls = 0;
    double firedAt = -1.0;
    manager->AddTimer(0.5f, [&] {
        ++calls;
        firedAt = engine.Time().time;
    });
    runner.Step(31);  // 31/64 s: not yet
    EXPECT_EQ(calls, 0);
    runner.Step(1);  // 32/64 s
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(firedAt, 0.5);
    // Four times the delay again shows that the timer does not repeat; the zero count below shows
    // that its routine has ended too.
    runner.StepSeconds(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine.GetScene().Routines().CountFor(manager), 0u);
}

TEST_F(TimeManagerTest, GameTimeThatStandsStillHoldsTheTimer) {
    int calls = 0;
    manager->AddTimer(0.25f, [&] { ++calls; });
    engine.GetGameClock().SetTimeScale(0.0);
    // Frames still run here, 64 of them, but at scale 0 they add no game time. The 0.25 s timer
    // then needs its full 16 frames.
    runner.StepSeconds(1.0);
    EXPECT_EQ(calls, 0);
    engine.GetGameClock().SetTimeScale(1.0);
    runner.StepSeconds(0.25);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeManagerTest, ANullCallbackIsSkippedAndTheTimerEnds) {
    engine::RoutineHandle handle = manager->AddTimer(0.5f, std::function<void()>());
    EXPECT_TRUE(engine.GetScene().Routines().IsRunning(handle));
    runner.StepSeconds(1.0);
    EXPECT_FALSE(engine.GetScene().Routines().IsRunning(handle));
    // 0.1 s is 6.4 frames, so the timer is due by the seventh; 0.5 s leaves ample room.
    manager->AddTimer(0.1f, std::function<void(int)>(), 3);
    runner.StepSeconds(0.5);
    EXPECT_EQ(engine.GetScene().Routines().CountFor(manager), 0u);
}

TEST_F(TimeManagerTest, ATimerWithAParameterPassesIt) {
    std::string got;
    // The type is spelled out because a lambda gives the compiler nothing to deduce it from.
    manager->AddTimer<std::string>(
        0.0f, [&](std::string s) { got = std::move(s); }, "ready");
    EXPECT_TRUE(got.empty());  // never inside the call
    runner.Step();
    EXPECT_EQ(got, "ready");
}

TEST_F(TimeManagerTest, ADateTimeTimerTenSecondsAheadFiresAfterAboutTenSeconds) {
    int calls = 0;
    manager->AddTimer(clock.UtcNow() + std::chrono::seconds(10), [&] { ++calls; });
    // The 0.1 s margins absorb rounding to whole frames: 9.9 s is 633.6 frames, below the 640 of
    // ten seconds, and the next 12.8 pass it.
    runner.StepSeconds(9.9);
    EXPECT_EQ(calls, 0);
    runner.StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeManagerTest, ADateTimeInThePastFiresOnTheNextFrame) {
    int calls = 0;
    // A target already passed acts like a zero delay: the callback still waits for a frame instead
    // of running inside AddTimer.
    manager->AddTimer(clock.UtcNow() - std::chrono::seconds(30), [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    runner.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeManagerTest, StoppedTimersNeverFire) {
    int calls = 0;
    engine::RoutineHandle one = manager->AddTimer(0.25f, [&] { ++calls; });
    // Adding 10 instead of 1 lets the sum tell which timer fired: a total of 10 means this one
    // alone.
    manager->AddTimer(0.25f, [&] { calls += 10; });
    manager->StopTimer(one);
    runner.StepSeconds(0.5);
    EXPECT_EQ(calls, 10);
    manager->AddTimer(0.25f, [&] { ++calls; });
    manager->AddTimer(0.5f, [&] { ++calls; });
    manager->StopAllTimer();
    runner.StepSeconds(1.0);
    EXPECT_EQ(calls, 10);
}

// --- The ping ---

class PingTest : public TimeManagerTest {
  protected:
    PingTest() {
        TimeManager::PingSetup setup;
        setup.http = &http;
        setup.chinaPingUrl = "https://ping.example.cn/";
        setup.chinaEchoUrl = "https://echo.example.cn/";
        // The lambdas read the fixture's members when called, so a test can change language or
        // reachable after this setup.
        setup.systemLanguage = [this] { return language; };
        setup.networkReachable = [this] { return reachable; };
        manager->SetPingSetup(std::move(setup));
    }

    void Ping(float timeout = 2.0f) {
        manager->StartPing([this](bool ok) { result = ok; }, timeout, "https://example.com/");
    }

    // Must precede http, which is built on it.
    engine::FakeHttpTransport transport;
    engine::Http http{engine, transport};
    std::string language = "en-GB";
    bool reachable = true;
    // Empty until the callback runs, which keeps "no answer yet" apart from a reported failure.
    std::optional<bool> result;
};

TEST_F(PingTest, AnAnswerInTimeSucceeds) {
    Ping();
    runner.Step(3);
    ASSERT_EQ(transport.PendingCount(), 1u);
    EXPECT_EQ(transport.Pending().url, "https://example.com/");
    transport.Reply(204);
    runner.Step(3);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
}

TEST_F(PingTest, AnErrorStatusStillProvesTheWayThere) {
    Ping();
    // Any HTTP response counts as success, whatever its status; only the connection matters.
    transport.Reply(503);
    runner.Step(4);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
}

struct PingFailure {
    const char* name;
    bool answer;        // the server answers before the limit
    bool connectionOk;  // the answer is a response, not a connection failure
    bool reachable;     // the device reports reachability
};

// WithParamInterface adds just the parameter, since PingTest already derives from ::testing::Test.
class PingFailures : public PingTest, public ::testing::WithParamInterface<PingFailure> {};

TEST_P(PingFailures, ReportFalse) {
    const PingFailure& c = GetParam();
    reachable = c.reachable;
    Ping(1.0f);
    if (c.answer) {
        // Read only when there is an answer, so its value in NoAnswerWithinTheLimit has no effect.
        // DeviceNotReachable gets a 200 and must still report false.
        if (c.connectionOk)
            transport.Reply(200);
        else
            transport.FailConnection("refused");
    }
    runner.StepSeconds(1.5);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

INSTANTIATE_TEST_SUITE_P(Cases, PingFailures,
                         ::testing::Values(PingFailure{"NoAnswerWithinTheLimit", false, true, true},
                                           PingFailure{"ConnectionRefused", true, false, true},
                                           PingFailure{"DeviceNotReachable", true, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PingTest, TheTimeLimitEndsThePingAndItsTransfer) {
    Ping(0.5f);
    runner.StepSeconds(0.25);
    EXPECT_FALSE(result.has_value());
    runner.StepSeconds(0.5);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    // The request is cancelled at the limit, not left running after the caller has its result.
    EXPECT_EQ(transport.Cancelled(), 1u);
}

TEST_F(PingTest, AChineseSystemLanguageUsesTheEchoAddress) {
    language = "zh-Hant-TW";
    Ping();
    // No frame has run yet: StartPing itself picks the address and sends. The echo address
    // replaces the one the caller passed.
    ASSERT_EQ(transport.Sent().size(), 1u);
    EXPECT_EQ(transport.Sent()[0].url, "https://echo.example.cn/");
}

TEST_F(PingTest, WithoutHttpEveryPingFails) {
    // An empty setup replaces the constructor's; the callback must still come, with false.
    manager->SetPingSetup({});
    Ping();
    runner.Step(2);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

// "zha" guards against a bare prefix check: after "zh" the tag must end or go on with a separator,
// hyphen or underscore. Case is ignored.
TEST(ChineseLanguage, IsToldByTheTag) {
    EXPECT_TRUE(TimeManager::IsChineseLanguage("zh"));
    EXPECT_TRUE(TimeManager::IsChineseLanguage("zh-CN"));
    EXPECT_TRUE(TimeManager::IsChineseLanguage("ZH_tw"));
    EXPECT_FALSE(TimeManager::IsChineseLanguage("zu"));
    EXPECT_FALSE(TimeManager::IsChineseLanguage("zha"));
    EXPECT_FALSE(TimeManager::IsChineseLanguage(""));
}

// --- The animation wait ---

class FakeAnimator final : public IAnimatorState {
  public:
    // Tests set these fields directly between frames. The defaults describe an active animator in
    // a state other than the awaited "Open".
    bool active = true;
    bool inTransition = false;
    std::string state = "Idle";
    float normalized = 0.0f;

    bool IsActive() const override { return active; }
    bool IsInTransition() const override { return inTransition; }
    bool IsCurrentState(std::string_view name) const override { return state == name; }
    float NormalizedTime() const override { return normalized; }
};

// Either a null animator or a false last argument is enough to skip the wait; no frame is stepped
// before the check.
TEST_F(TimeManagerTest, AnAnimationWaitWithoutAnimatorOrLastFrameCallsAtOnce) {
    int calls = 0;
    FakeAnimator animator;
    manager->AnimatorDelayed(
        &animator, "Open", [&] { ++calls; }, false);
    manager->AnimatorDelayed(
        nullptr, "Open", [&] { ++calls; }, true);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimeManagerTest, AnAnimationWaitCallsTheFrameAfterTheStateIsNearlyPlayed) {
    int calls = 0;
    FakeAnimator animator;
    manager->AnimatorDelayed(
        &animator, "Open", [&] { ++calls; }, true);
    runner.Step(3);
    animator.state = "Open";
    animator.normalized = 0.5f;
    runner.Step(3);
    EXPECT_EQ(calls, 0);
    // Inactive: the wait goes on without looking.
    animator.active = false;
    // Far enough to finish the wait, as the frames after reactivation show, so only the inactive
    // animator holds it back.
    animator.normalized = 0.95f;
    runner.Step(3);
    EXPECT_EQ(calls, 0);
    animator.active = true;
    runner.Step(1);  // seen at the end of this frame
    EXPECT_EQ(calls, 0);
    runner.Step(1);
    EXPECT_EQ(calls, 1);
    runner.Step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeManagerTest, ATransitionKeepsThePreviousAnswer) {
    int calls = 0;
    FakeAnimator animator;
    manager->AnimatorDelayed(
        &animator, "Open", [&] { ++calls; }, true);
    // The answer kept is "not in the state", so even a fully played "Open" brings no call until
    // the transition ends. Then one frame sees it and the next calls.
    animator.inTransition = true;
    animator.state = "Open";  // not taken while in transition
    animator.normalized = 1.0f;
    runner.Step(4);
    EXPECT_EQ(calls, 0);
    animator.inTransition = false;
    runner.Step(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kavo
