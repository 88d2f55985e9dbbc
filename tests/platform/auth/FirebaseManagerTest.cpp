/*
 * Runs FirebaseManager against an in-process devserver and checks what it raises, in which frame,
 * and what it leaves in the user data, the preference store and the server's outbox. The fixture
 * brings one rig to readiness before a test body starts. A typical test attaches a recorder to the
 * manager's events, starts a request, and then hops frames until the recorder or the store shows
 * the outcome. Time moves by frames here, so a request's outcome needs later hops, and the absence
 * of an event is checked after some extra ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AuthRig.h"
#include "LocalDevServer.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/PlatformConstants.h"

namespace kavo::testing {
namespace {

using FM = FirebaseManager;

// What FirebaseManager raised, with the frame of each event.
struct Raised {
    // The callbacks capture this, so a copied recorder would still feed the first one. The
    // Listening members are declared after the two vectors and are therefore destroyed before
    // them, which keeps a callback from writing into a vector that is gone. The rig is held by
    // reference and has to outlive the recorder.
    explicit Raised(const AuthRig& rig)
        : rig_(rig),
          loginOk_(FM::OnLoginSuccess, [this] { Add("login"); }),
          loginFailed_(FM::OnLoginFailed,
                       [this](const std::string& r) { Add("loginFailed:" + r); }),
          signUpOk_(FM::OnSignUpSuccess, [this] { Add("signUp"); }),
          signUpFailed_(FM::OnSignUpFailure,
                        [this](const std::string& r, const std::string& e, const std::string& p) {
                            // Reason, address and password are joined into one text, so that a
                            // single comparison checks the three arguments and their order.
                            Add("signUpFailed:" + r + "|" + e + "|" + p);
                        }),
          reAuthOk_(FM::OnReAuthenticateUserSuccess, [this] { Add("reAuth"); }),
          reAuthFailed_(FM::OnReAuthenticateUserFailed, [this] { Add("reAuthFailed"); }),
          status_(FM::OnEmailVerificationStatus,
                  [this](bool v) { Add(std::string("status:") + (v ? "true" : "false")); }) {}

    // Both vectors grow together, so frames[i] belongs to events[i]. A test that clears one must
    // clear the other, or FrameOf pairs events with the wrong frames.
    void Add(std::string event) {
        events.push_back(event);
        frames.push_back(rig_.Frame());
    }
    size_t Count(std::string_view event) const {
        return static_cast<size_t>(std::count(events.begin(), events.end(), event));
    }
    // The frame in which the event was raised first; 0 when never.
    uint64_t FrameOf(std::string_view event) const {
        // With events {"login", "status:true"} and frames {41, 42}, asking for "status:true" gives
        // 42. A repeated event reports its earliest frame.
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == event)
                return frames[i];
        return 0;
    }

    std::vector<std::string> events;
    std::vector<uint64_t> frames;

  private:
    const AuthRig& rig_;
    Listening<> loginOk_;
    Listening<const std::string&> loginFailed_;
    Listening<> signUpOk_;
    Listening<const std::string&, const std::string&, const std::string&> signUpFailed_;
    Listening<> reAuthOk_;
    Listening<> reAuthFailed_;
    Listening<bool> status_;
};

// FirebaseManager over the client, against the devserver, without the rest of the platform.
class FirebaseManagerTest : public ::testing::Test {
  protected:
    // The rig is built from the server and the folder, so both are declared before it and are
    // destroyed after it. The check is an EXPECT because the fatal ASSERT macros return from the
    // function, which a constructor does not allow.
    FirebaseManagerTest() : rig_(server_, data_.Path(), AuthRig::Options{false, false}) {
        EXPECT_TRUE(rig_.WaitUntilReady());
    }

    // Signs in and waits for the outcome to be raised.
    void SignIn(AuthRig& rig, Raised& raised, const std::string& email,
                const std::string& password) {
        // Comparing with the count from before the call keeps an event of an earlier sign-in from
        // ending the wait. A failure ends it just as a success does, so callers look at which
        // event came. A failed ASSERT in here leaves this helper, not the test that called it.
        const size_t before = raised.events.size();
        rig.firebase->signInUser(email, password);
        ASSERT_TRUE(rig.RunUntil([&] { return raised.events.size() > before; }));
    }
    // Hops a few frames more, for anything the per-frame step starts on its own.
    void Settle(AuthRig& rig, int hops = 8) {
        // Used where nothing is expected to happen and there is thus no condition to wait for: the
        // hops give an unwanted event or mail the time to show itself before the test counts.
        for (int i = 0; i < hops; ++i)
            rig.Hop();
    }
    std::string StoredVerificationFlag(AuthRig& rig, const std::string& email) {
        // The key is the prefix followed by the address, so the flag is kept per address. The word
        // "absent" tells a missing entry from a stored value.
        return rig.prefs
            ->ReadText(std::string(PlatformConstants::VERIFICATION_EMAIL_SENT_PRE_KEY) + email)
            .value_or("absent");
    }

    LocalDevServer server_;
    TempFolder data_;
    AuthRig rig_;
};

TEST_F(FirebaseManagerTest, TheClientBecomesReadyOnALaterFrame) {
    TempFolder other;
    // The fixture's own rig is already ready by now, so the states before readiness need a fresh
    // rig with its own folder.
    AuthRig rig(server_, other.Path(), AuthRig::Options{false, false});
    EXPECT_FALSE(rig.firebase->SafeToUse());
    rig.Hop();  // Start runs the readiness check
    // One frame has started the check, but its outcome is not in yet.
    EXPECT_FALSE(rig.firebase->Initialized());
    ASSERT_TRUE(rig.WaitUntilReady());
    EXPECT_TRUE(rig.firebase->SafeToUse());
    EXPECT_EQ(rig.firebase->fbUser(), nullptr);
}

TEST_F(FirebaseManagerTest, AnUnverifiedSignInSendsOneVerificationMailPerAddressAndDevice) {
    Raised raised(rig_);
    const std::string first = LocalDevServer::NewEmail("first");
    const std::string second = LocalDevServer::NewEmail("second");
    server_.CreateAccount(first, "first-pass", false);
    server_.CreateAccount(second, "second-pass", false);

    SignIn(rig_, raised, first, "first-pass");
    ASSERT_EQ(raised.events.back(), "login");
    // The login event may come before the mail is dealt with, so the test waits for the stored
    // flag before it counts mails.
    ASSERT_TRUE(rig_.RunUntil([&] { return StoredVerificationFlag(rig_, first) == "1"; }));
    EXPECT_EQ(server_.MailCount(first, "VERIFY_EMAIL"), 1);

    // The same address on the same device: no second mail.
    SignIn(rig_, raised, first, "first-pass");
    // The flag is already "1" from the first sign-in and cannot signal anything new, so a fixed
    // number of hops stands in for a condition.
    Settle(rig_);
    EXPECT_EQ(server_.MailCount(first, "VERIFY_EMAIL"), 1);

    // Another address gets its own.
    SignIn(rig_, raised, second, "second-pass");
    ASSERT_TRUE(rig_.RunUntil([&] { return StoredVerificationFlag(rig_, second) == "1"; }));
    EXPECT_EQ(server_.MailCount(second, "VERIFY_EMAIL"), 1);
    // The first address stays at one mail, which shows that the second sign-in did not send to it
    // again.
    EXPECT_EQ(server_.MailCount(first, "VERIFY_EMAIL"), 1);

    // The first address on another device (its own preference store) gets one there.
    TempFolder otherDevice;
    // Both rigs share the server but not the folder. The count going from 1 to 2 shows that the
    // limit rests on the local preference store and not on what the server remembers.
    AuthRig other(server_, otherDevice.Path(), AuthRig::Options{false, false});
    ASSERT_TRUE(other.WaitUntilReady());
    Raised raisedThere(other);
    SignIn(other, raisedThere, first, "first-pass");
    ASSERT_TRUE(other.RunUntil([&] { return StoredVerificationFlag(other, first) == "1"; }));
    EXPECT_EQ(server_.MailCount(first, "VERIFY_EMAIL"), 2);
}

TEST_F(FirebaseManagerTest, AVerifiedSignInSendsNoMailAndStoresTheSession) {
    Raised raised(rig_);
    const std::string email = LocalDevServer::NewEmail("verified");
    server_.CreateAccount(email, "verified-pass", true);
    // The baseline is needed because CreateAccount verifies an address by requesting a mail and
    // opening its link, so the outbox already holds one before the sign-in.
    const int mailsBefore = server_.MailCount(email, "VERIFY_EMAIL");

    SignIn(rig_, raised, email, "verified-pass");
    ASSERT_EQ(raised.events, std::vector<std::string>{"login"});
    Settle(rig_);
    EXPECT_EQ(server_.MailCount(email, "VERIFY_EMAIL"), mailsBefore);

    const UserAccountData& user = *rig_.user;
    EXPECT_EQ(user.userType(), UserType::VerifiedMember);
    EXPECT_EQ(user.UserAccountEmail(), email);
    EXPECT_FALSE(user.UserToken().empty());
    // The client, the user data and the preference store must agree on one refresh token. The
    // store keeps it under the key named for the password, while the password field of the user
    // data stays empty.
    EXPECT_EQ(user.RefreshToken(), rig_.client->RefreshToken());
    EXPECT_EQ(rig_.prefs->ReadText(PlatformConstants::LAST_USER_PASS_KEY).value_or(""),
              rig_.client->RefreshToken());
    EXPECT_TRUE(user.UserPass().empty());
    ASSERT_NE(rig_.firebase->fbUser(), nullptr);
    EXPECT_EQ(rig_.firebase->fbUser()->email, email);
}

TEST_F(FirebaseManagerTest, SignInFailuresAreRaisedWithTheirReasonWords) {
    Raised raised(rig_);
    const std::string email = LocalDevServer::NewEmail("fails");
    server_.CreateAccount(email, "right-pass", true);

    SignIn(rig_, raised, email, "wrong-pass");
    SignIn(rig_, raised, LocalDevServer::NewEmail("unknown"), "right-pass");
    // The whole list is compared, so an extra event or a swapped order fails as well as a wrong
    // reason.
    EXPECT_EQ(raised.events, (std::vector<std::string>{"loginFailed:incorrect_password",
                                                       "loginFailed:user_missing"}));
    EXPECT_FALSE(rig_.firebase->HasUndeliveredSignIn());
    EXPECT_EQ(rig_.user->userType(), UserType::Unknown);

    // An empty text starts nothing.
    const size_t sent = rig_.transport.Finished().size();
    rig_.firebase->signInUser(email, "");
    rig_.firebase->signInUser("", "right-pass");
    Settle(rig_, 4);
    EXPECT_EQ(raised.events.size(), 2u);
    EXPECT_EQ(rig_.transport.Finished().size(), sent);
}

TEST_F(FirebaseManagerTest, ATakenAddressFailsAccountCreationWithItsCredentials) {
    Raised raised(rig_);
    const std::string email = LocalDevServer::NewEmail("taken");
    server_.CreateAccount(email, "taken-pass", false);

    // The address already has an account, so the creation is refused. The event has to carry the
    // address and password back, because its listener gets them from nowhere else in this check.
    rig_.firebase->createUserAccount(email, "taken-pass");
    ASSERT_TRUE(rig_.RunUntil([&] { return !raised.events.empty(); }));
    EXPECT_EQ(raised.events,
              std::vector<std::string>{"signUpFailed:email_already|" + email + "|taken-pass"});

    const std::string fresh = LocalDevServer::NewEmail("fresh");
    rig_.firebase->createUserAccount(fresh, "fresh-pass");
    // The earlier failure is still in the list, so the second outcome makes two.
    ASSERT_TRUE(rig_.RunUntil([&] { return raised.events.size() == 2; }));
    EXPECT_EQ(raised.events.back(), "signUp");
    EXPECT_EQ(rig_.user->UserAccountEmail(), fresh);
    EXPECT_EQ(rig_.user->userType(), UserType::UnVerifiedMember);
    // The new, unverified account gets its first verification mail.
    ASSERT_TRUE(rig_.RunUntil([&] { return StoredVerificationFlag(rig_, fresh) == "1"; }));
    EXPECT_EQ(server_.MailCount(fresh, "VERIFY_EMAIL"), 1);
}

TEST_F(FirebaseManagerTest, TwoResultsOfOneFrameAreDeliveredInTwoFramesSignInFirst) {
    Raised raised(rig_);
    const std::string email = LocalDevServer::NewEmail("twofold");
    server_.CreateAccount(email, "twofold-pass", true);
    // This first sign-in provides the stored session that the verification check further down
    // works with. Its events are cleared afterwards, so that FrameOf finds the frames of the
    // second round.
    SignIn(rig_, raised, email, "twofold-pass");
    ASSERT_EQ(raised.events.back(), "login");
    raised.events.clear();
    raised.frames.clear();

    // Watches, after the network stage of each frame, which results wait for delivery.
    std::vector<uint64_t> bothWaiting;
    // The handler notes the frame number whenever both results are pending at once, which the
    // recorded events alone could not show.
    engine::EventToken watch = rig_.engine.AddStageHandler(engine::FrameStage::PollNetwork, [&] {
        if (rig_.firebase->HasUndeliveredSignIn() &&
            rig_.firebase->HasUndeliveredVerificationStatus())
            bothWaiting.push_back(rig_.Frame());
    });
    // A sign-in takes three exchanges; the verification check two and a frame: their results
    // arrive in the same frame.
    rig_.firebase->signInUser(email, "twofold-pass");
    rig_.firebase->CheckEmailVerification();
    ASSERT_TRUE(rig_.RunUntil([&] { return raised.events.size() == 2; }));
    // The handler refers to a vector local to this test, while the engine belongs to the fixture
    // and lives longer.
    rig_.engine.RemoveStageHandler(engine::FrameStage::PollNetwork, watch);

    // Without this check the test could pass on results that arrived in different frames, and
    // front() on an empty vector would be undefined.
    ASSERT_FALSE(bothWaiting.empty()) << "the two results never waited together";
    EXPECT_EQ(raised.events, (std::vector<std::string>{"login", "status:true"}));
    // If both wait in frame 40, the login is raised in frame 40 and the status in frame 41.
    EXPECT_EQ(raised.FrameOf("login"), bothWaiting.front());
    EXPECT_EQ(raised.FrameOf("status:true"), raised.FrameOf("login") + 1);
}

TEST_F(FirebaseManagerTest, TheVerificationCheckReadsTheFlagAsTheServiceKnowsItNow) {
    Raised raised(rig_);
    const std::string email = LocalDevServer::NewEmail("check");
    server_.CreateAccount(email, "check-pass", false);
    SignIn(rig_, raised, email, "check-pass");
    // The stored flag tells that the verification mail went out. VerifyAddress below needs that
    // mail, since it takes the link from the outbox.
    ASSERT_TRUE(rig_.RunUntil([&] { return StoredVerificationFlag(rig_, email) == "1"; }));

    rig_.firebase->CheckEmailVerification();
    ASSERT_TRUE(rig_.RunUntil([&] { return raised.Count("status:false") == 1; }));
    EXPECT_FALSE(rig_.user->EmailIsVerified());

    // The address is verified on the server alone, so the user data can learn of it through the
    // next check.
    server_.VerifyAddress(email);
    rig_.firebase->CheckEmailVerification();
    ASSERT_TRUE(rig_.RunUntil([&] { return raised.Count("status:true") == 1; }));
    EXPECT_TRUE(rig_.user->EmailIsVerified());
    EXPECT_EQ(rig_.user->userType(), UserType::VerifiedMember);

    // Without a stored refresh token there is nothing to check with.
    rig_.user->ClearUserData();
    rig_.firebase->CheckEmailVerification();
    Settle(rig_, 4);
    // The sum stays at 2, one false and one true from the checks above, so the last call raised no
    // status.
    EXPECT_EQ(raised.Count("status:true") + raised.Count("status:false"), 2u);
}

TEST_F(FirebaseManagerTest, AReAuthenticationWithoutACredentialFailsOnceInTheNextFrame) {
    Raised raised(rig_);
    // The failure must come through the frame step and not from inside the call: asked in frame
    // 12, it is raised in frame 13.
    const uint64_t asked = rig_.Frame();
    rig_.firebase->ReAuthenticateUser("someone@auth.kavo.dev", "");
    EXPECT_TRUE(raised.events.empty());
    rig_.Hop();
    EXPECT_EQ(raised.events, std::vector<std::string>{"reAuthFailed"});
    EXPECT_EQ(raised.FrameOf("reAuthFailed"), asked + 1);
    Settle(rig_, 4);
    // The extra hops show that the failure is not raised again in later frames.
    EXPECT_EQ(raised.events.size(), 1u);
}

TEST_F(FirebaseManagerTest, ARenewedSignInStoresTheNewTokenAndIsRaisedOnceForManyRequests) {
    Raised raised(rig_);
    const std::string email = LocalDevServer::NewEmail("renewed");
    server_.CreateAccount(email, "renewed-pass", true);
    SignIn(rig_, raised, email, "renewed-pass");
    // Successful token exchanges up to here are taken as the baseline, so that the sign-in's own
    // do not count towards the renewals below.
    const size_t renewals = rig_.transport.CountFinished("securetoken", 200);

    // Several calls refused for the same expired token each ask for a renewal.
    for (int i = 0; i < 3; ++i)
        rig_.firebase->ReAuthenticateUser(rig_.user->UserAccountEmail(), rig_.user->RefreshToken());
    ASSERT_TRUE(rig_.RunUntil([&] { return raised.Count("reAuth") == 1; }));
    Settle(rig_, 4);
    EXPECT_EQ(raised.Count("reAuth"), 1u);
    EXPECT_EQ(raised.Count("reAuthFailed"), 0u);
    // One renewal for the re-authentication and one for its fresh ID token, however many
    // asked.
    EXPECT_EQ(rig_.transport.CountFinished("securetoken", 200), renewals + 2);
    EXPECT_FALSE(rig_.user->UserToken().empty());

    // A refresh token the service does not know fails it.
    rig_.firebase->ReAuthenticateUser(email, "not-a-refresh-token");
    ASSERT_TRUE(rig_.RunUntil([&] { return raised.Count("reAuthFailed") == 1; }));
}

TEST_F(FirebaseManagerTest, AManagerThatIsGoneHearsNothingMore) {
    const std::string email = LocalDevServer::NewEmail("gone");
    server_.CreateAccount(email, "gone-pass", true);
    Raised raised(rig_);
    rig_.firebase->signInUser(email, "gone-pass");
    // The object is destroyed before a single hop, while the sign-in is still under way. Its
    // answer then finds no manager to raise an event or to write the token into the user data.
    rig_.engine.GetScene().Destroy(rig_.firebase->gameObject());
    Settle(rig_, 6);
    EXPECT_TRUE(raised.events.empty());
    EXPECT_TRUE(rig_.user->UserToken().empty());
}

}  // namespace
}  // namespace kavo::testing
