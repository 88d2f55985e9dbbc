// Small value types of the core: rounding, curves, the random source and the clocks.
#include <set>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4; everything else goes to the
// nearest integer.
TEST(Mathf, RoundHalfToEven) {
    struct Case {
        double in, out;
    };
    // The -0.5 row also accepts negative zero, which compares equal to 0. In the last row 1e15 +
    // 0.5 is still exact in a double, so it is a real tie and falls to the even 1e15.
    for (Case c : {Case{0.5, 0},
                   {1.5, 2},
                   {2.5, 2},
                   {3.5, 4},
                   {-0.5, 0},
                   {-1.5, -2},
                   {-2.5, -2},
                   {2.4999, 2},
                   {2.5001, 3},
                   {-2.6, -3},
                   {7.0, 7},
                   {1e15 + 0.5, 1e15}}) {
        EXPECT_EQ(Mathf::RoundHalfToEven(c.in), c.out) << c.in;
    }
    EXPECT_EQ(Mathf::RoundToInt(6.5f), 6);
}

// Converting a float outside the int64 range is undefined in C++, so the limits have to be tested
// before the cast. Infinities clamp to the matching end and NaN becomes 0.
TEST(Mathf, SaturatingToInt64NeverLeavesTheRange) {
    struct Case {
        float in;
        int64_t out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Floats just below 2^63 are 2^39 apart, which makes the largest one 2^63 - 549755813888.
    // INT64_MAX itself has no float: it rounds up to 2^63, so that value must already count as out
    // of range.
    const Case cases[] = {{0.0f, 0},
                          {13.0f, 13},
                          {-7.0f, -7},
                          {9.2233715e18f, 9223371487098961920},  // the largest float below 2^63
                          {9.2233720e18f, INT64_MAX},            // 2^63
                          {1e30f, INT64_MAX},
                          {inf, INT64_MAX},
                          {-inf, INT64_MIN},
                          {std::nanf(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::SaturatingToInt64(c.in), c.out) << c.in;
}

struct DampCase {
    const char* name;
    float from;
    float to;
    float dt;  // seconds a frame
};

// From rest to the target at several frame lengths, the long ones included: it never passes
// the target and it gets there.
TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    // The last two rows take steps close to or far beyond the 0.8 smoothing time, where a plain
    // integration step could jump past the target.
    const DampCase cases[] = {
        {"up, 60 fps", 0.0f, 100.0f, 1.0f / 60.0f},
        {"down, 60 fps", 50.0f, -30.0f, 1.0f / 60.0f},
        {"up, long frames", 0.0f, 100.0f, 0.5f},
        {"down, one huge frame", 10.0f, -10.0f, 5.0f},
    };
    for (const DampCase& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.from;
        float v = 0.0f;
        float before = std::abs(c.to - x);
        for (float t = 0.0f; t < 20.0f; t += c.dt) {
            // The velocity v carries over from one frame to the next; starting it at 0 again each
            // time would lose the motion built up so far.
            x = Mathf::SmoothDamp(x, c.to, v, 0.8f, c.dt);
            const float left = std::abs(c.to - x);
            // The slack of 1e-4 absorbs float rounding once x is almost at the target.
            ASSERT_LE(left, before + 1e-4f) << "it never turns back";
            ASSERT_TRUE(c.to > c.from ? x <= c.to : x >= c.to) << "no overshoot at t=" << t;
            before = left;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
        EXPECT_NEAR(v, 0.0f, 1e-3f);
    }
}

TEST(AnimationCurve, PresetsHaveTheirShapes) {
    struct Case {
        AnimationCurve curve;
        float at, expected;
    };
    // At 0.5, ease-in gives t² = 0.25 and ease-out 1 - (1 - t)² = 0.75. Ease-in-out follows 3t² -
    // 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625. A curve without keys evaluates to 0.
    const Case cases[] = {
        {AnimationCurve::Linear(0, 0, 2, 4), 1.0f, 2.0f},
        {AnimationCurve::EaseIn(0, 0, 1, 1), 0.5f, 0.25f},
        {AnimationCurve::EaseOut(0, 0, 1, 1), 0.5f, 0.75f},
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {AnimationCurve::EaseInOut(1, 10, 3, 20), 0.0f, 10.0f},  // held before the first key
        {AnimationCurve::EaseInOut(1, 10, 3, 20), 9.0f, 20.0f},  // and after the last
        {AnimationCurve(), 0.3f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.at), c.expected, 1e-6f) << c.at;
}

TEST(AnimationCurve, ThreeKeysPassThroughEveryKey) {
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_GT(curve.Evaluate(0.25f), 0.0f);
    EXPECT_LT(curve.Evaluate(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Duration(), 1.0f);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    // One equal draw from two seeds would prove nothing, so a single difference anywhere in the
    // 100 draws is enough.
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
    std::set<int> seen;
    // The integer range leaves out its upper bound, so -3 to 3 yields the six values -3 to 2,
    // while the float range may return either end.
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = a.Range(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_EQ(seen.size(), 6u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(GameClock, CapsLongFramesAndHonoursTheTimeScale) {
    GameClock clock;
    clock.Advance(5.0);  // back from the background
    EXPECT_DOUBLE_EQ(clock.Now().deltaTime, GameClock::kMaxFrameSeconds);
    // A time scale of 0 freezes deltaTime only; the unscaled delta still reports the 0.25 s.
    clock.SetTimeScale(0.0);
    clock.Advance(0.25);
    EXPECT_DOUBLE_EQ(clock.Now().deltaTime, 0.0);
    EXPECT_DOUBLE_EQ(clock.Now().unscaledDeltaTime, 0.25);
    clock.SetTimeScale(1.0);
    // A clock that steps backwards yields a delta of 0, never a negative one, yet the call still
    // counts as a frame, the third here.
    clock.Advance(-1.0);
    EXPECT_DOUBLE_EQ(clock.Now().deltaTime, 0.0);
    EXPECT_EQ(clock.Now().frameCount, 3u);
}

TEST(Clock, FakeClockGivesLocalTimeFromItsOffset) {
    FakeClock clock(UtcTime(std::chrono::seconds(1000)), std::chrono::hours(2));
    clock.Advance(std::chrono::duration<double>(0.5));
    EXPECT_EQ(clock.UtcNow().time_since_epoch(), std::chrono::milliseconds(1000500));
    EXPECT_EQ(clock.LocalNow() - clock.UtcNow(), std::chrono::hours(2));
}

}  // namespace
}  // namespace engine
