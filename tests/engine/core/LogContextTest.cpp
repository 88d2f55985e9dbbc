// Log lines carry the hook, routine and object they were written in.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace {

using namespace engine;

// A listener copies log entries into a vector, and the tests look them up by message text to check
// the context stored with them. Components write or throw from their hooks while a headless runner
// steps the engine on a fake clock. A test therefore has to produce its lines before it searches
// for them.
struct Line {
    std::string message;
    LogContext context;
};

// Writes a line in Update, and from a routine started in Start (its first step inside Start,
// its second on the next frame, outside any hook).
class Writer : public Component {
  protected:
    void Start() override { StartRoutine(Steps()); }
    void Update() override {
        // Limits the line to one frame, as the test steps several.
        if (Time().frameCount == 1)
            Log::Info("in update");
    }

  private:
    Routine Steps() {
        Log::Info("first step");
        co_await NextFrame();
        Log::Warning("second step");
    }
};

class LogContextTest : public ::testing::Test {
  protected:
    LogContextTest() {
        Log::SetConsoleEcho(false);
        token_ = Log::AddEntryListener([this](const Log::Entry& e) {
            lines_.push_back({std::string(e.message), e.context});
        });
    }
    ~LogContextTest() override {
        // The listener captures this and appends to lines_, so it has to go before the members are
        // destroyed.
        Log::RemoveEntryListener(token_);
        Log::SetConsoleEcho(true);
    }
    // Returns the first match in logging order, or null if there is none. The pointer leads into
    // lines_, so a later log line may leave it dangling.
    const LogContext* Find(const std::string& message) const {
        for (const Line& l : lines_)
            if (l.message == message)
                return &l.context;
        return nullptr;
    }

    std::vector<Line> lines_;
    EventToken token_ = 0;
    FakeClock clock_;
    Engine engine_{clock_};
    // Declared last because it is built from engine_ and clock_, and engine_ in turn from clock_.
    HeadlessRunner runner_{engine_, 1.0 / 64.0, &clock_};
};

TEST_F(LogContextTest, HooksAndRoutinesNameThemselvesAndTheirObject) {
    GameObject& parent = engine_.GetScene().CreateObject("Canvas");
    engine_.GetScene().CreateObject("Writer", &parent).AddComponent<Writer>();
    // The second step needs a frame after the one that runs Start, so a single step would not do.
    runner_.Step(3);

    struct Case {
        const char* message;
        const char* hook;
        bool inRoutine;
    };
    for (const Case& c : {Case{"in update", "Update", false}, Case{"first step", "Start", true},
                          Case{"second step", "", true}}) {
        SCOPED_TRACE(c.message);
        const LogContext* ctx = Find(c.message);
        ASSERT_NE(ctx, nullptr);
        EXPECT_EQ(ctx->hook, c.hook);
        EXPECT_EQ(ctx->routine != 0, c.inRoutine);
        EXPECT_EQ(ctx->component, "Writer");
        EXPECT_EQ(ctx->objectPath, "Canvas/Writer");
    }
    const LogContext* first = Find("first step");
    const LogContext* second = Find("second step");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The routine keeps one id across its co_await, which ties both lines to the same run.
    EXPECT_EQ(first->routine, second->routine);
}

TEST_F(LogContextTest, ALineOutsideTheFrameOrOnAnotherThreadHasNoContext) {
    Log::Info("outside");
    // Joined before the lookups, since the fixture puts no lock around lines_.
    std::thread([] { Log::Info("other thread"); }).join();
    const LogContext* outside = Find("outside");
    const LogContext* other = Find("other thread");
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(outside->Empty());
    EXPECT_TRUE(other->Empty());
}

TEST_F(LogContextTest, AnExceptionInAHookIsLoggedWithThatHook) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    engine_.GetScene().CreateObject("Bad").AddComponent<Thrower>();
    runner_.Step(1);
    ASSERT_FALSE(lines_.empty());
    // Takes the newest entry, so anything logged after the exception would fail the checks below.
    const Line& last = lines_.back();
    EXPECT_NE(last.message.find("boom"), std::string::npos);
    EXPECT_EQ(last.context.hook, "Update");
    EXPECT_EQ(last.context.objectPath, "Bad");
}

}  // namespace
