/*
 * Runs the platform's sign-in against a local development server and checks what the user, the
 * stored session, the panels and the back end end up with. Each test builds one or more rigs,
 * turns their frames until a condition holds, then reads the transport's counts of finished
 * requests and the rig's log of calls. Rigs built one after another on the same data folder stand
 * for restarts of the game, so a session left by one is what the next signs in with. A script on
 * the transport can answer chosen requests itself and let the others through to the server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "AuthRig.h"
#include "LocalDevServer.h"
#include "platform/auth/AuthenticationManager.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/PlatformConstants.h"
#include "platform/facade/POPUP_TYPE.h"
#include "platform/rest/ProductInfo.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequester.h"

namespace kavo::testing {
namespace {

// Builds the log entry to compare with from the enum's integer value: a type with value 4 gives
// "popup:4". The prefix has to stay as the rig's log writes it, since one test also searches for
// it alone.
std::string PopUp(POPUP_TYPE type) {
    return "popup:" + std::to_string(static_cast<int>(type));
}
// Joins the move, the panel and the transition into one log entry: "Close" with panel value 3 and
// transition value 0 gives "panels.Close:3|0".
std::string Panel(std::string_view move, PanelTypes panel, TransitionTypes transition) {
    return "panels." + std::string(move) + ":" + std::to_string(static_cast<int>(panel)) + "|" +
           std::to_string(static_cast<int>(transition));
}

// A scripted answer for requests whose URL contains `part`.
SteppedTransport::Script Answer(std::string part, long status, std::string body) {
    // The closure owns its copies of the text, so it can outlive this call, and it copies the body
    // into each answer, so repeated requests get the same reply.
    return [part = std::move(part), status, body = std::move(body)](
               const engine::HttpRequest& request) -> std::optional<engine::HttpResult> {
        // An empty optional leaves the request to the real server, so a test that scripts one path
        // can still sign in through the others.
        if (request.url.find(part) == std::string::npos)
            return std::nullopt;
        return engine::HttpResult::FromResponse(
            status,
            engine::HttpHeaders(
                std::vector<engine::HttpHeaders::Entry>{{"Content-Type", "application/json"}}),
            body);
    };
}

// The whole platform with the sign-in, against the devserver.
class AuthenticationManagerTest : public ::testing::Test {
  protected:
    // A game run on the test's data folder, loaded, with its automatic sign-in ended.
    std::unique_ptr<AuthRig> StartGame(AuthRig::Options options = {},
                                       SteppedTransport::Script script = {}) {
        // The rig gets the fixture's server and folder, so a second call in the same test finds
        // the accounts and the session left by the first.
        auto rig = std::make_unique<AuthRig>(server_, data_.Path(), options);
        // The script has to be in place before loading, because the automatic sign-in that follows
        // may already send the requests it answers.
        if (script)
            rig->transport.SetScript(std::move(script));
        rig->Load();
        // A fatal assertion cannot be used in a function that returns a value, so a timeout here
        // marks the test as failed and the caller still receives the rig.
        EXPECT_TRUE(
            rig->RunUntil([&] { return rig->authentication->AttemptedAutoLoginComplete(); }));
        return rig;
    }
    // Signs in through FirebaseManager and waits for the back-end login.
    void SignIn(AuthRig& rig, const std::string& email, const std::string& password) {
        // Counting first makes the wait below look for a new login: if the automatic sign-in has
        // already logged in once, the count has to reach 2.
        const size_t logins = rig.transport.CountFinished("/v1/user/login", 200);
        rig.firebase->signInUser(email, password);
        // A fatal failure here leaves only this helper; the calling test carries on with its next
        // statement. The wait needs a 200, so tests that expect the login to fail call signInUser
        // directly.
        ASSERT_TRUE(rig.RunUntil(
            [&] { return rig.transport.CountFinished("/v1/user/login", 200) > logins; }));
    }
    // Turns a fixed number of frames with no condition to wait for, which gives late effects time
    // to appear before a test checks that something did not happen.
    void Hops(AuthRig& rig, int hops) {
        for (int i = 0; i < hops; ++i)
            rig.Hop();
    }

    // The server and the folder belong to the fixture, so they outlive the rigs local to a test,
    // while GoogleTest builds a new fixture for each test and so shares no session between tests.
    LocalDevServer server_;
    TempFolder data_;
    LogCapture logs_;
};

// The address already has an account, so the sign-up gets a 400 and the same password is then used
// for an ordinary sign-in. The user should see the flow of a successful sign-up, with no pop-up
// about the refusal.
TEST_F(AuthenticationManagerTest, ASignUpForAnExistingAddressSignsInInstead) {
    const std::string email = LocalDevServer::NewEmail("existing");
    const std::string uid = server_.CreateAccount(email, "existing-pass", true);
    auto rig = StartGame();
    // The Register panel has to be showing, since its closing in favour of the terms is checked
    // below.
    rig->panels.Show(PanelTypes::Register);

    rig->firebase->createUserAccount(email, "existing-pass");
    // A positive user id serves in these tests as the sign that the back end's user record has
    // arrived, which comes later than the identity service's answer.
    ASSERT_TRUE(rig->RunUntil([&] { return rig->user->UserID() > 0; }));

    ASSERT_NE(rig->firebase->fbUser(), nullptr);
    EXPECT_EQ(rig->firebase->fbUser()->userId, uid);
    // The exact counts trace the path: one refused sign-up, one password sign-in, one back-end
    // login, with no step repeated.
    EXPECT_EQ(rig->transport.CountFinished("accounts:signUp", 400), 1u);
    EXPECT_EQ(rig->transport.CountFinished("accounts:signInWithPassword", 200), 1u);
    EXPECT_EQ(rig->transport.CountFinished("/v1/user/login", 200), 1u);
    EXPECT_TRUE(rig->log.Has(Panel("Close", PanelTypes::Register, TransitionTypes::Immediate)));
    EXPECT_TRUE(rig->log.Has(Panel("Open", PanelTypes::AcceptTerms, TransitionTypes::Immediate)));
    EXPECT_TRUE(rig->log.Has("analytics.RecordSignUpSuccess"));
    EXPECT_EQ(rig->user->userType(), UserType::VerifiedMember);
    EXPECT_FALSE(rig->user->RefreshToken().empty());
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix; the call is printed if a pop-up was logged.
    for (const std::string& call : rig->log.calls)
        EXPECT_EQ(call.rfind("popup:", 0), std::string::npos) << call;
}

// With no refresh token there is nothing to exchange, so the attempt has to end in the frame after
// the client becomes ready, without a network round trip, and the stale token has to go from
// memory and from storage.
TEST_F(AuthenticationManagerTest, AutomaticSignInWithoutARefreshTokenFailsAtOnceAndClears) {
    const std::string email = LocalDevServer::NewEmail("norefresh");
    {
        // A record left with a token and an e-mail but no refresh token.
        AuthRig earlier(server_, data_.Path(), AuthRig::Options{false, false});
        // The empty last argument is the missing refresh token. The block then ends this rig
        // before the next one opens the same folder.
        earlier.user->SetUserData("old-id-token", email, "");
    }
    AuthRig rig(server_, data_.Path());
    rig.Load();
    // Proves that the stale token was really loaded; otherwise the check that it is empty later
    // would pass without any clearing.
    ASSERT_EQ(rig.user->UserToken(), "old-id-token");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.firebase->SafeToUse(); }));
    // The frame number is taken as soon as the client is ready, so that a single hop can be shown
    // to be enough.
    const uint64_t ready = rig.Frame();
    rig.Hop();
    // In the first frame the facade sees the client ready, with no exchange at all.
    EXPECT_TRUE(rig.authentication->AttemptedAutoLoginComplete());
    EXPECT_EQ(rig.Frame(), ready + 1);
    // Both outcomes are added up, so neither an accepted nor a refused token exchange may have
    // finished.
    EXPECT_EQ(rig.transport.CountFinished("securetoken", 200) +
                  rig.transport.CountFinished("securetoken", 400),
              0u);
    EXPECT_TRUE(rig.user->UserToken().empty());
    // Reads the stored preference itself, because clearing only the value in memory would bring
    // the token back at the next start.
    EXPECT_EQ(rig.prefs->ReadText(PlatformConstants::LAST_USER_FIRE_ACCESS_TOKEN_KEY), "");
    EXPECT_EQ(rig.user->userType(), UserType::Guest);
    EXPECT_EQ(rig.user->GetLastUsedEmail(), email) << "the login panel keeps the address";
    bool logged = false;
    for (const std::string& line : logs_.Lines())
        logged |= line.find("OnFirebaseAutoLoginFail() missing credentials") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The second rig has its own transport, whose counts start at zero, so the requests counted below
// belong to the restart alone. The session must come back through the refresh token, with no
// password request.
TEST_F(AuthenticationManagerTest, ARestartSignsTheUserInAgainWithoutThePassword) {
    const std::string email = LocalDevServer::NewEmail("restart");
    server_.CreateAccount(email, "restart-pass", true);
    {
        auto first = StartGame();
        SignIn(*first, email, "restart-pass");
    }
    auto rig = StartGame();
    ASSERT_TRUE(rig->RunUntil([&] { return rig->user->UserID() > 0; }));
    EXPECT_EQ(rig->user->userType(), UserType::VerifiedMember);
    EXPECT_EQ(rig->user->UserAccountEmail(), email);
    EXPECT_EQ(rig->transport.CountFinished("accounts:signInWithPassword", 200), 0u);
    EXPECT_GE(rig->transport.CountFinished("securetoken", 200), 1u);
    EXPECT_EQ(rig->transport.CountFinished("/v1/user/login", 200), 1u);
    EXPECT_GE(rig->transport.CountFinished("/v1/user/me", 200), 1u);
    EXPECT_FALSE(rig->log.Has("panels.Logout:0"));
}

// A start without the identity service keeps the stored session: whether nothing answers or
// the service fails with a 5xx, the user stays signed in on the device, and the sign-in goes
// through once the connectivity status reports the connection back, or, when the device was
// online all along, on a later try.
TEST_F(AuthenticationManagerTest, AnOfflineStartKeepsTheSessionAndSignsInOnceOnline) {
    const std::string email = LocalDevServer::NewEmail("offline");
    server_.CreateAccount(email, "offline-pass", true);
    {
        auto first = StartGame();
        SignIn(*first, email, "offline-pass");
    }
    // One way for the service to be out of reach, paired with what the connectivity probe sees at
    // the same time.
    struct Case {
        const char* what;
        // The identity service's answer while it is out of reach.
        std::optional<engine::HttpResult> identity;
        // When false, the probe fails as well and the device counts as offline; when true, the
        // probe reaches the server, so no change of connectivity will come and only the timed
        // retry can bring the sign-in back.
        bool probeAnswers;
    };
    const Case cases[] = {
        {"no connection", engine::HttpResult::ConnectionFailed("Could not connect to server"),
         false},
        {"a 5xx", engine::HttpResult::FromResponse(503, engine::HttpHeaders(), "unavailable"),
         false},
        {"a 5xx while online",
         engine::HttpResult::FromResponse(502, engine::HttpHeaders(), "bad gateway"), true},
    };
    // The cases share one account and one data folder, so each later case starts from the session
    // that the case before it kept and renewed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AuthRig rig(server_, data_.Path(), AuthRig::Options{true, true, true});
        // The script reads this flag by reference, so setting it to false later restores the
        // service without replacing the script.
        bool offline = true;
        rig.transport.SetScript(
            [&](const engine::HttpRequest& request) -> std::optional<engine::HttpResult> {
                if (!offline)
                    return std::nullopt;
                // The probe has to be sorted out before the general answer below, which would
                // otherwise reply to it too and make the online case look offline.
                if (request.url.find("/health") != std::string::npos)
                    return c.probeAnswers ? std::nullopt
                                          : std::optional<engine::HttpResult>(
                                                engine::HttpResult::ConnectionFailed(
                                                    "Could not connect to server"));
                // Answers whatever else is requested, back-end calls included, for as long as the
                // flag is set.
                return c.identity;
            });
        rig.Load();
        ASSERT_TRUE(rig.RunUntil([&] { return rig.authentication->WaitingForConnection(); }));
        // Waiting has to be a lasting state: after 64 more frames the session must still be there
        // and the attempt must not be reported as complete.
        Hops(rig, 64);
        EXPECT_FALSE(rig.authentication->AttemptedAutoLoginComplete());
        EXPECT_FALSE(rig.user->RefreshToken().empty());
        EXPECT_NE(rig.prefs->ReadText(PlatformConstants::LAST_USER_FIRE_ACCESS_TOKEN_KEY), "");
        EXPECT_EQ(rig.user->UserAccountEmail(), email);
        EXPECT_FALSE(rig.log.Has("panels.Logout:0"));

        offline = false;
        // The retry delay is turned into frames at 64 a second, with 400 more for the exchange and
        // the login. A delay of 10 seconds would allow 640 + 400 = 1040 hops.
        const int hops =
            static_cast<int>(AuthenticationManager::kRetryWhileOnlineSeconds * 64) + 400;
        ASSERT_TRUE(rig.RunUntil([&] { return rig.user->UserID() > 0; }, hops));
        EXPECT_TRUE(rig.authentication->AttemptedAutoLoginComplete());
        EXPECT_FALSE(rig.authentication->WaitingForConnection());
        EXPECT_EQ(rig.user->userType(), UserType::VerifiedMember);
        // Exactly one login shows that the connectivity signal and the timed retry did not both
        // complete a sign-in.
        EXPECT_EQ(rig.transport.CountFinished("/v1/user/login", 200), 1u);
    }
}

// The identity service took the session, but the back end did not answer the user record:
// the back end never judged the user, so the sign-in stays and runs again later.
TEST_F(AuthenticationManagerTest, AUserRecordWithoutAnAnswerKeepsTheSession) {
    const std::string email = LocalDevServer::NewEmail("norecord");
    server_.CreateAccount(email, "norecord-pass", true);
    {
        auto first = StartGame();
        SignIn(*first, email, "norecord-pass");
    }
    // Pairs the reply to the user-record request with whether the connectivity probe still gets
    // through, so both the offline and the online wait are covered.
    struct Case {
        const char* what;
        engine::HttpResult userRecord;
        bool probeAnswers;
    };
    const Case cases[] = {
        {"no answer", engine::HttpResult::ConnectionFailed("Connection reset by peer"), false},
        {"a 503", engine::HttpResult::FromResponse(503, engine::HttpHeaders(), "unavailable"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AuthRig rig(server_, data_.Path(), AuthRig::Options{true, true, true});
        // The back end goes once the user record is asked for; then the probe fails too,
        // unless only the back end is at fault.
        bool down = true;
        // Keeps the probe working until the user record has been requested, so the sign-in gets
        // past the identity service before the connection appears to fail.
        bool asked = false;
        rig.transport.SetScript(
            [&](const engine::HttpRequest& request) -> std::optional<engine::HttpResult> {
                // The same reply is given to every request for the record while the back end is
                // down, so a retry made too early cannot slip through.
                if (down && request.url.find("/v1/user/me") != std::string::npos) {
                    asked = true;
                    return c.userRecord;
                }
                if (down && asked && !c.probeAnswers &&
                    request.url.find("/health") != std::string::npos)
                    return engine::HttpResult::ConnectionFailed("Connection refused");
                return std::nullopt;
            });
        rig.Load();
        ASSERT_TRUE(rig.RunUntil([&] { return rig.authentication->WaitingForConnection(); }));
        // Shows that the wait was entered because of the user record and not because of an earlier
        // failure in the sign-in.
        EXPECT_TRUE(asked);
        Hops(rig, 64);
        EXPECT_FALSE(rig.log.Has("panels.Logout:0"));
        EXPECT_FALSE(rig.user->RefreshToken().empty());
        EXPECT_EQ(rig.user->UserAccountEmail(), email);
        bool logged = false;
        for (const std::string& line : logs_.Lines())
            logged |= line.find("the back end did not answer") != std::string::npos;
        EXPECT_TRUE(logged);

        down = false;
        // The same frame budget as in the offline test: the full retry delay plus 400 hops, since
        // in the case with a working probe only the delay leads to a new try.
        const int hops =
            static_cast<int>(AuthenticationManager::kRetryWhileOnlineSeconds * 64) + 400;
        ASSERT_TRUE(rig.RunUntil([&] { return rig.user->UserID() > 0; }, hops));
        EXPECT_TRUE(rig.authentication->AttemptedAutoLoginComplete());
        EXPECT_FALSE(rig.log.Has("panels.Logout:0"));
        EXPECT_EQ(rig.user->userType(), UserType::VerifiedMember);
    }
}

// A user record the requester refuses to ask for (nothing is sent) judged nobody: the session
// stays, and the sign-in does not wait to try a call that would be refused again.
TEST_F(AuthenticationManagerTest, AUserRecordRefusedBeforeSendingKeepsTheSessionWithoutRetrying) {
    const std::string email = LocalDevServer::NewEmail("refused");
    server_.CreateAccount(email, "refused-pass", true);
    {
        auto first = StartGame();
        SignIn(*first, email, "refused-pass");
    }
    AuthRig rig(server_, data_.Path(), AuthRig::Options{true, true, true});
    rig.Load();
    // Done after loading but before any frame is turned here, so the automatic sign-in reaches a
    // requester that has no user data and refuses the call.
    rig.parts.webRequester->SetUserData(nullptr);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.authentication->AttemptedAutoLoginComplete(); }));
    Hops(rig, 64);
    EXPECT_EQ(rig.transport.CountFinished("/v1/user/me", 200), 0u);
    // Unlike a missing answer, a refusal ends the attempt: it is reported as complete and no retry
    // is pending, yet the checks below still find the session.
    EXPECT_FALSE(rig.authentication->WaitingForConnection());
    EXPECT_TRUE(rig.authentication->AttemptedAutoLoginComplete());
    EXPECT_FALSE(rig.log.Has("panels.Logout:0"));
    EXPECT_FALSE(rig.user->RefreshToken().empty());
    EXPECT_EQ(rig.user->UserAccountEmail(), email);
}

// A refresh token that the identity service refuses ends the stored session, as before.
TEST_F(AuthenticationManagerTest, ARefusedRefreshTokenClearsTheSession) {
    const std::string email = LocalDevServer::NewEmail("refused");
    server_.CreateAccount(email, "refused-pass", true);
    {
        auto first = StartGame();
        SignIn(*first, email, "refused-pass");
        // Replaces the good refresh token in the stored session with one the server did not issue,
        // so the next rig loads it and has it refused.
        first->user->SetRefreshToken("revoked-or-never-issued");
    }
    AuthRig rig(server_, data_.Path(), AuthRig::Options{true, true, true});
    rig.Load();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.authentication->AttemptedAutoLoginComplete(); }));
    // A 400 is a verdict on the token, where a 5xx or a lost connection is not; this is what
    // separates clearing the session from keeping it.
    EXPECT_GE(rig.transport.CountFinished("securetoken", 400), 1u);
    EXPECT_FALSE(rig.authentication->WaitingForConnection());
    EXPECT_TRUE(rig.user->RefreshToken().empty());
    EXPECT_EQ(rig.prefs->ReadText(PlatformConstants::LAST_USER_FIRE_ACCESS_TOKEN_KEY), "");
    EXPECT_EQ(rig.user->userType(), UserType::Guest);
    EXPECT_EQ(rig.user->GetLastUsedEmail(), email) << "the login panel keeps the address";
}

// Both cases use status 403, so only the error code in the body can decide whether the user stays
// signed in.
TEST_F(AuthenticationManagerTest, AutomaticSignInSparedByAnUnverifiedAccountReply) {
    const std::string email = LocalDevServer::NewEmail("unverified");
    server_.CreateAccount(email, "unverified-pass", false);
    {
        auto first = StartGame();
        SignIn(*first, email, "unverified-pass");
    }
    // The user-record request fails: with the unverified-account code (in any letter case)
    // the user stays signed in; with any other failure the user is signed out.
    struct Case {
        std::string body;
        bool signedOut;
    };
    // The order matters: the first case keeps the stored session, which the second needs for its
    // own automatic sign-in. The other way round, the sign-out would leave nothing to start from.
    const Case cases[] = {
        {R"({"error":{"code":"Auth/Unverified-Account","message":"Verify the address first."}})",
         false},
        {R"({"error":{"code":"not_found","message":"No such user."}})", true},
    };
    for (const Case& c : cases) {
        auto rig = StartGame({}, Answer("/v1/user/me", 403, c.body));
        ASSERT_TRUE(
            rig->RunUntil([&] { return rig->transport.CountFinished("/v1/user/me", 403) > 0; }));
        // The request has finished by now; a few more frames let its result reach the sign-in and
        // the panels.
        Hops(*rig, 3);
        EXPECT_TRUE(rig->authentication->AttemptedAutoLoginComplete());
        EXPECT_EQ(rig->log.Has("panels.Logout:0"), c.signedOut) << c.body;
        EXPECT_EQ(rig->user->UserIsInSystem(), !c.signedOut) << c.body;
        EXPECT_EQ(rig->user->UserToken().empty(), c.signedOut) << c.body;
    }
}

// The failure must arrive through the event one frame after the request, once only, and sign the
// user out once.
TEST_F(AuthenticationManagerTest, AReAuthenticationWithoutARefreshTokenFailsOnceAndSignsOut) {
    const std::string email = LocalDevServer::NewEmail("reauthfail");
    server_.CreateAccount(email, "reauth-pass", true);
    auto rig = StartGame();
    SignIn(*rig, email, "reauth-pass");
    ASSERT_TRUE(rig->user->UserIsInSystem());

    int failures = 0;
    Listening<> failed(FirebaseManager::OnReAuthenticateUserFailed, [&] { ++failures; });
    const uint64_t asked = rig->Frame();
    // What the REST client asks for when a call was refused and no refresh token is stored.
    rig->firebase->ReAuthenticateUser(rig->user->UserAccountEmail(), "");
    // Nothing may change inside the call itself: the caller still sees a signed-in user until the
    // next frame.
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(rig->user->UserIsInSystem());
    rig->Hop();
    EXPECT_EQ(rig->Frame(), asked + 1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rig->user->userType(), UserType::Guest);
    EXPECT_TRUE(rig->user->RefreshToken().empty());
    EXPECT_EQ(rig->log.Count("panels.Logout:0"), 1u);
    // Further frames would reveal a failure that is raised again on each update.
    Hops(*rig, 4);
    EXPECT_EQ(failures, 1);
}

// The user-record request gets a 401 for the expired token; the token is then renewed, the request
// is made again and the held credits are resent, all without a sign-out.
TEST_F(AuthenticationManagerTest, AnExpiredTokenIsRenewedAndTheHeldCreditsAreSentAgainOnce) {
    const std::string email = LocalDevServer::NewEmail("expired");
    server_.CreateAccount(email, "expired-pass", true);
    // Has to come before the sign-in, so that the token it issues is the short-lived one.
    server_.SetTokenLifetime(2);
    auto rig = StartGame();
    SignIn(*rig, email, "expired-pass");
    rig->facade->GetRestAPI()->GetUserData();
    ASSERT_TRUE(rig->RunUntil([&] { return rig->user->UserID() > 0; }));
    const std::string expiring = rig->user->UserToken();
    // Raised before the renewal, so that the new token does not expire in turn and cause a second
    // renewal, which could upset the count of one resend.
    server_.SetTokenLifetime(3600);
    // The expiry follows real time, so turning frames would not do. The wait of 3.1 seconds
    // outlasts the lifetime of 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));

    rig->facade->GetRestAPI()->GetUserData();
    ASSERT_TRUE(rig->RunUntil([&] { return rig->log.Has("tokens.Resend"); }));
    // The user record is fetched again with the renewed token.
    ASSERT_TRUE(
        rig->RunUntil([&] { return rig->transport.CountFinished("/v1/user/me", 200) > 1; }));
    Hops(*rig, 4);

    EXPECT_GE(rig->transport.CountFinished("/v1/user/me", 401), 1u);
    EXPECT_EQ(rig->log.Count("tokens.Resend"), 1u);
    EXPECT_NE(rig->user->UserToken(), expiring);
    EXPECT_TRUE(rig->user->UserIsInSystem());
    EXPECT_GT(rig->user->UserID(), 0);
    EXPECT_FALSE(rig->log.Has("panels.Logout:0"));
}

// The same wrong password is tried with the Login panel and with the Balance panel showing; the
// failure event is heard both times, but only the first may add a pop-up.
TEST_F(AuthenticationManagerTest, SignInFailuresShowTheirPopUpOnlyOnTheSignInPanels) {
    const std::string email = LocalDevServer::NewEmail("popups");
    server_.CreateAccount(email, "popups-pass", true);
    auto rig = StartGame();
    // Waits for the failure event itself, with a fresh count for each call, so a missing pop-up
    // afterwards cannot be put down to a sign-in still under way.
    auto failOnce = [&](const std::string& address, const std::string& password) {
        int before = 0;
        Listening<const std::string&> heard(FirebaseManager::OnLoginFailed,
                                            [&](const std::string&) { ++before; });
        rig->firebase->signInUser(address, password);
        EXPECT_TRUE(rig->RunUntil([&] { return before == 1; }));
    };

    rig->panels.Show(PanelTypes::Login);
    failOnce(email, "wrong-pass");
    failOnce(LocalDevServer::NewEmail("nobody"), "popups-pass");
    EXPECT_EQ(rig->log.Count(PopUp(POPUP_TYPE::INCORRECT_PASSWORD)), 1u);
    EXPECT_EQ(rig->log.Count(PopUp(POPUP_TYPE::FIREBASE_NO_USER)), 1u);

    rig->panels.Show(PanelTypes::Balance);
    failOnce(email, "wrong-pass");
    // The count stays at the 1 reached on the Login panel.
    EXPECT_EQ(rig->log.Count(PopUp(POPUP_TYPE::INCORRECT_PASSWORD)), 1u);
}

// The account is created unverified, and the Login panel has to give way to the terms after the
// back end's record arrives, not merely after the identity service accepts the password.
TEST_F(AuthenticationManagerTest, TheLoginPanelMovesOnOnceTheUserRecordArrives) {
    const std::string email = LocalDevServer::NewEmail("panels");
    server_.CreateAccount(email, "panels-pass", false);
    auto rig = StartGame();
    rig->panels.Show(PanelTypes::Login);
    SignIn(*rig, email, "panels-pass");
    ASSERT_TRUE(rig->RunUntil([&] { return rig->user->UserID() > 0; }));
    // An unverified user who has not accepted the terms goes to the terms first.
    EXPECT_TRUE(rig->log.Has(Panel("Close", PanelTypes::Login, TransitionTypes::Immediate)));
    EXPECT_TRUE(rig->log.Has(Panel("Open", PanelTypes::AcceptTerms, TransitionTypes::Immediate)));
}

// The login panel waits for the back-end login: one refused before sending (an outdated app)
// ends that wait with the login's pop-up, and the update pop-up says why.
TEST_F(AuthenticationManagerTest, ALoginRefusedBeforeSendingEndsTheWaitWithItsPopUp) {
    const std::string email = LocalDevServer::NewEmail("outdated");
    server_.CreateAccount(email, "outdated-pass", true);
    auto rig = StartGame();
    ProductInfo required;
    // A required version far above the app's own makes the app count as outdated, so the login is
    // refused on the device.
    required.version_android = "99.0.0";
    ASSERT_TRUE(rig->facade->SetProductInfoFromDB(required));
    // Counted after the product information is set, so an upgrade panel opened by that step is not
    // mistaken for the one the sign-in must open.
    const size_t upgrades = rig->log.Count("panels.Upgrade");
    rig->panels.Show(PanelTypes::Login);
    // Called directly because the SignIn helper would wait for a successful login that cannot come
    // here.
    rig->firebase->signInUser(email, "outdated-pass");
    ASSERT_TRUE(rig->RunUntil([&] { return rig->log.Has(PopUp(POPUP_TYPE::LOGIN_SERVER_ERROR)); }));
    EXPECT_TRUE(rig->log.Has("responses.OnGetUserDataSuccess")) << "the panel stops waiting";
    EXPECT_EQ(rig->log.Count("panels.Upgrade"), upgrades + 1);
    EXPECT_EQ(rig->transport.CountFinished("/v1/user/login", 200), 0u);
}

// Covers the two back-end steps in turn: a login that fails with a 500, then a login that succeeds
// but whose user record is refused with an account-status code.
TEST_F(AuthenticationManagerTest, BackEndFailuresShowTheirPopUps) {
    const std::string email = LocalDevServer::NewEmail("backend");
    server_.CreateAccount(email, "backend-pass", true);
    {
        auto rig = StartGame({}, Answer("/v1/user/login", 500, R"({"error":{"code":"x"}})"));
        rig->panels.Show(PanelTypes::Login);
        rig->firebase->signInUser(email, "backend-pass");
        ASSERT_TRUE(
            rig->RunUntil([&] { return rig->log.Has(PopUp(POPUP_TYPE::LOGIN_SERVER_ERROR)); }));
        EXPECT_TRUE(rig->log.Has("responses.OnGetUserDataSuccess"));
    }
    {
        // The code's ending selects the pop-up: "auth/invalid-account-3" leads to USER_STATUS_3.
        // The login itself is not scripted, so the SignIn helper can be used.
        auto rig = StartGame(
            {}, Answer("/v1/user/me", 403,
                       R"({"error":{"code":"auth/invalid-account-3","message":"closed"}})"));
        rig->panels.Show(PanelTypes::Login);
        SignIn(*rig, email, "backend-pass");
        ASSERT_TRUE(rig->RunUntil([&] { return rig->log.Has(PopUp(POPUP_TYPE::USER_STATUS_3)); }));
    }
}

}  // namespace
}  // namespace kavo::testing
