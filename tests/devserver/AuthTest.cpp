// The auth part as the client's auth layer sees it: sign-up, sign-in, refresh, lookup,
// the outbox with its action links, throttling, and what the back end makes of the tokens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"

namespace devtest {
namespace {

// Parses without exceptions: a body that is not JSON yields a discarded value, which is no object,
// so the result is "" and the caller's comparison fails with a readable message.
// {"error":{"message":"EMAIL_EXISTS"}} gives "EMAIL_EXISTS"; a successful answer without "error"
// gives "".
std::string AuthMessage(const Reply& r) {
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    if (!j.is_object() || !j.contains("error"))
        return "";
    return j["error"].value("message", "");
}

class AuthTest : public ::testing::Test {
  protected:
    // A limit of three lets the throttling test reach it with few requests. The other tests must
    // stay below three failed sign-ins per address within the 60 seconds, or they would see the
    // throttle instead of the answer they expect.
    static void Tweak(devserver::DevServerSettings& s) {
        s.signInMaxFailures = 3;
        s.signInFailureWindowSeconds = 60;
    }
    // gtest builds a new fixture for each test, so accounts, mails and failure counts do not carry
    // over.
    TestServer server_{Tweak};
};

TEST_F(AuthTest, SignUpAnswersTheFieldsTheClientReadsAndASecondSignUpIsRefused) {
    const std::string email = NewEmail("signup");
    Reply r = server_.Auth(
        "signUp", {{"email", email}, {"password", "hunter22"}, {"returnSecureToken", true}});
    ASSERT_EQ(r.status, 200) << r.body;
    auto j = Json(r);
    EXPECT_FALSE(j["localId"].get<std::string>().empty());
    EXPECT_EQ(j["email"], email);
    const std::string idToken = j["idToken"];
    // A signed token is header.payload.signature, hence two dots.
    EXPECT_EQ(std::count(idToken.begin(), idToken.end(), '.'), 2);
    // With 64 possible characters each one carries 6 bits: 22 give 132 bits, 21 would give only
    // 126.
    EXPECT_GE(j["refreshToken"].get<std::string>().size(), 22u);  // at least 128 bits
    // The lifetime is a string of seconds; a JSON number 3600 would not compare equal.
    EXPECT_EQ(j["expiresIn"], "3600");

    // The same address again, in other case and with spaces around it.
    std::string upper = email;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Reply again =
        server_.Auth("signUp", {{"email", " " + upper + " "}, {"password", "other-pass"}});
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(AuthMessage(again), "EMAIL_EXISTS");
    // The code inside the body repeats the HTTP status.
    EXPECT_EQ(Json(again)["error"]["code"], 400);
}

// Each body has exactly one fault, so the expected code does not depend on the order in which the
// server checks the fields.
TEST_F(AuthTest, SignUpRefusesBadInputWithTheServiceCodes) {
    struct Case {
        nlohmann::json body;
        const char* code;
    } cases[] = {
        {{{"email", "not-an-address"}, {"password", "hunter22"}}, "INVALID_EMAIL"},
        {{{"email", NewEmail("short")}, {"password", "1234"}}, "WEAK_PASSWORD"},
        {{{"email", NewEmail("nopass")}}, "MISSING_PASSWORD"},
        {{{"password", "hunter22"}}, "MISSING_EMAIL"},
    };
    for (const auto& c : cases) {
        Reply r = server_.Auth("signUp", c.body);
        EXPECT_EQ(r.status, 400) << r.body;
        // Only the start of the message is compared, so the server may add an explanation after
        // the code.
        EXPECT_EQ(AuthMessage(r).substr(0, std::string(c.code).size()), c.code) << r.body;
    }
    // Exactly the minimum length is accepted.
    EXPECT_EQ(server_.Auth("signUp", {{"email", NewEmail("five")}, {"password", "12345"}}).status,
              200);
    // Without an API key nothing is served.
    Reply noKey =
        PlainRequest(server_.Origin(), "POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp",
                     R"({"email":"a@b.cd","password":"hunter22"})");
    // The address and password are acceptable here, which leaves the missing key as the reason for
    // the refusal.
    EXPECT_EQ(noKey.status, 400);
}

TEST_F(AuthTest, SignInTellsWrongPasswordFromUnknownAddress) {
    Account a = server_.SignUp(NewEmail("signin"), "right-pass");
    Account in = server_.SignIn(a.email, "right-pass");
    // The same uid shows that signing in finds the existing account rather than making another.
    EXPECT_EQ(in.uid, a.uid);
    EXPECT_TRUE(Json(server_.Auth("signInWithPassword",
                                  {{"email", a.email}, {"password", "right-pass"}}))["registered"]);

    // This is the only failure for the address, so the limit of three is not reached and the real
    // reason comes back.
    Reply wrong =
        server_.Auth("signInWithPassword", {{"email", a.email}, {"password", "wrong-pass"}});
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(AuthMessage(wrong), "INVALID_PASSWORD");
    Reply unknown =
        server_.Auth("signInWithPassword", {{"email", NewEmail("nobody")}, {"password", "x-pass"}});
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(AuthMessage(unknown), "EMAIL_NOT_FOUND");
}

TEST_F(AuthTest, RepeatedFailuresThrottleTheAddressEvenForTheRightPassword) {
    Account a = server_.SignUp(NewEmail("throttle"), "right-pass");
    Account other = server_.SignUp(NewEmail("bystander"), "right-pass");
    // The third failure still answers INVALID_PASSWORD; only the request after it meets the
    // throttle.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AuthMessage(server_.Auth("signInWithPassword",
                                           {{"email", a.email}, {"password", "nope"}})),
                  "INVALID_PASSWORD");
    }
    // The password is right this time, so a refusal shows that the throttle is applied whatever
    // the password.
    Reply throttled =
        server_.Auth("signInWithPassword", {{"email", a.email}, {"password", "right-pass"}});
    EXPECT_EQ(throttled.status, 400);
    // rfind with position 0 looks only at the start, so text after the code is allowed.
    EXPECT_EQ(AuthMessage(throttled).rfind("TOO_MANY_ATTEMPTS_TRY_LATER", 0), 0u) << throttled.body;
    // Another address is not affected.
    EXPECT_EQ(
        server_.Auth("signInWithPassword", {{"email", other.email}, {"password", "right-pass"}})
            .status,
        200);
    // Unknown addresses are throttled the same way.
    const std::string ghost = NewEmail("ghost");
    // Failures must be counted by address, not by account, since this one has no account. The
    // fourth attempt would otherwise say EMAIL_NOT_FOUND.
    for (int i = 0; i < 3; ++i) {
        server_.Auth("signInWithPassword", {{"email", ghost}, {"password", "nope"}});
    }
    EXPECT_EQ(
        AuthMessage(server_.Auth("signInWithPassword", {{"email", ghost}, {"password", "nope"}}))
            .rfind("TOO_MANY", 0),
        0u);
}

