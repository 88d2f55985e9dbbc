/*
 * Tests how the connectivity flag follows probes, failed and successful calls, pausing and time.
 * Most cases run on a scripted transport, where a test queues a probe, answers or fails it, then
 * steps frames until the result has reached the component. Time advances with the frames, 64 to
 * the second, so limits can be checked to the frame. The last case repeats the double failure
 * against a real loopback server.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "LoopbackBackEnd.h"
#include "RestRig.h"
#include "engine/core/Log.h"
#include "engine/services/FakeHttpTransport.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {
namespace {

constexpr std::string_view kProbe = "https://probe.example.com/";

// The connectivity status over a scripted transport: the test answers each probe.
class NetworkStatusTest : public ::testing::Test {
  protected:
    NetworkStatusTest() {
        // Both switches are process-wide, so the destructor must set them back for the tests that
        // follow.
        PlatformDebugConsole::_showDebug = true;
        engine::Log::SetConsoleEcho(false);
        testing::RestRig::Options options;
        options.base = "https://api.example.com/v1";
        options.probeUrl = std::string(kProbe);
        options.probeTimeoutSeconds = 2.0;
        options.transport = &transport_;
        rig_ = std::make_unique<testing::RestRig>(std::move(options));
        rig_->SignInMember();
    }
    ~NetworkStatusTest() override {
        // The rig goes first, while the transport it points to and the listener's lines_ are still
        // alive.
        rig_.reset();
        PlatformDebugConsole::_showDebug = false;
        engine::Log::SetConsoleEcho(true);
    }

    NetworkStatus& Status() { return *rig_->network; }
    size_t Probes() const {
        // Counts probes ever sent, including answered and cancelled ones, so tests compare it with
        // an earlier count.
        size_t n = 0;
        for (const auto& r : transport_.Sent())
            n += r.url == kProbe ? 1 : 0;
        return n;
    }
    size_t ResultLines() const {
        size_t n = 0;
        // With start position 0, rfind matches only at the beginning of the line.
        for (const auto& l : lines_)
            n += l.rfind("NetworkStatus: Internet", 0) == 0 ? 1 : 0;
        return n;
    }
    // Starts the component and answers its first probe.
    void StartOnline() {
        // A fatal assertion in this helper leaves only the helper; the calling test runs on.
        rig_->Step();
        ASSERT_EQ(transport_.PendingCount(), 1u);
        transport_.Reply(200, "ok");
        rig_->Step(2);
        ASSERT_FALSE(Status().IsChecking());
    }
    void GoOffline() {
        StartOnline();
        Status().Check();
        transport_.FailConnection("Could not resolve host");
        // A single step matters: no offline frame has been counted yet, so the five-second test
        // can start its count from zero.
        rig_->Step();  // the result arrives after this frame's Update
        ASSERT_FALSE(Status().isConnected);
    }

    engine::FakeHttpTransport transport_;
    std::unique_ptr<testing::RestRig> rig_;
    std::vector<std::string> lines_;
    // As a member it is listening before the constructor body builds the rig, so early lines are
    // caught as well.
    engine::ScopedLogListener listener_{
        [this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); }};
};

TEST_F(NetworkStatusTest, TheFirstProbeRunsAtStartAndItsAnswerSetsTheFlag) {
    rig_->Step();
    // The flag starts out true, before any answer has arrived.
    EXPECT_TRUE(Status().isConnected);
    EXPECT_TRUE(Status().IsChecking());
    ASSERT_EQ(transport_.PendingCount(), 1u);
    const engine::HttpRequest& probe = transport_.Pending();
    EXPECT_EQ(probe.method, engine::HttpMethod::Get);
    EXPECT_TRUE(probe.headers.empty()) << "no headers of the platform's own";
    transport_.Reply(200, "ok");
    rig_->Step(2);
    EXPECT_TRUE(Status().isConnected);
    EXPECT_FALSE(Status().IsChecking());
    EXPECT_EQ(ResultLines(), 1u);
}

TEST_F(NetworkStatusTest, AnErrorStatusOrNoConnectionIsOffline) {
    StartOnline();
    Status().Check();
    transport_.Reply(503, "busy");
    rig_->Step(2);
    EXPECT_FALSE(Status().isConnected);
    Status().Check();
    transport_.FailConnection("Connection refused");
    rig_->Step(2);
    EXPECT_FALSE(Status().isConnected);
}

TEST_F(NetworkStatusTest, TwoFailedCallsInOneFrameStartTwoChecksAndOnlyTheSecondReports) {
    StartOnline();
    const size_t resultsBefore = ResultLines();
    rig_->requester->OnCallFailed(REST::GET_SYSTEM_STATUS, "first");
    rig_->requester->OnCallFailed(REST::GET_SYSTEM_STATUS, "second");
    // One probe from the start plus one for each failed call.
    EXPECT_EQ(Probes(), 3u);
    EXPECT_EQ(transport_.Cancelled(), 1u) << "the first check's probe is dropped";
    ASSERT_EQ(transport_.PendingCount(), 1u);
    transport_.FailConnection("Network is unreachable");
    // The extra frames give a late report from the first check time to show up and break the
    // count.
    rig_->Step(3);
    EXPECT_EQ(ResultLines(), resultsBefore + 1);
    EXPECT_FALSE(Status().isConnected);
}

TEST_F(NetworkStatusTest, WhileOfflineItProbesAgainOnceMoreThanFiveSecondsHavePassed) {
    GoOffline();
    const size_t probes = Probes();
    // 320 frames of 1/64 s make 5.0 s, which is not yet enough; the 321st passes the limit.
    rig_->Step(320);  // exactly 5 s of frames
    EXPECT_EQ(Probes(), probes);
    rig_->Step();
    EXPECT_EQ(Probes(), probes + 1);
    // While that probe runs no other starts, and the flag keeps its value.
    rig_->Step(400);
    // 400 frames are 6.25 s, beyond this probe's own 2 s limit. The 4.25 s left after it are too
    // short for another, provided the wait starts over once the probe ends.
    EXPECT_EQ(Probes(), probes + 1);
    EXPECT_FALSE(Status().isConnected);
}

TEST_F(NetworkStatusTest, ASuccessfulCallWhileOfflineConnectsAtOnceWithoutAProbe) {
    GoOffline();
    // Counts requests of every kind, so the later comparison rules out more than probes.
    const size_t sent = transport_.Sent().size();
    rig_->requester->OnCallSucceed(REST::GET_SYSTEM_STATUS, "{}");
    EXPECT_TRUE(Status().isConnected);
    // 6.25 s is longer than the retry interval, so a component that still believed itself offline
    // would have probed.
    rig_->Step(400);
    EXPECT_EQ(transport_.Sent().size(), sent);
}

TEST_F(NetworkStatusTest, ResumingProbesAndPausingDoesNot) {
    StartOnline();
    const size_t probes = Probes();
    rig_->engine.SetApplicationPaused(true);
    EXPECT_EQ(Probes(), probes);
    rig_->engine.SetApplicationPaused(false);
    EXPECT_EQ(Probes(), probes + 1);
}

TEST_F(NetworkStatusTest, AProbeWithoutAnAnswerCountsAsOfflineAtItsTimeLimit) {
    StartOnline();
    Status().Check();
    // 127 / 64 is about 1.98 s; the two frames stepped later bring it to about 2.02 s.
    rig_->Step(127);  // just under 2 s
    EXPECT_TRUE(Status().IsChecking());
    EXPECT_TRUE(Status().isConnected) << "the flag keeps its value while a probe runs";
    rig_->Step(2);
    EXPECT_FALSE(Status().IsChecking());
    EXPECT_FALSE(Status().isConnected);
    EXPECT_EQ(transport_.PendingCount(), 0u) << "the transfer was ended";
}

TEST(NetworkStatusLoopback, TwoFailedCallsInOneFrameAgainstARealServer) {
    engine::Log::SetConsoleEcho(false);
    PlatformDebugConsole::_showDebug = true;
    // Guards lines, since with a real transport log lines may come from another thread.
    std::mutex mutex;
    std::vector<std::string> lines;
    engine::ScopedLogListener listener([&](engine::LogLevel, std::string_view line) {
        std::lock_guard lock(mutex);
        if (line.rfind("NetworkStatus: Internet", 0) == 0)
            lines.emplace_back(line);
    });
    {
        // Declared before the rig, so the server outlives it. Both end with this block, while the
        // listener is still in place.
        testing::LoopbackBackEnd server;
        testing::RestRig::Options options;
        options.base = server.Base();
        options.probeUrl = server.Origin() + "/health";
        testing::RestRig rig(std::move(options));
        rig.SignInMember();
        rig.Step();
        // The start-up probe has to finish first, so that clearing the lines leaves only the
        // results of the two failures.
        ASSERT_TRUE(rig.StepUntil([&] { return !rig.network->IsChecking(); }));
        {
            std::lock_guard lock(mutex);
            lines.clear();
        }
        // Two calls fail in the same frame: the second's probe replaces the first's.
        rig.requester->OnCallFailed(REST::GET_SYSTEM_STATUS, "first");
        rig.requester->OnCallFailed(REST::GET_EVENT_AMOUNTS, "second");
        ASSERT_TRUE(rig.StepUntil([&] { return !rig.network->IsChecking(); }));
        // Ten more frames leave room for a stray second result from the replaced probe.
        rig.Step(10);
        // Taken last and so released first: a line logged while the rig and server shut down can
        // still take the mutex.
        std::lock_guard lock(mutex);
        // The calls were only reported as failed; "/health" still answers 200, hence a single
        // "Available".
        EXPECT_EQ(lines, (std::vector<std::string>{"NetworkStatus: Internet Available!"}));
    }
    PlatformDebugConsole::_showDebug = false;
    engine::Log::SetConsoleEcho(true);
}

}  // namespace
}  // namespace kavo
