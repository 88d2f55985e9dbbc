// Connections that no honest client makes, against the devserver program: bodies without end
// in every framing, heads without end, idle and one-byte-a-second connections. Each is
// refused or closed at once or within its time limit, and honest clients are served all the
// while.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RawConnection.h"
#include "TestSupport.h"
#include "tests/support/DevServerProcess.h"

namespace devtest {
namespace {

using namespace std::chrono_literals;

// The program's time limits are shortened through its environment, so that the slow
// connections' tests take seconds.
constexpr int kIdleSeconds = 1;
constexpr int kRequestSeconds = 2;
// Far quicker than any limit, far slower than a hang.
constexpr auto kPrompt = 1500ms;

class HostileConnectionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        ::setenv("KAVO_DEVSERVER_IDLE_TIMEOUT", std::to_string(kIdleSeconds).c_str(), 1);
        ::setenv("KAVO_DEVSERVER_REQUEST_TIMEOUT", std::to_string(kRequestSeconds).c_str(), 1);
        server_ = std::make_unique<testsupport::DevServerProcess>(dir_->Path());
        const bool started = server_->Start();
        ::unsetenv("KAVO_DEVSERVER_IDLE_TIMEOUT");
        ::unsetenv("KAVO_DEVSERVER_REQUEST_TIMEOUT");
        ASSERT_TRUE(started) << "the program did not start";
    }
    static void TearDownTestSuite() {
        server_.reset();
        dir_.reset();
    }

    static int Port() { return server_->Port(); }
    // A signed GET of the system status, as the game client sends it; its status.
    static int HonestStatusRequest() {
        SignedClient client(server_->Origin(), TestSettings(dir_->Path()).digestSecret);
        return client.Get("/v1/system").status;
    }

    // Sends `head`, then `filler` again and again, up to `most` bytes in all, looking for an
    // answer after each piece. The answer's status, and how much had been sent by then.
    struct Outcome {
        int status = 0;
        size_t sent = 0;
    };
    static Outcome SendUntilAnswered(const std::string& head, const std::string& filler,
                                     size_t most) {
        RawConnection c(Port());
        Outcome out;
        if (!c.Send(head))
            return out;
        out.sent = head.size();
        while (!filler.empty() && out.sent < most) {
            // A pause per piece, so that an answer is seen before the socket buffers fill.
            if ((out.status = c.ReadStatus(1ms)) != 0)
                return out;
            if (!c.Send(filler))
                break;
            out.sent += filler.size();
        }
        out.status = c.ReadStatus(kPrompt);
        return out;
    }

    static std::unique_ptr<TempDir> dir_;
    static std::unique_ptr<testsupport::DevServerProcess> server_;
};

std::unique_ptr<TempDir> HostileConnectionTest::dir_;
std::unique_ptr<testsupport::DevServerProcess> HostileConnectionTest::server_;

constexpr size_t kTenMegabytes = 10'000'000;

TEST_F(HostileConnectionTest, ABodyOverTheCapIsRefusedAsSoonAsTheCapIsPassed) {
    const std::string post = "POST /v1/credit HTTP/1.1\r\nHost: x\r\n";
    const std::string kilobyteChunk = "400\r\n" + std::string(1024, 'a') + "\r\n";
    struct Case {
        const char* framing;
        std::string head;
        std::string filler;
        int status;
    } cases[] = {
        {"a length over the cap", post + "Content-Length: 10000000\r\n\r\n", std::string(4096, 'a'),
         413},
        {"one chunk over the cap", post + "Transfer-Encoding: chunked\r\n\r\n989680\r\n",
         std::string(4096, 'a'), 413},
        {"small chunks past the cap", post + "Transfer-Encoding: chunked\r\n\r\n", kilobyteChunk,
         413},
        {"a length past 64 bits", post + "Content-Length: 18446744073709551616\r\n\r\n",
         std::string(4096, 'a'), 413},
        {"a negative length", post + "Content-Length: -1\r\n\r\n", std::string(4096, 'a'), 400},
        {"a length and chunks", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
         kilobyteChunk, 400},
        {"a broken chunk size", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", kilobyteChunk,
         400},
    };
    const int refusedBefore = server_->CountRequests("POST", "/v1/credit", 413);
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const Outcome out = SendUntilAnswered(c.head, c.filler, kTenMegabytes);
        EXPECT_EQ(out.status, c.status) << c.framing;
        // Refused after little more than the cap (64 KiB) arrived, not after the whole body.
        EXPECT_LT(out.sent, 512'000u) << c.framing;
        EXPECT_LT(std::chrono::steady_clock::now() - started, kPrompt) << c.framing;
    }
    // Logged as any refusal is.
    EXPECT_EQ(server_->CountRequests("POST", "/v1/credit", 413) - refusedBefore, 4);
    EXPECT_EQ(HonestStatusRequest(), 200);
}

