/*
 * Steps an engine by hand to check when TimeManager runs its timers. Engine, runner and manager
 * share one fake clock, so game time and wall time advance together, 1/64 second a frame, and no
 * test waits in real time. Timers are added with a wait in seconds or a point in time, and the
 * frames stepped decide whether they are due.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "platform/core/TimeManager.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;

class TimeManagerTest : public ::testing::Test {
  protected:
    TimeManagerTest() { manager_.SetWallClock(clock_); }

    // The order of these members matters: the engine uses the clock, the runner uses both, and the
    // manager lives in the engine's scene.
    engine::FakeClock clock_;
    engine::Engine engine_{clock_};
    // 1/64 has an exact binary form, so frame times add up without rounding: 32 frames are exactly
    // 0.5 seconds.
    engine::HeadlessRunner runner_{engine_, 1.0 / 64.0, &clock_};
    TimeManager& manager_ = TimeManager::Instance(engine_.GetScene());
};

TEST_F(TimeManagerTest, InstanceIsOneObjectNamedTimeManager) {
    EXPECT_EQ(&TimeManager::Instance(engine_.GetScene()), &manager_);
    EXPECT_EQ(manager_.gameObject().Name(), "TimeManager");
    engine::GameObject& other = engine_.GetScene().CreateObject("Other");
    // A second manager in the same scene must not replace the one Instance already returned.
    other.AddComponent<TimeManager>();
    EXPECT_EQ(&TimeManager::Instance(engine_.GetScene()), &manager_) << "the first one stays";
}

TEST_F(TimeManagerTest, AHalfSecondTimerFiresOnceAfterHalfASecondOfGameTime) {
    int fired = 0;
    double firedAt = -1.0;
    manager_.AddTimer(0.5f, [&] {
        ++fired;
        firedAt = manager_.Time().time;
    });
    // 31 frames make 0.484375 seconds, just short of the wait; the next frame reaches 0.5. The 64
    // frames after that show the timer does not repeat.
    runner_.Step(31);
    EXPECT_EQ(fired, 0);
    runner_.Step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(firedAt, 0.5);
    runner_.Step(64);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimeManagerTest, ANullCallbackIsSkippedAndAZeroWaitFiresOnTheNextFrame) {
    manager_.AddTimer(0.1f, std::function<void()>{});
    int fired = 0;
    manager_.AddTimer(0.0f, [&] { ++fired; });
    EXPECT_EQ(fired, 0) << "never inside the call";
    runner_.Step(1);
    EXPECT_EQ(fired, 1);
    // With the first frame this makes 17, or about 0.27 seconds, which is past the 0.1 second
    // wait. The timer with the null callback has ended too, and no routine is left on the manager.
    runner_.Step(16);
    EXPECT_EQ(manager_.scene().Routines().CountFor(&manager_), 0u);
}

TEST_F(TimeManagerTest, ADateTimeTimerTenSecondsAheadFiresAfterTenSeconds) {
    bool fired = false;
    manager_.AddTimer(clock_.UtcNow() + 10s, [&] { fired = true; });
    runner_.StepSeconds(9.9);
    EXPECT_FALSE(fired);
    // Brings the total to about 10.1 seconds, past the due time.
    runner_.StepSeconds(0.2);
    EXPECT_TRUE(fired);

    bool past = false;
    manager_.AddTimer(clock_.UtcNow() - 30s, [&] { past = true; });
    runner_.Step(1);
    EXPECT_TRUE(past) << "a time in the past fires on the next frame";
}

TEST_F(TimeManagerTest, TimersWithAParameterAndStopping) {
    int got = 0;
    manager_.AddTimer<int>(0.25f, std::function<void(int)>([&](int v) { got = v; }), 42);
    // Due at the same moment as the timer above. Had it not been stopped, it could overwrite 42
    // with -1 within the 20 frames, which last 0.3125 seconds.
    engine::RoutineHandle stopped = manager_.AddTimer(0.25f, [&] { got = -1; });
    manager_.StopTimer(stopped);
    runner_.Step(20);
    EXPECT_EQ(got, 42);

    bool any = false;
    manager_.AddTimer(0.1f, [&] { any = true; });
    manager_.AddTimer(clock_.UtcNow() + 1s, [&] { any = true; });
    // Has to stop both sorts of timer, the one with a wait and the one with a date. The 128 frames
    // that follow last two seconds, longer than either.
    manager_.StopAllTimer();
    runner_.Step(128);
    EXPECT_FALSE(any);
}

TEST_F(TimeManagerTest, HostedRoutinesOutliveTheObjectThatAskedForThem) {
    engine::GameObject& asker = engine_.GetScene().CreateObject("Asker");
    bool fired = false;
    manager_.AddTimer(0.2f, [&] { fired = true; });
    // The routine is hosted by the manager, so the loss of another object does not end it. 16
    // frames are 0.25 seconds, past the wait of 0.2.
    engine_.GetScene().Destroy(asker);
    runner_.Step(16);
    EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace kavo