TEST_F(AuthTest, RefreshGivesAFreshIdTokenTheBackEndAccepts) {
    Account a = server_.SignUp(NewEmail("refresh"));
    Reply r = server_.RefreshRequest(a.refreshToken);
    ASSERT_EQ(r.status, 200) << r.body;
    auto j = Json(r);
    EXPECT_EQ(j["user_id"], a.uid);
    // The refresh token comes back unchanged: refreshing renews the ID token and does not rotate
    // the refresh token.
    EXPECT_EQ(j["refresh_token"], a.refreshToken);
    EXPECT_EQ(j["expires_in"], "3600");
    // Works on a copy in which only the ID token is replaced, so the request below proves the new
    // token and not the one from sign-up.
    Account refreshed = a;
    refreshed.idToken = j["id_token"];
    EXPECT_EQ(server_.Client(&refreshed).Get("/v1/user/me").status, 200);

    EXPECT_EQ(AuthMessage(server_.RefreshRequest("made-up-token")), "INVALID_REFRESH_TOKEN");
    // The refresh token is still valid and a key is given, so only the grant type can be at fault.
    // This endpoint takes a form body, not JSON.
    Reply badGrant = PlainRequest(
        server_.Origin(), "POST", "/securetoken.googleapis.com/v1/token?key=k",
        "grant_type=password&refresh_token=" + a.refreshToken, "application/x-www-form-urlencoded");
    EXPECT_EQ(AuthMessage(badGrant), "INVALID_GRANT_TYPE");
}