TEST_F(HostileConnectionTest, APostWithoutLengthHasNoBodyAndIsAnsweredAtOnce) {
    // Without a length or chunks a request has no body: the answer does not wait for the
    // client to close, and what follows is read as the next request.
    RawConnection c(Port());
    ASSERT_TRUE(c.Send("POST /v1/credit HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(c.ReadStatus(kPrompt), 401);  // unsigned
    c.ClearReceived();
    ASSERT_TRUE(c.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(c.ReadStatus(kPrompt), 200);
}

TEST_F(HostileConnectionTest, AHeadIsAnsweredAsItsGetWithoutTheBody) {
    RawConnection c(Port());
    ASSERT_TRUE(c.Send("HEAD /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_FALSE(c.ClosedWithin(300ms));
    const std::string& head = c.Received();
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    EXPECT_NE(head.find("Content-Length: 15\r\n"), std::string::npos) << head;  // {"status":"ok"}
    EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n") << head;
    // Nothing of a body is left on the connection to spoil the next answer.
    c.ClearReceived();
    ASSERT_TRUE(c.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(c.ReadStatus(kPrompt), 200);
    EXPECT_EQ(c.Received().substr(c.Received().size() - 15), R"({"status":"ok"})");
}

TEST_F(HostileConnectionTest, AClientThatAsksToContinueIsToldToAndThenAnswered) {
    RawConnection c(Port());
    ASSERT_TRUE(
        c.Send("POST /v1/credit HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: "
               "2\r\n\r\n"));
    EXPECT_EQ(c.ReadStatus(kPrompt), 100);
    c.ClearReceived();
    ASSERT_TRUE(c.Send("[]"));
    EXPECT_EQ(c.ReadStatus(kPrompt), 401);
    // Asked for a body over the cap, it is refused before sending any.
    RawConnection big(Port());
    ASSERT_TRUE(
        big.Send("POST /v1/credit HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: "
                 "67108864\r\n\r\n"));
    EXPECT_EQ(big.ReadStatus(kPrompt), 413);
}

// A whole head with `count` short header lines.
std::string ManyHeaders(const std::string& start, int count) {
    std::string head = start;
    for (int i = 0; i < count; ++i)
        head += "A: b\r\n";
    return head + "\r\n";
}

TEST_F(HostileConnectionTest, HeadsPastTheirLimitsAreRefusedAtOnce) {
    const std::string get = "GET /health HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        const char* what;
        std::string head;
        std::string filler;
        int status;
    } cases[] = {
        // 400,000 headers would be about 19 MB.
        {"endless headers", get, "X-Filler-Header: some value\r\n", 431},
        {"too many short headers", ManyHeaders(get, 150), "", 431},
        {"one endless header line", get + "X-Long: ", std::string(4096, 'v'), 431},
        {"an endless address", "GET /health?q=", std::string(4096, 'a'), 414},
        {"an endless request line", "GET", std::string(4096, ' '), 414},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const Outcome out = SendUntilAnswered(c.head, c.filler, kTenMegabytes * 2);
        EXPECT_EQ(out.status, c.status) << c.what;
        EXPECT_LT(out.sent, 512'000u) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, kPrompt) << c.what;
    }
    // A head just within the limits is served.
    std::string fine = get;
    for (int i = 0; i < 90; ++i)
        fine += "X-H" + std::to_string(i) + ": " + std::string(40, 'v') + "\r\n";
    RawConnection c(Port());
    ASSERT_TRUE(c.Send(fine + "\r\n"));
    EXPECT_EQ(c.ReadStatus(kPrompt), 200);
}

TEST_F(HostileConnectionTest, SilentAndSlowConnectionsAreClosed) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* what;
        std::string start;    // sent at once
        std::string trickle;  // then one byte of it every 200 ms
        std::chrono::seconds limit;
    } cases[] = {
        {"connected, silent", "", "", std::chrono::seconds(kIdleSeconds)},
        {"kept alive after an answer", "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", "",
         std::chrono::seconds(kIdleSeconds)},
        {"a head a byte at a time", "GET /health HTTP/1.1\r\nHost: x\r\n", std::string(100, 'x'),
         std::chrono::seconds(kRequestSeconds)},
        {"a body a byte at a time",
         "POST /v1/system HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n",
         std::string(100, 'x'), std::chrono::seconds(kRequestSeconds)},
    };
    std::vector<RawConnection> connections;
    for (const auto& c : cases) {
        connections.emplace_back(Port());
        ASSERT_TRUE(connections.back().Send(c.start)) << c.what;
    }
    const auto started = Clock::now();
    std::vector<Clock::duration> closedAfter(std::size(cases), Clock::duration::max());
    for (size_t step = 0; Clock::now() - started < std::chrono::seconds(kRequestSeconds) + 2s;
         ++step) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            if (closedAfter[i] != Clock::duration::max())
                continue;
            const std::string& trickle = cases[i].trickle;
            if (connections[i].PeerClosed() ||
                (!trickle.empty() &&
                 !connections[i].Send(trickle.substr(step % trickle.size(), 1)))) {
                closedAfter[i] = Clock::now() - started;
            }
        }
        std::this_thread::sleep_for(200ms);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_GE(closedAfter[i], cases[i].limit - 300ms) << cases[i].what;
        EXPECT_LE(closedAfter[i], cases[i].limit + 1s) << cases[i].what;
    }
}

TEST_F(HostileConnectionTest, HonestClientsAreServedWhileManyConnectionsAreHeld) {
    // More slow connections than the server has threads, and many idle ones.
    std::vector<RawConnection> held;
    for (int i = 0; i < 40; ++i) {
        held.emplace_back(Port());
        ASSERT_TRUE(held.back().Send("GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: "));
    }
    for (int i = 0; i < 200; ++i) {
        held.emplace_back(Port());
        ASSERT_TRUE(held.back().Connected());
    }
    for (int i = 0; i < 5; ++i) {
        for (int s = 0; s < 40; ++s)
            held[static_cast<size_t>(s)].Send("y");
        EXPECT_EQ(HonestStatusRequest(), 200) << "honest request " << i;
    }
    // Keep-alive clients each get their first answer at once, however many there are.
    std::vector<RawConnection> keptAlive;
    for (int i = 0; i < 32; ++i) {
        keptAlive.emplace_back(Port());
        ASSERT_TRUE(keptAlive.back().Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_EQ(keptAlive.back().ReadStatus(kPrompt), 200) << "keep-alive client " << i;
    }
}

TEST(ServerLimitsTest, ConnectionsPastTheLimitAreClosedAtOnceAndTheRestServed) {
    TestServer server([](devserver::DevServerSettings& s) { s.maxConnectionsPerAddress = 8; });
    const int port = server.Server().Port();
    std::vector<RawConnection> held;
    for (int i = 0; i < 8; ++i) {
        held.emplace_back(port);
        ASSERT_TRUE(held.back().Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_EQ(held.back().ReadStatus(1500ms), 200) << "connection " << i;
    }
    RawConnection extra(port);
    EXPECT_TRUE(extra.ClosedWithin(1500ms));
    // A place that frees up is taken again.
    held.pop_back();
    std::this_thread::sleep_for(100ms);
    RawConnection again(port);
    ASSERT_TRUE(again.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(again.ReadStatus(1500ms), 200);
}

TEST(ServerLimitsTest, ASilentConnectionToTheHttpsServerIsClosedToo) {
    TestServer server([](devserver::DevServerSettings& s) {
        s.https = true;
        s.requestTimeoutSeconds = 1;
    });
    RawConnection silent(server.Server().Port());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(silent.ClosedWithin(2500ms));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 700ms);
    // A trusting client is served all the same.
    EXPECT_EQ(server.Client().Get("/v1/system").status, 200);
}

}  // namespace
}  // namespace devtest
