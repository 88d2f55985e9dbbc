/*
 * Sends calls through the wired REST client to a loopback server and checks both ends: the bytes,
 * headers and digest that arrive, and the callbacks, log lines and recorded collaborator calls
 * that follow. A test takes the rig, usually signs a member in, sets the server's answer, makes a
 * call and steps frames until a callback has run. Calls go through the catalogue in rig.api or
 * straight to the requester. Shared routing updates the account record and the collaborators
 * before the caller hears of success, and calls refused before sending end through the failure
 * path as well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "IndependentSha256.h"
#include "RestLoopbackFixture.h"
#include "platform/rest/WebRequestQueryParam.h"

namespace kavo {
namespace {

using testing::IndependentSha256;
using testing::ReceivedRequest;

class WebRequesterTest : public testing::RestLoopbackFixture {
  protected:
    // The digest the back end computes: timestamp, body, secret, then the configured origin
    // followed by the raw request target.
    std::string ExpectedDigest(const ReceivedRequest& r) const {
        // Works from what the server received, not from what the client meant to send, so a change
        // on the way breaks the match. The target already starts with /v1 and includes the query
        // string, which is why the origin is used here and not the base. An empty body adds
        // nothing.
        return IndependentSha256(r.Header("X-Timestamp") + r.body +
                                 std::string(testing::kRigSecret) + server_.Origin() + r.target);
    }
};

TEST_F(WebRequesterTest, AGetCarriesItsExactQueryStringInsideTheDigest) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    // Both callbacks raise the counter, so a failed call ends the wait at once and the checks
    // below show what went wrong.
    int done = 0;
    rig.api->GetListOfTransactions(
        10, 0, [&](std::string_view) { ++done; }, [&](std::string_view) { ++done; });
    ASSERT_TRUE(WaitForCallbacks(done));

    auto received = server_.Received();
    ASSERT_EQ(received.size(), 1u);
    const ReceivedRequest& r = received[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/v1/user/me/conversionsandpayouts?limit=10&offset=0");
    EXPECT_EQ(r.Header("X-Kavo-Digest"), ExpectedDigest(r));
    // The same digest once more, this time from the configured base and a literal path. This ties
    // it to the URL the client should have built.
    EXPECT_EQ(
        r.Header("X-Kavo-Digest"),
        IndependentSha256(r.Header("X-Timestamp") + std::string(testing::kRigSecret) +
                          server_.Base() + "/user/me/conversionsandpayouts?limit=10&offset=0"));
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.Header("Authorization"), "Bearer id-token-abc");
    EXPECT_EQ(r.Header("X-Kavo-Device-Id"), testing::kRigDevice);
    EXPECT_EQ(r.Header("X-Kavo-Product-Name"), testing::kRigProduct);
    EXPECT_EQ(r.Header("X-Kavo-Digest-Version"), "3");
    EXPECT_EQ(r.Header("X-Kavo-App-Version"), "1.0.0-1.1.7-1.0.0");
    // The network helper was given the rig's fake clock, so the timestamp can be compared with a
    // constant.
    EXPECT_EQ(r.Header("X-Timestamp"), "1700000000");
    EXPECT_TRUE(Logged("GetRequest _restType GET_TRANSACTIONS_LIST _params ?limit=10&offset=0"));
    EXPECT_TRUE(Logged("GetRequest Success _restType GET_TRANSACTIONS_LIST"));
    // The list is compared whole: a failed call would have added a second event starting with
    // rest_fail_.
    EXPECT_EQ(rig.fakes.events, (std::vector<std::string>{"rest_get_transactions_list"}));
}

TEST_F(WebRequesterTest, QueryValuesGoOutUnescaped) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    int done = 0;
    // The values contain characters with a meaning in a query. They go out as they are: "a&b=c"
    // yields q=a&b=c, and "%41" is neither decoded to A nor escaped again to %2541. Whoever passes
    // values must escape them first if that is needed.
    const WebRequestQueryParam params[] = {{"q", "a&b=c"}, {"r", "%41"}};
    rig.requester->SendGetRequest(
        REST::GET_USER_DATA, server_.Base() + "/user/me", params, [&](std::string_view) { ++done; },
        [&](std::string_view) { ++done; });
    ASSERT_TRUE(WaitForCallbacks(done));
    auto received = server_.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].target, "/v1/user/me?q=a&b=c&r=%41");
    EXPECT_EQ(received[0].Header("X-Kavo-Digest"), ExpectedDigest(received[0]));
}

TEST_F(WebRequesterTest, APostWithAnEmptyBodySendsNoBytesAndSignsNoBody) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    int done = 0;
    rig.requester->SendPostRequest(
        REST::USER_LOGIN, server_.Base() + "/user/login", "", [&](std::string_view) { ++done; },
        [&](std::string_view) { ++done; });
    ASSERT_TRUE(WaitForCallbacks(done));
    auto received = server_.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
    // An empty body leaves timestamp, secret and URL in the digest. The content type is still
    // JSON, since it goes with the method and not with the presence of a body.
    EXPECT_EQ(received[0].Header("X-Kavo-Digest"),
              IndependentSha256(received[0].Header("X-Timestamp") +
                                std::string(testing::kRigSecret) + server_.Base() + "/user/login"));
    EXPECT_FALSE(LoggedStartingWith("PostRequest _restType")) << "no body, no body line";
}

TEST_F(WebRequesterTest, APostBodyIsSignedAsSent) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    int done = 0;
    rig.api->ClaimUserStreaks(
        ClaimStreakBody{"numbrawl-1", "c1"}, [&](std::string_view) { ++done; },
        [&](std::string_view) { ++done; });
    ASSERT_TRUE(WaitForCallbacks(done));
    auto r = server_.Received().at(0);
    // The body is compared as exact text, so field order and the lack of spaces count. The digest
    // covers these bytes; writing the JSON a second time in another form for signing would break
    // it.
    EXPECT_EQ(r.body, R"({"productName":"numbrawl-1","claimId":"c1"})");
    EXPECT_EQ(r.Header("X-Kavo-Digest"), ExpectedDigest(r));
    EXPECT_TRUE(Logged(
        R"(PostRequest _restType CLAIM_STREAK_TOKENS _bodyParamsJsonStr {"productName":"numbrawl-1","claimId":"c1"})"));
    EXPECT_TRUE(Logged("PostRequest Success _restType CLAIM_STREAK_TOKENS"));
}

TEST_F(WebRequesterTest, A201IsAFailureAndItsBodyReachesTheErrorCallback) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    // 201 is within the HTTP success range, yet the client takes only 200 as success here. A back
    // end that answers 201 sends callers down the error path.
    server_.AnswerAll(201, R"({"created":true})");
    std::string success = "none";
    std::string error = "none";
    rig.api->UpdateUserLogin(
        RequestLoginBody{"numbrawl-1", "dev"}, [&](std::string_view b) { success = b; },
        [&](std::string_view b) { error = b; });
    // Waits for either callback, so a wrong outcome fails in the checks below instead of running
    // into the time limit.
    ASSERT_TRUE(rig.StepUntil([&] { return error != "none" || success != "none"; }));
    EXPECT_EQ(success, "none");
    EXPECT_EQ(error, R"({"created":true})");
    EXPECT_EQ(rig.fakes.events,
              (std::vector<std::string>{"rest_user_login", "rest_fail_user_login"}));
    EXPECT_TRUE(Logged(
        R"(PostWebRequest ResponseStatusFailed _restType USER_LOGIN _responseData {"created":true})"));
    EXPECT_TRUE(Logged(R"(WebRequester OnCallFailed type = USER_LOGIN data {"created":true})"));
}

TEST_F(WebRequesterTest, WithoutATokenTheBearerHeaderIsStillSent) {
    testing::RestRig& rig = Rig();
    // The user is made a guest without signing in, so there is no ID token to put in the header.
    rig.user.userType(UserType::Guest);
    int done = 0;
    rig.api->GetCrossPromoInfo(
        "numbrawl-1", [&](std::string_view) { ++done; }, [&](std::string_view) { ++done; });
    ASSERT_TRUE(WaitForCallbacks(done));
    auto r = server_.Received().at(0);
    EXPECT_EQ(r.target, "/v1/product/cross-promo/numbrawl-1");
    // A server trims the trailing space of "Bearer "; the exact value sent is checked on the
    // request itself in the catalogue tests.
    EXPECT_TRUE(r.HasHeader("Authorization"));
    EXPECT_EQ(r.Header("Authorization").rfind("Bearer", 0), 0u);
}

TEST_F(WebRequesterTest, ARefusedVersionCheckStillRunsTheSharedFailureRouting) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    rig.Step();  // the connectivity status starts
    // Lets the first connectivity check finish, so that the refusal below meets a settled status
    // and not a check still under way.
    rig.StepUntil([&] { return !rig.network->IsChecking(); });
    rig.fakes.versionOK = false;
    // Called without callbacks, so the outcome shows only in the log, the events and the
    // collaborators.
    rig.api->GetUserData();
    rig.Step(20);
    EXPECT_EQ(server_.ReceivedCount(), 0u);
    // There is a failure event but no rest_get_user_data before it: the call was refused before
    // the point where a sent call is recorded.
    EXPECT_EQ(rig.fakes.events, (std::vector<std::string>{"rest_fail_get_user_data"}));
    EXPECT_EQ(rig.fakes.CallsStartingWith("events."),
              (std::vector<std::string>{"events.OnGetUserDataFailure"}));
    EXPECT_TRUE(
        Logged("WebRequester OnCallFailed type = GET_USER_DATA data app version is not okay"));
    EXPECT_TRUE(Logged("NetworkStatus:OnRestCallFailed() reason app version is not okay"));
    // Nobody waits on this call: no pop-up for it.
    EXPECT_EQ(rig.fakes.CallsStartingWith("system.VersionCheck:true"), std::vector<std::string>{});
}

TEST_F(WebRequesterTest, NoAccountRecordSendsNothing) {
    testing::RestRig& rig = Rig();
    // Takes the account record away after the rig has wired it. The requester has to check for it
    // at each call, not only at setup.
    rig.requester->SetUserData(nullptr);
    rig.api->GetSystemStatus();
    rig.Step(20);
    EXPECT_EQ(server_.ReceivedCount(), 0u);
    EXPECT_TRUE(Logged("WebRequester OnCallFailed type = GET_SYSTEM_STATUS data no user data"));
    // The reason in the log line is also the text the system manager receives, so routing sees a
    // refusal the way it sees a failed reply.
    EXPECT_EQ(rig.fakes.CallsStartingWith("system.OnGetSystemStatusFail"),
              (std::vector<std::string>{"system.OnGetSystemStatusFail:no user data"}));
}

TEST_F(WebRequesterTest, AnInactiveTimerManagerRefusesTheCallInsteadOfLosingIt) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    engine::GameObject& host = rig.engine.GetScene().CreateObject("InactiveHost");
    TimeManager& inactive = host.AddComponent<TimeManager>();
    // The manager exists but its object is inactive, so a null check alone would not catch this
    // case. The call must end with a reason; otherwise its caller would wait for an answer that
    // never comes.
    host.SetActive(false);
    rig.requester->SetTimeManager(&inactive);
    rig.api->GetUserData();
    rig.Step(10);
    EXPECT_EQ(server_.ReceivedCount(), 0u);
    EXPECT_TRUE(
        Logged("WebRequester OnCallFailed type = GET_USER_DATA data no timer manager to run "
               "the request"));
    EXPECT_EQ(rig.fakes.CallsStartingWith("events."),
              (std::vector<std::string>{"events.OnGetUserDataFailure"}));
}

// A call refused before it leaves the device ends for its caller as any failure does: the
// error callback once with the reason (a panel behind a busy sign stops waiting), the failure
// callback once with status 0, marked refused. An outdated app also shows the update pop-up,
// but only to a caller that waits. Nothing reaches the back end.
TEST_F(WebRequesterTest, EveryCallRefusedBeforeSendingEndsOnceForItsCaller) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    engine::GameObject& host = rig.engine.GetScene().CreateObject("InactiveHost");
    TimeManager& inactive = host.AddComponent<TimeManager>();
    host.SetActive(false);
    // This connector is never given a requester, so the refusal has to come from the connector
    // itself.
    RESTAPIConnector& unwired =
        rig.engine.GetScene().CreateObject("Unwired").AddComponent<RESTAPIConnector>(
            RESTURL(server_.Base()));

    // Collects what one call reports. A failure is stored as a single text, so status, body and
    // the refused flag are compared together.
    struct Outcome {
        int successes = 0;
        std::vector<std::string> errors;
        std::vector<std::string> failures;  // "status:body:refused"
    };
    using Ok = std::function<void(std::string_view)>;
    using Fail = std::function<void(const CallFailure&)>;
    using Call = std::function<void(RESTAPIConnector&, Ok, Ok, Fail)>;
    // One sort of operation. The lambda takes the full set of callbacks and passes on those the
    // operation accepts, so a single loop can drive them all.
    struct Kind {
        std::string name;
        Call call;
        bool hearsFailure;  // the operation takes a failure callback
    };
    const std::vector<Kind> kinds = {
        {"get", [](RESTAPIConnector& api, Ok ok, Ok err, Fail f) { api.GetUserData(ok, err, f); },
         true},
        {"get with query",
         [](RESTAPIConnector& api, Ok ok, Ok err, Fail) {
             api.GetMostRecentListOfTransactions(ok, err);
         },
         false},
        {"post",
         [](RESTAPIConnector& api, Ok ok, Ok err, Fail) {
             api.SendInFriendsReferralCode(SendFriendReferralBody{"abcd1234", "", ""}, ok, err);
         },
         false},
        {"post with failure",
         [](RESTAPIConnector& api, Ok ok, Ok, Fail f) {
             // Passes the failure callback but no error callback. The checks below treat this kind
             // apart for that reason.
             api.ClaimUserStreaks(ClaimStreakBody{"numbrawl-1", "claim-1"}, ok, f);
         },
         true},
        {"delete",
         [](RESTAPIConnector& api, Ok ok, Ok err, Fail) {
             api.DeleteAccountRequest("AB12", ok, err);
         },
         false},
    };
    // One way to be refused: arrange puts the obstacle in place, and api is the connector that
    // makes the call.
    struct Refusal {
        std::function<void()> arrange;
        std::string reason;
        RESTAPIConnector* api;
        bool updatePopUp;
    };
    const std::vector<Refusal> refusals = {
        {[&] { rig.fakes.versionOK = false; }, "app version is not okay", rig.api, true},
        {[&] { rig.requester->SetUserData(nullptr); }, "no user data", rig.api, false},
        {[&] { rig.requester->SetTimeManager(&inactive); }, "no timer manager to run the request",
         rig.api, false},
        {[] {}, "no requester to send the request", &unwired, false},
    };
    for (const Refusal& refusal : refusals) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(refusal.reason + " / " + kind.name);
            // The state is put back before arrange runs, because the rig is shared by all 20
            // passes, four refusals times five kinds. Without it the null account record of one
            // row would decide the reason in later rows. Clearing the recorded calls limits the
            // pop-up count to this pass.
            rig.fakes.versionOK = true;
            rig.fakes.calls.clear();
            rig.requester->SetUserData(&rig.user);
            rig.requester->SetTimeManager(rig.timeManager);
            refusal.arrange();
            Outcome out;
            kind.call(
                *refusal.api, [&](std::string_view) { ++out.successes; },
                [&](std::string_view body) { out.errors.emplace_back(body); },
                [&](const CallFailure& f) {
                    out.failures.push_back(std::to_string(f.status) + ":" + std::string(f.body) +
                                           ":" + (f.refused ? "refused" : "sent"));
                });
            // A few frames are stepped before the checks, so a callback that came late or twice
            // would be counted too.
            rig.Step(5);
            EXPECT_EQ(out.successes, 0);
            const bool takesError = kind.name != "post with failure";
            // A list with one entry shows two things at once: the reason arrived, and it arrived
            // only once.
            EXPECT_EQ(out.errors, takesError ? std::vector<std::string>{refusal.reason}
                                             : std::vector<std::string>{});
            // With no account record, for example, the entry reads "0:no user data:refused".
            // Operations without a failure callback leave the list empty.
            EXPECT_EQ(out.failures,
                      kind.hearsFailure
                          ? std::vector<std::string>{"0:" + refusal.reason + ":refused"}
                          : std::vector<std::string>{});
            // The pop-up needs both conditions: the refusal is the outdated version, and the
            // caller gave an error callback. The claim call has only a failure callback and shows
            // none.
            EXPECT_EQ(rig.fakes.CallsStartingWith("system.VersionCheck:true").size(),
                      refusal.updatePopUp && takesError ? 1u : 0u);
        }
    }
    EXPECT_EQ(server_.ReceivedCount(), 0u);
}

TEST_F(WebRequesterTest, TheFailureCallbackCarriesTheStatusOfTheReply) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    server_.SetResponder([](const ReceivedRequest& r, httplib::Response& res) {
        // The first URL gets 503 and the second 404. The third points at another port, where this
        // server is not listening, so its status stays 0 and its body empty.
        res.status = r.path == "/v1/a" ? 503 : 404;
        res.set_content("reply:" + r.path, "text/plain");
    });
    std::vector<std::pair<int32_t, std::string>> failures;
    std::vector<std::string> errorBodies;
    for (std::string url : {server_.Base() + "/a", server_.Base() + "/b",
                            std::string("http://127.0.0.1:1/v1/credit")}) {
        // The count is taken before sending, so the wait ends with this call's own failure. The
        // calls therefore run one after another and the lists below have a fixed order.
        size_t before = failures.size();
        rig.requester->SendPostRequest(
            REST::ADD_KAVO_TOKENS, url, "[]", {},
            [&](std::string_view b) { errorBodies.emplace_back(b); },
            [&](const CallFailure& f) { failures.emplace_back(f.status, std::string(f.body)); });
        ASSERT_TRUE(rig.StepUntil([&] { return failures.size() > before; })) << url;
    }
    EXPECT_EQ(failures, (std::vector<std::pair<int32_t, std::string>>{
                            {503, "reply:/v1/a"}, {404, "reply:/v1/b"}, {0, ""}}));
    EXPECT_EQ(errorBodies, (std::vector<std::string>{"reply:/v1/a", "reply:/v1/b", ""}));
    // A server error such as 503 does not count as an answer from the back end, and neither does
    // status 0; a 404 does. Code that decides by BackEndAnswered depends on this split.
    EXPECT_FALSE((CallFailure{503, "", false}.BackEndAnswered()));
    EXPECT_TRUE((CallFailure{404, "", false}.BackEndAnswered()));
    EXPECT_FALSE((CallFailure{0, "", false}.BackEndAnswered()));
}

TEST_F(WebRequesterTest, TheSharedRoutingRunsBeforeTheCallersSuccessCallback) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    server_.AnswerAll(200, R"({"user_id":42,"email":"player@example.com","current_credit":1234,)"
                           R"("cash_balance":1.5,"default_currency":2})");
    std::vector<std::string> seenAtCallback;
    int64_t tokensAtCallback = -1;
    // The callback copies the record and the recorded calls at the moment it runs. If routing came
    // after it, the token count would be the old one and the success event would be absent. -1
    // marks that the callback has not run yet.
    rig.api->GetUserData(
        [&](std::string_view) {
            tokensAtCallback = rig.user.CurrentTokens();
            seenAtCallback = rig.fakes.calls;
        },
        {});
    ASSERT_TRUE(rig.StepUntil([&] { return tokensAtCallback != -1; }));
    EXPECT_EQ(tokensAtCallback, 1234);
    EXPECT_EQ(rig.user.UserID(), 42);
    // The reply carries the currency as the number 2, which routing turns into the enum value.
    EXPECT_EQ(rig.user.UserCurrencyType(), CurrencyType::IOTA);
    EXPECT_EQ(seenAtCallback.back(), "events.OnGetUserDataSuccess");
    EXPECT_TRUE(rig.network->isConnected);
}

TEST_F(WebRequesterTest, NoAnswerAtAllEndsAsNoInternet) {
    // A port nobody listens on: the connection is refused, no header ever arrives.
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    std::string error = "none";
    int port = server_.Port();
    rig.requester->SendGetRequest(REST::GET_SYSTEM_STATUS, "http://127.0.0.1:1/v1/system", {}, {},
                                  [&](std::string_view b) { error = b; });
    ASSERT_TRUE(rig.StepUntil([&] { return error != "none"; }));
    // The error callback runs with empty text because there was no reply to pass on. The starting
    // value "none" is what tells this apart from a callback that never ran.
    EXPECT_EQ(error, "");
    // The line ends in a space, since the response data after it is empty. Logged compares whole
    // lines, so the space counts.
    EXPECT_TRUE(
        Logged("GetRequest ResponseStatusNoInternet _restType GET_SYSTEM_STATUS _responseData "));
    EXPECT_TRUE(LoggedStartingWith("GetRequest ConnectionError _restType GET_SYSTEM_STATUS"));
    EXPECT_GT(port, 0);
}

TEST_F(WebRequesterTest, ATransferRefusedBeforeSendingIsAFailureNotNoInternet) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    std::string error = "none";
    // Plain http to a host that is not loopback is turned down before a connection is tried. This
    // ends as Failed, while the refused connection in the test above ends as NoInternet.
    rig.requester->SendPostRequest(REST::USER_LOGIN, "http://api.example.com/v1/user/login", "{}",
                                   {}, [&](std::string_view b) { error = b; });
    ASSERT_TRUE(rig.StepUntil([&] { return error != "none"; }));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(Logged("PostWebRequest ResponseStatusFailed _restType USER_LOGIN _responseData "));
}

TEST_F(WebRequesterTest, ADeleteCarriesNoBodyAndAPercentEncodedCode) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    server_.AnswerAll(400, R"({"error":{"code":"incorrect_captcha","message":"no"}})");
    std::string error;
    // The code is one path segment, so its slash must be escaped or it would split the path. The
    // space becomes %20, the slash %2F, and the two UTF-8 bytes of the last letter %C3%A9.
    rig.api->DeleteAccountRequest("AB C/\xC3\xA9", {}, [&](std::string_view b) { error = b; });
    ASSERT_TRUE(rig.StepUntil([&] { return !error.empty(); }));
    auto r = server_.Received().at(0);
    EXPECT_EQ(r.method, "DELETE");
    EXPECT_EQ(r.target, "/v1/user/account/AB%20C%2F%C3%A9");
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    // The digest covers the escaped target as it was sent, not the code as it was typed.
    EXPECT_EQ(r.Header("X-Kavo-Digest"), ExpectedDigest(r));
    EXPECT_TRUE(Logged("DeleteRequest ProtocolError"));
    EXPECT_TRUE(LoggedStartingWith("DeleteRequest ResponseStatusFailed _restType DELETE_ACCT"));
}

// Replies that must not crash, hang or touch the account record.
struct BadReply {
    // Serves as the suffix of the test name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    int status;
    std::string body;
    size_t padding = 0;  // bytes of filler inside the body, made when the test runs
    // The caller hears a failure (the reply never reached the handlers as a 200); else the
    // 200 goes through the routing, which refuses what does not read, to the success callback.
    bool callerHearsFailure = false;

    std::string Body() const {
        if (padding == 0)
            return body;
        // With padding set, the body field is ignored. The text built here is valid JSON with a
        // credit of 999, so a client that accepted it would visibly change the 500 tokens in the
        // record.
        return R"({"current_credit":999,"pad":")" + std::string(padding, 'x') + R"("})";
    }
    // GoogleTest finds this by argument lookup and prints the name in its messages in place of the
    // raw object.
    friend void PrintTo(const BadReply& reply, std::ostream* os) { *os << reply.name; }
};

class BadReplies : public WebRequesterTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(BadReplies, LeaveTheAccountRecordAsItWas) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    // Fills the record with values that differ from those in the bad replies. A reply that is
    // applied in part would show up in one of the checks below.
    rig.user.SetUserData(
        UserData{7, "player@example.com", "ADDR", 2.5, 9, "", "abcdefgh", 0, 0, 1, 500, 1});
    server_.AnswerAll(GetParam().status, GetParam().Body());
    std::string heard;
    rig.api->GetUserData([&](std::string_view) { heard = "success"; },
                         [&](std::string_view) { heard = "failure"; });
    ASSERT_TRUE(rig.StepUntil([&] { return !heard.empty(); }));
    // The caller can hear success although the body was unreadable, because a complete reply with
    // status 200 is enough for that callback. The shared routing still reports a failure, as the
    // last check shows.
    EXPECT_EQ(heard, GetParam().callerHearsFailure ? "failure" : "success");
    EXPECT_EQ(rig.user.CurrentTokens(), 500);
    EXPECT_EQ(rig.user.CashBalance(), 2.5);
    EXPECT_EQ(rig.user.IOTAAddress(), "ADDR");
    EXPECT_EQ(rig.user.UserID(), 7);
    EXPECT_EQ(rig.fakes.CallsStartingWith("events."),
              (std::vector<std::string>{"events.OnGetUserDataFailure"}));
}

// The cases differ in where they are stopped. Small bodies arrive whole and fail in parsing or on
// a field type; 100,000 open brackets would exhaust the stack of a recursive parser without a
// depth limit. The two padded bodies, 52,428,800 and 8,388,608 bytes of filler, are cut off in the
// transfer, so the caller hears a failure.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadReplies,
    ::testing::Values(BadReply{"NotJson", 200, "<html>oops</html>"},
                      BadReply{"NullInANumber", 200, R"({"user_id":null,"current_credit":999})"},
                      BadReply{"TextInANumber", 200, R"({"current_credit":"999"})"},
                      BadReply{"Truncated", 200, R"({"current_credit":99)"},
                      BadReply{"DeepNesting", 200, std::string(100000, '[')},
                      BadReply{"Empty", 200, ""},
                      BadReply{"FiftyMegabytes", 200, "", size_t{50} << 20, true},
                      // A few bytes past the 8 MiB cap: cut off, whatever the status said.
                      BadReply{"JustPastTheCap", 200, "", size_t{8} << 20, true}),
    [](const auto& p) { return p.param.name; });

TEST_F(WebRequesterTest, ASlowDripEndsAtTheTransferLimitWithoutTouchingTheRecord) {
    engine::HttpSettings settings;
    // Must be set before the first call to Rig, which reads the settings once. The server sends a
    // byte about every 50 ms, so the connection never falls quiet for long and the limit on the
    // whole transfer has to end it.
    settings.totalTimeout = std::chrono::milliseconds(800);
    testing::RestRig& rig = Rig(settings);
    rig.SignInMember();
    rig.user.SetUserData(UserTokenData{7, "", "", 500, 0.0, 0, ""});
    server_.SetResponder([this](const ReceivedRequest&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/json", [this](size_t, httplib::DataSink& sink) {
                // Ends the stream when the server shuts down; otherwise this endless provider
                // could keep a server thread busy.
                if (server_.Stopping())
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // The result of the write goes back to the server library, so the provider also
                // stops once the client has closed the connection.
                return sink.write("{", 1);
            });
    });
    std::string error = "none";
    auto start = std::chrono::steady_clock::now();
    rig.api->AddKavoTokens(AddTokensData{1, "numbrawl-1", "g", "ad", "id", 1, 1}, {},
                           [&](const CallFailure& f) { error = f.body; });
    ASSERT_TRUE(rig.StepUntil([&] { return error != "none"; }, std::chrono::seconds(10)));
    // Five seconds is well above the limit of 0.8 and below the ten seconds StepUntil allows,
    // which leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The cut-off reply must not touch the tokens, and the cheat detector must not be asked to
    // judge it.
    EXPECT_EQ(rig.user.CurrentTokens(), 500);
    EXPECT_TRUE(rig.fakes.CallsStartingWith("cheat.").empty());
}

TEST_F(WebRequesterTest, ARequesterThatGoesMidFlightIsNeverCalledBack) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    server_.AnswerAll(200, R"({"user_id":9})");
    bool callerCalled = false;
    rig.api->GetUserData([&](std::string_view) { callerCalled = true; }, {});
    // Removes the requester while its call is open. The connector's pointer is cleared next,
    // because it would otherwise refer to a destroyed component.
    rig.engine.GetScene().Destroy(*rig.requester);
    rig.api->SetWebRequester(nullptr);
    // The caller's own callback still runs, so a caller is not left waiting. It must therefore not
    // assume the requester is still there.
    ASSERT_TRUE(rig.StepUntil([&] { return callerCalled; }));
    // The requester's routing did not run: the record never saw the reply.
    EXPECT_EQ(rig.user.UserID(), 7);
}

TEST_F(WebRequesterTest, SeveralCallsInFlightEachGetTheirOwnOutcome) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    server_.SetResponder([](const ReceivedRequest& r, httplib::Response& res) {
        // Status and body both depend on the path, so an outcome handed to the wrong caller would
        // show in the text.
        res.status = r.path == "/v1/system" ? 500 : 200;
        res.set_content("reply:" + r.path, "text/plain");
    });
    std::vector<std::string> outcomes;
    rig.api->GetSystemStatus(
        [&](std::string_view b) { outcomes.push_back("ok " + std::string(b)); },
        [&](std::string_view b) { outcomes.push_back("fail " + std::string(b)); });
    rig.api->GetEventAmounts(
        [&](std::string_view b) { outcomes.push_back("ok " + std::string(b)); },
        [&](std::string_view b) { outcomes.push_back("fail " + std::string(b)); });
    ASSERT_TRUE(rig.StepUntil([&] { return outcomes.size() == 2; }));
    // The two replies may finish in either order, so the list is sorted before comparing; "fail"
    // sorts ahead of "ok".
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"fail reply:/v1/system", "ok reply:/v1/info/events"}));
}

}  // namespace
}  // namespace kavo