TEST_F(AuthTest, VerificationThroughTheOutboxLinkSetsTheLiveFlag) {
    Account a = server_.SignUp(NewEmail("verify"));
    // Asks the server anew on each call, always with the ID token from sign-up.
    auto lookup = [&] {
        return Json(server_.Auth("lookup", {{"idToken", a.idToken}}))["users"][0];
    };
    EXPECT_EQ(lookup()["localId"], a.uid);
    EXPECT_EQ(lookup()["emailVerified"], false);

    Reply sent =
        server_.Auth("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", a.idToken}});
    ASSERT_EQ(sent.status, 200) << sent.body;
    EXPECT_EQ(Json(sent)["email"], a.email);
    Reply opened = server_.OpenLatestLink(a.email, "VERIFY_EMAIL");
    ASSERT_EQ(opened.status, 200) << opened.body;
    // The token from before verification still says unverified; the lookup reads the store.
    EXPECT_EQ(lookup()["emailVerified"], true);
    // A link works once.
    EXPECT_EQ(server_.OpenLatestLink(a.email, "VERIFY_EMAIL").status, 400);
}

TEST_F(AuthTest, ResetRevokesOldTokensAndSetsTheNewPassword) {
    Account a = server_.SignUp(NewEmail("reset"), "old-pass");
    SignedClient before = server_.Client(&a);
    // Shows that the token works before the reset, so the 401 further down can be put down to the
    // reset.
    ASSERT_EQ(before.Get("/v1/user/me").status, 200);

    Reply sent =
        server_.Auth("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", a.email}});
    ASSERT_EQ(sent.status, 200);
    // An unknown address gets the same answer, and no mail.
    const std::string stranger = NewEmail("stranger");
    Reply unknown =
        server_.Auth("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", stranger}});
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(Json(unknown)["email"], stranger);
    // The answer alone cannot tell a known address from an unknown one; the outbox shows the
    // difference.
    for (const auto& mail : server_.Outbox())
        EXPECT_NE(mail["email"], stranger);

    // This refused attempt must not use up the code, because the next line opens the same link
    // again and has to succeed.
    EXPECT_EQ(server_.OpenLatestLink(a.email, "PASSWORD_RESET").status, 400);  // no new password
    Reply reset = server_.OpenLatestLink(a.email, "PASSWORD_RESET", "&newPassword=new-pass");
    ASSERT_EQ(reset.status, 200) << reset.body;

    EXPECT_EQ(AuthMessage(server_.RefreshRequest(a.refreshToken)), "INVALID_REFRESH_TOKEN");
    // The same client with the same ID token as before: the reset must end access at once, not
    // when the token's lifetime runs out.
    Reply old = before.Get("/v1/user/me");
    EXPECT_EQ(old.status, 401);
    EXPECT_NE(old.body.find("firebase id"), std::string::npos) << old.body;
    EXPECT_EQ(AuthMessage(server_.Auth("signInWithPassword",
                                       {{"email", a.email}, {"password", "old-pass"}})),
              "INVALID_PASSWORD");
    Account fresh = server_.SignIn(a.email, "new-pass");
    EXPECT_EQ(server_.Client(&fresh).Get("/v1/user/me").status, 200);
}

