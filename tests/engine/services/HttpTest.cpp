/*
 * Drives Http and its operation handles against a scripted transport and a fake clock, so the
 * tests need neither a network nor real time. A request goes in through Send, the test answers it
 * on the transport, and a runner step lets the engine deliver the outcome to the handle. Delivery
 * happens in a frame's network stage, so an answer given between steps stays invisible until the
 * next step. Other tests cover requests refused before the transport sees them, ending a transfer
 * through its handle, waiting from a routine, and handles that outlive their Http.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Routine.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/Http.h"

namespace engine {
namespace {

// The order of the members matters: each is built from ones declared above it and destroyed before
// them, so http_ goes first while its engine and transport still exist.
class HttpWithFakeTransport : public ::testing::Test {
  protected:
    HttpRequest Get(std::string url = "https://api.example.com/v1/user/me") {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }

    FakeClock clock_;
    Engine engine_{clock_};
    // A step of 1/64 second has an exact binary form, so adding up frame times brings in no
    // rounding.
    HeadlessRunner runner_{engine_, 1.0 / 64, &clock_};
    FakeHttpTransport transport_;
    Http http_{engine_, transport_};
};

// Two stage handlers look at one frame from both sides of its network stage: the first sends early
// in the frame, the second checks late in it. The first step must leave the operation pending and
// the second must complete it.
TEST_F(HttpWithFakeTransport, NeverCompletesInsideSendNorInTheFrameItWasSent) {
    // Answered at once by the transport, and sent before the network stage of its frame.
    transport_.SetResponder(
        [](const HttpRequest&) { return HttpResult::FromResponse(200, HttpHeaders(), "early"); });
    HttpOperation op;
    // Both flags start as true, so a handler that never ran fails the checks below instead of
    // passing them by accident.
    bool doneAfterSend = true;
    bool doneInSendFrame = true;
    uint64_t sentFrame = 0;
    EventToken send = engine_.AddStageHandler(FrameStage::PlatformEvents, [&] {
        // The frame number doubles as the mark that the request went out. Without this guard the
        // second step would send again, and assigning to op would abort the operation under test.
        if (sentFrame != 0)
            return;
        sentFrame = engine_.Time().frameCount;
        op = http_.Send(Get());
        doneAfterSend = op.IsDone();
    });
    EventToken check = engine_.AddStageHandler(FrameStage::LayoutAndDraw, [&] {
        if (engine_.Time().frameCount == sentFrame)
            doneInSendFrame = op.IsDone();
    });
    runner_.Step();
    EXPECT_FALSE(doneAfterSend);
    EXPECT_FALSE(doneInSendFrame);
    EXPECT_FALSE(op.IsDone());
    runner_.Step();
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(op.Body(), "early");
    // The handlers hold references to locals of this test, while the engine lives on in the
    // fixture until after the body ends, so they must be removed here.
    engine_.RemoveStageHandler(FrameStage::PlatformEvents, send);
    engine_.RemoveStageHandler(FrameStage::LayoutAndDraw, check);
}

TEST_F(HttpWithFakeTransport, CompletesOnTheFrameTheTestChooses) {
    HttpOperation op = http_.Send(Get());
    // Frames alone do not complete a request; it stays pending until the transport answers.
    runner_.Step(5);
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(op.Result(), HttpResultKind::None);
    EXPECT_FALSE(op.Headers().has_value());
    ASSERT_EQ(transport_.PendingCount(), 1u);
    EXPECT_EQ(transport_.Pending().url, "https://api.example.com/v1/user/me");

    transport_.Reply(200, R"({"ok":true})", {{"Content-Type", "application/json"}});
    EXPECT_FALSE(op.IsDone());  // shows at the next network stage
    runner_.Step();
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(op.Result(), HttpResultKind::Success);
    EXPECT_EQ(op.Status(), 200);
    EXPECT_EQ(op.Body(), R"({"ok":true})");
    ASSERT_TRUE(op.Headers());
    // The name was given as "Content-Type" and is found in lower case, so the lookup ignores case.
    // The assertion above guards the dereference.
    EXPECT_EQ(*op.Headers()->Find("content-type"), "application/json");
    EXPECT_EQ(http_.InFlight(), 0u);
}

// Answers go to the pending requests in the order they were sent: 201 to the first, 404 to the
// second, the failure to the third. One step delivers all three.
TEST_F(HttpWithFakeTransport, OutcomesMapToTheirKinds) {
    HttpOperation created = http_.Send(Get());
    HttpOperation missing = http_.Send(Get());
    HttpOperation offline = http_.Send(Get());
    transport_.Reply(201, "made");
    transport_.Reply(404, "not here");
    transport_.FailConnection("Could not resolve host: api.example.com");
    runner_.Step();

    EXPECT_EQ(created.Result(), HttpResultKind::Success);
    EXPECT_EQ(created.Status(), 201);
    EXPECT_EQ(created.Body(), "made");
    EXPECT_EQ(missing.Result(), HttpResultKind::ProtocolError);
    EXPECT_EQ(missing.Status(), 404);
    EXPECT_EQ(missing.Body(), "not here");
    // A 404 keeps its status and body and has an error text as well, so a caller can read the
    // server's answer after a failure.
    EXPECT_FALSE(missing.Error().empty());
    EXPECT_EQ(offline.Result(), HttpResultKind::ConnectionError);
    EXPECT_EQ(offline.Status(), 0);
    ASSERT_TRUE(offline.Headers().has_value());  // present but empty
    EXPECT_TRUE(offline.Headers()->Empty());
    EXPECT_NE(offline.Error().find("resolve"), std::string::npos);
}

TEST_F(HttpWithFakeTransport, RefusesUnsafeRequestsBeforeSending) {
    struct Case {
        HttpRequest request;
        const char* mentions;
    };
    // The defaults let a row spell out only what it changes. The default header is acceptable in
    // itself, so a row about the URL is refused for its URL.
    auto with = [this](std::string url, std::string header = "X-Test", std::string value = "v",
                       HttpMethod method = HttpMethod::Get, std::string body = {}) {
        HttpRequest r = Get(std::move(url));
        r.method = method;
        r.headers = {{std::move(header), std::move(value)}};
        r.body = std::move(body);
        return r;
    };
    // Each row pairs a request with words its error must contain. The explicit length of 4 keeps
    // the NUL at the end of the value, which a plain literal would lose. The host
    // 127.0.0.1.example.com only begins like a loopback address, so comparing prefixes would
    // wrongly let it through.
    const Case cases[] = {
        {with("https://a.example/x", "X-Kavo-Digest", "abc\r\nX-Evil: 1"), "X-Kavo-Digest"},
        {with("https://a.example/x", "X-Test", "line\nbreak"), "line break"},
        {with("https://a.example/x", "X-Test", std::string("nul\0", 4)), "NUL"},
        {with("https://a.example/x", "Bad Name", "v"), "header name"},
        {with("https://a.example/x", "", "v"), "header name"},
        {with("http://api.example.com/v1"), "loopback"},
        {with("http://10.0.0.1/v1"), "loopback"},
        {with("http://127.0.0.1.example.com/"), "loopback"},
        {with("ftp://127.0.0.1/file"), "scheme"},
        {with("file:///etc/passwd"), "scheme"},
        {with(""), "not a valid URL"},
        {with("not a url"), "not a valid URL"},
        {with("https://a.example/x", "X-Test", "v", HttpMethod::Get, "body"), "GET"},
    };
    std::vector<HttpOperation> ops;
    for (const Case& c : cases)
        ops.push_back(http_.Send(c.request));
    EXPECT_TRUE(transport_.Sent().empty());  // nothing reached the transport
    // A refusal is not visible straight after Send either, so callers meet the same timing as with
    // a real answer.
    for (const HttpOperation& op : ops)
        EXPECT_FALSE(op.IsDone());
    runner_.Step();
    for (size_t i = 0; i < ops.size(); ++i) {
        const HttpOperation& op = ops[i];
        ASSERT_TRUE(op.IsDone()) << i;
        // The kind is the same as for a failed connection. The headers tell the two apart: absent
        // here, present but empty after a connection failure.
        EXPECT_EQ(op.Result(), HttpResultKind::ConnectionError) << i;
        EXPECT_FALSE(op.Headers().has_value()) << i;  // nothing was sent: no headers at all
        EXPECT_NE(op.Error().find(cases[i].mentions), std::string::npos) << i << ": " << op.Error();
    }
}

TEST_F(HttpWithFakeTransport, LoopbackMayUsePlainHttp) {
    for (const char* url : {"http://127.0.0.1:8080/v1", "http://localhost/v1", "http://[::1]:99/",
                            "http://127.1.2.3/", "HTTP://LOCALHOST/x"}) {
        EXPECT_EQ(Http::CheckRequest(Get(url)), "") << url;
    }
}

// Settings are checked by our own URL reader, transfers by libcurl's: both must take and
// refuse the same URLs, for the same reason.
TEST_F(HttpWithFakeTransport, TheSyntaxCheckAgreesWithTheCheckBeforeSending) {
    const char* urls[] = {"https://api.example.com/v1/user/me",
                          "HTTPS://Api.Example.COM:443/x?y=1#z",
                          "https://user:pw@a.example/x",
                          "http://127.0.0.1:8787/v1",
                          "http://localhost/v1",
                          "http://[::1]:99/",
                          "http://127.1.2.3/",
                          "https://[2001:db8::1]/v1",
                          "http://api.example.com/v1",
                          "http://10.0.0.1/v1",
                          "http://127.0.0.1.example.com/",
                          "http://256.0.0.1/",
                          "ftp://127.0.0.1/file",
                          "file:///etc/passwd",
                          "",
                          "not a url",
                          "https://",
                          "https://a example/x",
                          "https://a.example:99999/",
                          "https://a.example:8a/",
                          "https://[::1/",
                          "://a.example",
                          "https://a.example/\x7f"};
    for (const char* url : urls) {
        const std::string ours = Http::CheckUrlSyntax(url);
        const std::string curls = Http::CheckRequest(Get(url));
        // Only agreement is checked, not which verdict is right, so a URL that both sides judge
        // wrongly would still pass here.
        EXPECT_EQ(ours.empty(), curls.empty()) << url << ": " << ours << " / " << curls;
        if (!ours.empty() && !curls.empty()) {
            // Comparing the first 12 characters is enough to see that the reasons match, while the
            // rest of the wording may differ.
            EXPECT_EQ(ours.substr(0, 12), curls.substr(0, 12)) << url;
        }
    }
    // Stricter in one case: libcurl reads "https:///path" as a URL without a host, which a
    // setting can never reach.
    EXPECT_NE(Http::CheckUrlSyntax("https:///path"), "");
}

TEST_F(HttpWithFakeTransport, AbortingOrDroppingEndsTheTransferAndDeliversNothing) {
    HttpOperation aborted = http_.Send(Get());
    {
        // Leaving this block destroys the handle, which cancels its transfer and brings the count
        // to 1. The other request stays pending.
        HttpOperation dropped = http_.Send(Get());
        runner_.Step();
    }
    EXPECT_EQ(transport_.Cancelled(), 1u);
    // Abort reaches the transport at once, without waiting for a frame.
    aborted.Abort();
    EXPECT_EQ(transport_.Cancelled(), 2u);
    EXPECT_EQ(transport_.PendingCount(), 0u);
    EXPECT_TRUE(aborted.IsDone());  // a routine waiting on it goes on
    EXPECT_TRUE(aborted.IsAborted());
    EXPECT_EQ(aborted.Result(), HttpResultKind::None);
    EXPECT_TRUE(aborted.Body().empty());
    runner_.Step();
    EXPECT_EQ(aborted.Result(), HttpResultKind::None);
    EXPECT_EQ(http_.InFlight(), 0u);

    // A result that arrived but had not shown yet is not shown after an abort either.
    HttpOperation late = http_.Send(Get());
    transport_.Reply(200, "late");
    late.Abort();
    runner_.Step();
    EXPECT_TRUE(late.Body().empty());
    EXPECT_EQ(late.Result(), HttpResultKind::None);
}

TEST_F(HttpWithFakeTransport, ReassigningAnOperationAbortsTheOldTransfer) {
    HttpOperation op = http_.Send(Get());
    // The new request is sent before the assignment drops the old handle, so for a moment both are
    // in flight. Afterwards the second is the only one left for the reply to reach.
    op = http_.Send(Get());
    EXPECT_EQ(transport_.Cancelled(), 1u);
    transport_.Reply(200, "second");
    runner_.Step();
    EXPECT_EQ(op.Body(), "second");
}

// A routine sends, waits with WaitFor and reads the outcome, as the request engine does.
class Fetcher : public Component {
  public:
    // The URL is taken by value because it then lives in the coroutine's own frame, whereas http
    // is a reference and must outlive the routine. The operation is a local that stays alive
    // across the wait; dropping it would abort the transfer. Its body is copied to a member since
    // the handle ends with the routine.
    Routine Fetch(Http& http, std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        HttpOperation op = http.Send(std::move(request));
        sentAtFrame = Time().frameCount;
        co_await WaitFor(op);
        doneAtFrame = Time().frameCount;
        body = op.Body();
    }
    uint64_t sentAtFrame = 0;
    uint64_t doneAtFrame = 0;
    std::string body;
};

TEST_F(HttpWithFakeTransport, RoutineWaitsForTheOperation) {
    runner_.Step();
    Fetcher& fetcher = engine_.GetScene().CreateObject("Fetcher").AddComponent<Fetcher>();
    fetcher.StartRoutine(fetcher.Fetch(http_, "https://api.example.com/v1/system"));
    runner_.Step(3);
    EXPECT_EQ(fetcher.doneAtFrame, 0u);
    transport_.Reply(200, R"({"credit_earning_active":1})");
    runner_.Step();
    EXPECT_EQ(fetcher.body, R"({"credit_earning_active":1})");
    // Three steps without an answer and a fourth that delivers it make four: sent at frame 1 means
    // done at frame 5. The routine thus resumes in the delivering frame, not one later.
    EXPECT_EQ(fetcher.doneAtFrame, fetcher.sentAtFrame + 4);
}

// The handle is declared outside the block, so it is still alive when the Http is destroyed with
// the request in flight. That must abort the operation, and a later frame must deliver nothing to
// it.
TEST(Http, OperationsOutliveTheirHttpAsAborted) {
    FakeClock clock;
    Engine engine(clock);
    FakeHttpTransport transport;
    HttpOperation op;
    {
        Http http(engine, transport);
        HttpRequest request;
        request.url = "https://a.example/";
        op = http.Send(request);
    }
    EXPECT_TRUE(op.IsAborted());
    op.Abort();  // safe after the Http has gone
    HeadlessRunner(engine, 1.0 / 64).Step();
    EXPECT_EQ(op.Result(), HttpResultKind::None);
}

}  // namespace
}  // namespace engine
