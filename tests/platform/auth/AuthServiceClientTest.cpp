/*
 * Drives AuthServiceClient against a local devserver, without the platform or its panels, and then
 * checks how AuthServiceSettings is worked out. Calls to the client are asynchronous: the
 * fixture's Run makes one, hops the rig until the callback fires and returns the result, checking
 * on the way that it arrived in a later frame. Tests look at the client's current user and refresh
 * token afterwards, and at the server's mails or the transport's record of finished transfers.
 * Where the devserver cannot produce a reply, a script on the transport supplies it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AuthRig.h"
#include "LocalDevServer.h"
#include "platform/account/AuthErrorText.h"
#include "platform/account/AuthServiceSettings.h"
#include "platform/auth/FirebaseManager.h"

namespace kavo::testing {
namespace {

// The client alone against the devserver.
class AuthServiceClientTest : public ::testing::Test {
  protected:
    // The two false values leave out the platform and the panels; the probe is off by default.
    AuthServiceClientTest() : rig_(server_, data_.Path(), AuthRig::Options{false, false}) {}

    // Runs one call to its end; the result, and the frame in which it arrived.
    struct Outcome {
        AuthTaskResult result;
        // The engine's frame count when the callback ran, to compare with the frame of the call.
        uint64_t frame = 0;
        // True if the callback ran before the call itself returned, which Run treats as a failure.
        bool synchronous = false;
    };
    // Every call made through here is also a test of timing: callers may rely on the callback not
    // running inside their own call, nor in the same frame.
    Outcome Run(const std::function<void(AuthServiceClient::Callback)>& call) {
        std::optional<Outcome> outcome;
        bool inCall = true;
        const uint64_t madeIn = rig_.Frame();
        // inCall is read when the callback runs, not when the lambda is made; it is still true
        // only during the call.
        call([&](const AuthTaskResult& r) { outcome = Outcome{r, rig_.Frame(), inCall}; });
        inCall = false;
        EXPECT_TRUE(rig_.RunUntil([&] { return outcome.has_value(); }));
        // The expectation above has already recorded the timeout. A failed result lets the calling
        // test stop at its own assertion instead of reading an empty optional.
        if (!outcome)
            return {AuthTaskResult::Failure("no outcome"), 0, false};
        EXPECT_FALSE(outcome->synchronous);
        EXPECT_GT(outcome->frame, madeIn);
        return *outcome;
    }
    AuthTaskResult SignIn(const std::string& email, const std::string& password) {
        return Run([&](AuthServiceClient::Callback done) {
                   client().SignInWithEmailAndPassword(email, password, done);
               })
            .result;
    }
    AuthServiceClient& client() { return *rig_.client; }
    // Passes the client's text through the phrase search the sign-in flow uses, so the tests check
    // the reason and not the wording.
    std::string SignInReason(const AuthTaskResult& r) {
        return std::string(FirebaseManager::SignInFailureReason(r.error));
    }

    // Order matters: the rig is built from the server and the folder, so both must be declared
    // before it, and they are destroyed after it.
    LocalDevServer server_;
    TempFolder data_;
    AuthRig rig_;
};

TEST_F(AuthServiceClientTest, CreatesSignsInAndLooksTheAccountUp) {
    int changes = 0;
    // Counts changes of user. Creating the account brings it to 1, and signing in again as the
    // same user must leave it there.
    client().StateChanged().Subscribe([&] { ++changes; });
    const std::string email = LocalDevServer::NewEmail("create");

    AuthTaskResult created = Run([&](AuthServiceClient::Callback done) {
                                 client().CreateUserWithEmailAndPassword(email, "pass-12345", done);
                             }).result;
    ASSERT_TRUE(created.IsCompleted()) << created.error;
    ASSERT_NE(client().CurrentUser(), nullptr);
    // The pointer is kept on purpose: later checks expect the client to update this same object in
    // place.
    const AuthUser* user = client().CurrentUser();
    const std::string uid = user->userId;
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(user->email, email);
    EXPECT_FALSE(user->emailVerified);
    EXPECT_FALSE(client().RefreshToken().empty());
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(Run([&](AuthServiceClient::Callback done) {
                    client().SendEmailVerification(done);
                }).result.IsCompleted());
    // The client is not told of this; emailVerified turns true with the next sign-in.
    server_.VerifyAddress(email);
    ASSERT_TRUE(SignIn(email, "pass-12345").IsCompleted());
    // The same user, at the same address, now known to be verified; no change of user.
    EXPECT_EQ(client().CurrentUser(), user);
    EXPECT_EQ(user->userId, uid);
    EXPECT_TRUE(user->emailVerified);
    EXPECT_EQ(changes, 1);

    std::string token;
    AuthTaskResult fetched =
        Run([&](AuthServiceClient::Callback done) {
            // This callback has two arguments, so an adapter stores the token and passes the
            // result on to Run's. The token is stored first, as done marks the call as finished.
            client().FetchIdToken(true, [&, done](const AuthTaskResult& r, const std::string& t) {
                token = t;
                done(r);
            });
        }).result;
    ASSERT_TRUE(fetched.IsCompleted()) << fetched.error;
    EXPECT_EQ(std::count(token.begin(), token.end(), '.'), 2) << "a JWT has three parts";
}

TEST_F(AuthServiceClientTest, RefusalsBecomeTextsOfTheirKind) {
    const std::string email = LocalDevServer::NewEmail("refusals");
    server_.CreateAccount(email, "right-pass", false);

    AuthTaskResult wrong = SignIn(email, "wrong-pass");
    ASSERT_TRUE(wrong.IsFailed());
    EXPECT_EQ(SignInReason(wrong), "incorrect_password") << wrong.error;
    // A refused sign-in must not leave a user behind.
    EXPECT_EQ(client().CurrentUser(), nullptr);

    // The password is valid for the other account, so the unknown address alone decides the
    // reason.
    AuthTaskResult unknown = SignIn(LocalDevServer::NewEmail("nobody"), "right-pass");
    EXPECT_EQ(SignInReason(unknown), "user_missing") << unknown.error;

    AuthTaskResult taken = Run([&](AuthServiceClient::Callback done) {
                               client().CreateUserWithEmailAndPassword(email, "other-pass", done);
                           }).result;
    EXPECT_EQ(FirebaseManager::SignUpFailureReason(taken.error), "email_already") << taken.error;

    // Repeated failures lock the address for a while.
    AuthTaskResult last;
    // With the wrong try above this makes seven failures. Only the last one is checked, so the
    // test does not pin the exact number at which the lock sets in.
    for (int i = 0; i < 6; ++i)
        last = SignIn(email, "wrong-pass");
    EXPECT_EQ(SignInReason(last), "account_temp_disable") << last.error;
}

// Follows one refresh token from its issue, through use by a second client, to its refusal after a
// password reset.
TEST_F(AuthServiceClientTest, ARefreshTokenSignsTheUserInAgainUntilItIsRevoked) {
    const std::string email = LocalDevServer::NewEmail("refresh");
    const std::string uid = server_.CreateAccount(email, "first-pass", true);
    ASSERT_TRUE(SignIn(email, "first-pass").IsCompleted());
    const std::string refreshToken = client().RefreshToken();

    // Another run of the game: a fresh client with nothing but the refresh token.
    TempFolder otherData;
    // Shares the server but has its own engine and data folder, so nothing but the token can link
    // the two clients.
    AuthRig other(server_, otherData.Path(), AuthRig::Options{false, false});
    std::optional<AuthTaskResult> restored;
    // Run steps this fixture's rig only, so the other one is hopped by hand.
    other.client->SignInWithRefreshToken(refreshToken,
                                         [&](const AuthTaskResult& r) { restored = r; });
    ASSERT_TRUE(other.RunUntil([&] { return restored.has_value(); }));
    ASSERT_TRUE(restored->IsCompleted()) << restored->error;
    const AuthUser* restoredUser = other.client->CurrentUser();
    ASSERT_NE(restoredUser, nullptr);
    // The new client was given no uid or address, so these values must have come from the server.
    EXPECT_EQ(restoredUser->userId, uid);
    EXPECT_EQ(restoredUser->email, email);
    EXPECT_EQ(restoredUser->emailVerified, true);

    // A password reset revokes the address's refresh tokens.
    AuthTaskResult reset = Run([&](AuthServiceClient::Callback done) {
                               client().SendPasswordResetEmail(email, done);
                           }).result;
    ASSERT_TRUE(reset.IsCompleted()) << reset.error;
    // The loop does not stop at the first match, so the newest entry wins if the outbox lists
    // mails in order of sending.
    std::string link;
    auto outbox = nlohmann::json::parse(
        server_.Get("/emulator/v1/projects/" + server_.Settings().authProject + "/oobCodes").body);
    for (const auto& mail : outbox)
        if (mail["email"] == email && mail["requestType"] == "PASSWORD_RESET")
            link = mail["oobLink"];
    ASSERT_FALSE(link.empty());
    // The mail holds an absolute link while Get takes a path, hence the cut of the origin. The
    // added parameter sets the new password and completes the reset; asking for the mail alone
    // does not.
    ASSERT_EQ(server_.Get(link.substr(server_.Origin().size()) + "&newPassword=second-pass").status,
              200);

    // Tried on the first client, whose refusal must come from the server, as the token was good a
    // moment ago.
    AuthTaskResult refused = Run([&](AuthServiceClient::Callback done) {
                                 client().SignInWithRefreshToken(refreshToken, done);
                             }).result;
    ASSERT_TRUE(refused.IsFailed());
    EXPECT_EQ(refused.error, AuthErrorText::ForCode("INVALID_REFRESH_TOKEN"));
    EXPECT_EQ(SignInReason(refused), "default_server_error");
}

TEST_F(AuthServiceClientTest, ReauthenticationRefusesAnotherUsersCredential) {
    const std::string first = LocalDevServer::NewEmail("first");
    const std::string second = LocalDevServer::NewEmail("second");
    server_.CreateAccount(first, "pass-one", true);
    server_.CreateAccount(second, "pass-two", true);
    // The second user signs in just to obtain a token; the next sign-in makes the first user the
    // current one.
    ASSERT_TRUE(SignIn(second, "pass-two").IsCompleted());
    const std::string secondToken = client().RefreshToken();
    ASSERT_TRUE(SignIn(first, "pass-one").IsCompleted());
    const std::string firstUid = client().CurrentUser()->userId;
    const std::string firstToken = client().RefreshToken();

    AuthTaskResult mismatch = Run([&](AuthServiceClient::Callback done) {
                                  client().Reauthenticate(secondToken, done);
                              }).result;
    ASSERT_TRUE(mismatch.IsFailed());
    EXPECT_EQ(mismatch.error, AuthErrorText::ForCode(AuthErrorText::kUserMismatch));
    // The refusal must leave the session untouched: same user and same refresh token as before the
    // call.
    EXPECT_EQ(client().CurrentUser()->userId, firstUid);
    EXPECT_EQ(client().RefreshToken(), firstToken);

    // The same call with the user's own token succeeds, which shows that the refusal above was
    // about whose token it was.
    EXPECT_TRUE(Run([&](AuthServiceClient::Callback done) {
                    client().Reauthenticate(firstToken, done);
                }).result.IsCompleted());
}

TEST_F(AuthServiceClientTest, CallsThatNeedAUserFailOnALaterFrameWithoutOne) {
    ASSERT_EQ(client().CurrentUser(), nullptr);
    // Each entry adapts one method to the callback Run supplies. These need a signed-in user and
    // must fail without one, even when a token is passed, as to Reauthenticate.
    const std::function<void(AuthServiceClient::Callback)> calls[] = {
        [&](AuthServiceClient::Callback done) { client().Reload(done); },
        [&](AuthServiceClient::Callback done) { client().SendEmailVerification(done); },
        [&](AuthServiceClient::Callback done) { client().Reauthenticate("token", done); },
        [&](AuthServiceClient::Callback done) {
            client().FetchIdToken(false,
                                  [done](const AuthTaskResult& r, const std::string&) { done(r); });
        },
    };
    // Run checks the late arrival, so a failure known at once must still be reported in a later
    // frame.
    for (const auto& call : calls) {
        Outcome outcome = Run(call);
        EXPECT_EQ(outcome.result.error, AuthErrorText::ForCode(AuthErrorText::kNoCurrentUser));
    }
    // No transfer has finished, so the failures were decided in the client and not by the server.
    EXPECT_TRUE(rig_.transport.Finished().empty()) << "nothing needed the network";
}

TEST_F(AuthServiceClientTest, AnIdTokenAboutToExpireIsRenewedBeforeUse) {
    server_.SetTokenLifetime(30);  // inside the renewal margin
    const std::string email = LocalDevServer::NewEmail("renew");
    server_.CreateAccount(email, "renew-pass", false);
    ASSERT_TRUE(SignIn(email, "renew-pass").IsCompleted());
    // Counted before and after, so that transfers made by the sign-in itself do not matter.
    const size_t renewalsBefore = rig_.transport.CountFinished("/token?", 200);

    AuthTaskResult sent =
        Run([&](AuthServiceClient::Callback done) { client().SendEmailVerification(done); }).result;
    ASSERT_TRUE(sent.IsCompleted()) << sent.error;
    // Exactly one renewal: none would mean the expiring token was used as it was, and more would
    // be wasted exchanges.
    EXPECT_EQ(rig_.transport.CountFinished("/token?", 200), renewalsBefore + 1);
    EXPECT_EQ(server_.MailCount(email, "VERIFY_EMAIL"), 1);
}

TEST_F(AuthServiceClientTest, ServerTroubleAndNoReplyAreTheirOwnKinds) {
    const std::string email = LocalDevServer::NewEmail("trouble");
    // The script answers each request in place of the devserver. A 503 counts as an internal error
    // whatever its body says, and the player sees it as no_internet.
    rig_.transport.SetScript([](const engine::HttpRequest&) -> std::optional<engine::HttpResult> {
        return engine::HttpResult::FromResponse(503, engine::HttpHeaders(), "busy");
    });
    AuthTaskResult busy = SignIn(email, "some-pass");
    EXPECT_EQ(busy.error, AuthErrorText::ForCode(AuthErrorText::kInternalError));
    EXPECT_EQ(SignInReason(busy), "no_internet");

    // No reply at all is a different kind of error with its own text, though it leads to the same
    // reason word.
    rig_.transport.SetScript([](const engine::HttpRequest&) -> std::optional<engine::HttpResult> {
        return engine::HttpResult::ConnectionFailed("Connection refused");
    });
    AuthTaskResult gone = SignIn(email, "some-pass");
    EXPECT_EQ(gone.error, AuthErrorText::ForCode(AuthErrorText::kNetworkError));
    EXPECT_EQ(SignInReason(gone), "no_internet");

    // The status says success but the body is not JSON. That must be reported as an unreadable
    // reply and not taken for a sign-in.
    rig_.transport.SetScript([](const engine::HttpRequest&) -> std::optional<engine::HttpResult> {
        return engine::HttpResult::FromResponse(200, engine::HttpHeaders(), "<html>");
    });
    EXPECT_EQ(SignIn(email, "some-pass").error,
              AuthErrorText::ForCode(AuthErrorText::kUnreadableReply));
    EXPECT_EQ(client().CurrentUser(), nullptr);
}

// Destroying a client has to cancel its callbacks, since whatever they refer to may be gone by
// then.
TEST_F(AuthServiceClientTest, AClientGoneBeforeItsReplyDeliversNothing) {
    bool called = false;
    {
        // A second client on the rig's engine and HTTP service. It dies at the end of this block,
        // before any frame has run, while the rig goes on.
        auto doomed =
            std::make_unique<AuthServiceClient>(rig_.engine, rig_.http, client().Settings());
        doomed->SignInWithEmailAndPassword("gone@auth.kavo.dev", "gone-pass",
                                           [&](const AuthTaskResult&) { called = true; });
    }
    // An exchange takes one hop, so five leave ample room for a late reply to show up.
    for (int i = 0; i < 5; ++i)
        rig_.Hop();
    EXPECT_FALSE(called);
}

// --- Settings ---

TEST(AuthServiceSettingsTest, BothBasesDeriveFromTheServiceAddressUnlessSetApart) {
    PlatformSettings platform;
    // The closing slash must be dropped before the service path is added, or the result would hold
    // a double slash.
    platform.auth_url = "http://127.0.0.1:8787/";
    platform.auth_api_key = "key";
    auto derived = AuthServiceSettings::From(platform);
    ASSERT_TRUE(derived) << derived.Error();
    EXPECT_EQ(derived.Value().identityUrl,
              "http://127.0.0.1:8787/identitytoolkit.googleapis.com/v1");
    EXPECT_EQ(derived.Value().tokenUrl, "http://127.0.0.1:8787/securetoken.googleapis.com/v1");

    // An address set for one service wins over the general one, which is still set here. It is
    // used as given, without a service path added, apart from a closing slash being removed.
    platform.auth_identity_url = "https://identitytoolkit.googleapis.com/v1";
    platform.auth_token_url = "https://securetoken.googleapis.com/v1/";
    auto apart = AuthServiceSettings::From(platform);
    ASSERT_TRUE(apart) << apart.Error();
    EXPECT_EQ(apart.Value().identityUrl, "https://identitytoolkit.googleapis.com/v1");
    EXPECT_EQ(apart.Value().tokenUrl, "https://securetoken.googleapis.com/v1");
}

TEST(AuthServiceSettingsTest, UnusableSettingsAreRefusedByName) {
    struct Bad {
        std::string url;
        std::string key;
        // A word the error must contain, so that the reader can tell which setting to correct.
        std::string_view mentions;
    };
    const Bad bad[] = {
        {"http://auth.example.com", "key", "auth_identity_url"},  // plain http off loopback
        {"ftp://127.0.0.1", "key", "auth_identity_url"},
        {"http://127.0.0.1:8787?x=1", "key", "query"},
        {"", "key", "auth_identity_url"},
        {"http://127.0.0.1:8787", "", "auth_api_key"},
    };
    for (const Bad& b : bad) {
        PlatformSettings platform;
        platform.auth_url = b.url;
        platform.auth_api_key = b.key;
        auto settings = AuthServiceSettings::From(platform);
        ASSERT_FALSE(settings) << b.url;
        EXPECT_NE(settings.Error().find(b.mentions), std::string::npos) << settings.Error();
        // The error must not quote the key's value. An empty key is skipped, because the search
        // would then be for a bare quotation mark, which a message may well contain.
        if (!b.key.empty()) {
            EXPECT_EQ(settings.Error().find(b.key + "\""), std::string::npos);
        }
    }
}

TEST(AuthServiceSettingsTest, TheSettingsFileFlagsAndEnvironmentReachTheAuthSettings) {
    // One flag with a separate value, one with a joined value, and a word that is no flag. Load
    // takes out the flags it knows and leaves the rest to the caller.
    std::vector<std::string> args = {"--auth-url", "http://127.0.0.1:9999", "--api-key=flag-key",
                                     "rest"};
    PlatformSettings::Sources sources;
    sources.defaultFile = PlatformSettings::DefaultFile(NUMBRAWL_ASSET_DIR);
    // Answers for the token address alone, so the result mixes three sources: the identity base
    // derived from the flag's address, the token base from the environment, and the default file
    // beneath both.
    sources.environment = [](const char* name) -> const char* {
        return std::string_view(name) == "KAVO_AUTH_TOKEN_URL" ? "https://tokens.example.com/v1"
                                                               : nullptr;
    };
    sources.arguments = &args;
    auto platform = PlatformSettings::Load(sources);
    ASSERT_TRUE(platform) << platform.Error();
    EXPECT_EQ(args, std::vector<std::string>{"rest"});
    auto auth = AuthServiceSettings::From(platform.Value());
    ASSERT_TRUE(auth) << auth.Error();
    EXPECT_EQ(auth.Value().identityUrl, "http://127.0.0.1:9999/identitytoolkit.googleapis.com/v1");
    EXPECT_EQ(auth.Value().tokenUrl, "https://tokens.example.com/v1");
    EXPECT_EQ(auth.Value().apiKey, "flag-key");

    // The committed development file alone works against the local devserver.
    std::vector<std::string> none;
    sources.arguments = &none;
    // Replaced as well as the arguments; otherwise the token address from above would still apply
    // and the file would not be tested on its own.
    sources.environment = [](const char*) -> const char* { return nullptr; };
    auto committed = AuthServiceSettings::From(PlatformSettings::Load(sources).Value());
    ASSERT_TRUE(committed) << committed.Error();
    EXPECT_EQ(committed.Value().identityUrl,
              "http://127.0.0.1:8787/identitytoolkit.googleapis.com/v1");
}

}  // namespace
}  // namespace kavo::testing