// Tells the cases apart by two marks in the body, the "auth/..." code and the "firebase id" text.
// A missing token and an expired one show their code without that text; an unreadable or forged
// token shows the text.
TEST_F(AuthTest, BackEndTellsTheTokenFailuresApart) {
    Account a = server_.SignUp(NewEmail("tokens"));
    SignedClient client = server_.Client(&a);

    client.token = "";
    Reply none = client.Get("/v1/user/me");
    EXPECT_EQ(none.status, 401);
    EXPECT_NE(none.body.find("auth/argument-error"), std::string::npos);
    EXPECT_EQ(none.body.find("firebase id"), std::string::npos);  // records are dropped

    client.token = "not.a.token";
    Reply garbage = client.Get("/v1/user/me");
    EXPECT_EQ(garbage.status, 401);
    EXPECT_NE(garbage.body.find("firebase id token not recognised"), std::string::npos);

    // A token signed with another key, with the same payload.
    std::string forged = a.idToken.substr(0, a.idToken.rfind('.') + 1) + "AAAA";
    // The cut keeps everything up to and including the last dot, so "h.p.s" becomes "h.p.AAAA" and
    // only the signature is wrong.
    client.token = forged;
    EXPECT_NE(client.Get("/v1/user/me").body.find("firebase id"), std::string::npos);

    // The lifetime must be set before signing in, so that the token issued next has already
    // expired when it is used.
    server_.DevOk("/dev/token-lifetime", {{"seconds", 0}});
    Account expired = server_.SignIn(a.email, a.password);
    client.token = expired.idToken;
    Reply late = client.Get("/v1/user/me");
    EXPECT_EQ(late.status, 401);
    EXPECT_NE(late.body.find("auth/id-token-expired"), std::string::npos) << late.body;
    EXPECT_EQ(late.body.find("firebase id"), std::string::npos);
}

TEST_F(AuthTest, NoPasswordOrTokenIsStoredInTheClearOrLogged) {
    // Declared before the server so that it is destroyed after it, and the folder is still there
    // while the server may write its log.
    devtest::TempDir logDir;
    const std::string logFile = logDir.Path() + "/access.log";
    TestServer logged([&](devserver::DevServerSettings& s) { s.accessLog = logFile; });
    // The passwords are unusual enough that a hit in the searches below cannot be chance.
    const std::string password = "Very-Distinct-Password-77";
    Account a = logged.SignUp(NewEmail("secret"), password);
    Account in = logged.SignIn(a.email, password);
    // Together these calls take the secrets through sign-up, sign-in, refresh, an API request and
    // a password reset, so each has had its chance to leak before the files are read.
    logged.RefreshRequest(in.refreshToken);
    logged.Client(&in).Get("/v1/user/me");
    logged.Auth("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", a.email}});
    logged.OpenLatestLink(a.email, "PASSWORD_RESET", "&newPassword=Another-Distinct-Pass-88");

    // Reads a whole file as bytes; one that cannot be opened gives an empty string.
    auto slurp = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream s;
        s << file.rdbuf();
        return s.str();
    };
    std::string everything;
    // Joins the files of the data folder into one string, so a secret is found whichever of them
    // holds it.
    for (const auto& entry : std::filesystem::directory_iterator(logged.DataDir())) {
        everything += slurp(entry.path().string());
    }
    for (const std::string& secret :
         {password, std::string("Another-Distinct-Pass-88"), in.refreshToken}) {
        EXPECT_EQ(everything.find(secret), std::string::npos) << "stored in the clear";
    }
    const std::string log = slurp(logFile);
    // The log must be shown to hold the requests first: in an empty log the searches for secrets
    // would pass without proving anything.
    EXPECT_NE(log.find("\"path\":\"/v1/user/me\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"status\":200"), std::string::npos);
    // The log has a longer list than the stored data: the ID token and the server's digest secret
    // must be absent as well.
    for (const std::string& secret :
         {password, std::string("Another-Distinct-Pass-88"), in.refreshToken, in.idToken,
          logged.Settings().digestSecret}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "logged";
    }
    // The action codes stay out of the log as well.
    for (const auto& mail : logged.Outbox()) {
        EXPECT_EQ(log.find(mail["oobCode"].get<std::string>()), std::string::npos);
    }
}

}  // namespace
}  // namespace devtest
