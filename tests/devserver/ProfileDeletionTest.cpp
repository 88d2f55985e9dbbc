// The user record and its updates, login and device binding, account status, the start-up
// information, and account deletion with its picture code.
#include <gtest/gtest.h>

#include <regex>

#include "TestSupport.h"

namespace devtest {
namespace {

using nlohmann::json;

// Parses with exceptions off, so a body that is not JSON gives a discarded value, which is no
// object. That body, and one without "error", both give the empty string, and a test comparing it
// with an expected code then fails on the comparison instead of stopping on a parse exception.
std::string Code(const Reply& r) {
    auto j = json::parse(r.body, nullptr, false);
    return j.is_object() && j.contains("error") ? j["error"].value("code", "") : "";
}

// GoogleTest builds a new fixture object for each test, so every test has its own server object
// and account. Clock steps, account status and device binding set in one test therefore stay out
// of the next.
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        account_ = server_.NewAccount("profile");
        // Built only after NewAccount has filled account_, because the client is given a pointer
        // to it.
        client_ = std::make_unique<SignedClient>(server_.Client(&account_));
    }
    TestServer server_;
    Account account_;
    // Declared last so that it is destroyed first, before the account and the server it was made
    // from.
    std::unique_ptr<SignedClient> client_;
};

TEST_F(ProfileTest, NewUsersStartWithTheDefaults) {
    json me = Json(client_->Get("/v1/user/me"));
    EXPECT_GE(me["user_id"].get<int64_t>(), 1);
    EXPECT_EQ(me["email"], account_.email);
    EXPECT_EQ(me["current_credit"], 0);
    EXPECT_EQ(me["cash_balance"], 0);
    EXPECT_EQ(me["iota_balance"], 0);
    EXPECT_EQ(me["iota_address"], "");
    EXPECT_EQ(me["default_currency"], 1);
    EXPECT_EQ(me["policy_version_accepted"], 0);
    EXPECT_EQ(me["ref_used"], 0);
    // regex_match has to cover the whole string, so this also fixes the length at exactly eight.
    EXPECT_TRUE(std::regex_match(me["ref_code"].get<std::string>(), std::regex("[a-z0-9]{8}")));
    // Login is idempotent and answers the same user.
    Reply login =
        client_->Post("/v1/user/login", R"({"productName":"numbrawl-1","deviceId":"device-0001"})");
    ASSERT_EQ(login.status, 200) << login.body;
    EXPECT_EQ(Json(login)["user_id"], me["user_id"]);
    EXPECT_EQ(
        Json(client_->Post("/v1/user/login",
                           R"({"productName":"numbrawl-1","deviceId":"device-0001"})"))["user_id"],
        me["user_id"]);
}

TEST_F(ProfileTest, UpdatesDispatchOnTheKeysPresent) {
    // Sixty characters is a length the server takes. Two spaces before and a tab after are sent
    // along, and the reply must hold the address without them.
    const std::string address60(60, 'B');
    Reply set =
        client_->Post("/v1/user/me", json{{"iota_address", "  " + address60 + "\t"}}.dump());
    ASSERT_EQ(set.status, 200) << set.body;
    EXPECT_EQ(Json(set)["iota_address"], address60);

    // One character below the length accepted above.
    Reply tooShort =
        client_->Post("/v1/user/me", json{{"iota_address", std::string(59, 'B')}}.dump());
    EXPECT_EQ(tooShort.status, 400);
    EXPECT_NE(tooShort.body.find("invalid-address"), std::string::npos);
    // 59 letters and "!" make 60 characters, so the length is right and only the character can be
    // the reason for the refusal.
    EXPECT_EQ(Code(client_->Post("/v1/user/me",
                                 json{{"iota_address", std::string(59, 'B') + "!"}}.dump())),
              "invalid-address");
    // Neither refusal has replaced the address stored first.
    EXPECT_EQ(Json(client_->Get("/v1/user/me"))["iota_address"], address60);

    // The currency goes in as a name and comes back as a number: "iota" as 2, "usd" as 1. Going
    // back to "usd" here also sets up the last check of this test, which expects 1.
    EXPECT_EQ(
        Json(client_->Post("/v1/user/me", R"({"default_currency":"iota"})"))["default_currency"],
        2);
    EXPECT_EQ(
        Json(client_->Post("/v1/user/me", R"({"default_currency":"usd"})"))["default_currency"], 1);
    EXPECT_EQ(client_->Post("/v1/user/me", R"({"default_currency":"eur"})").status, 400);

    EXPECT_EQ(Json(client_->Post("/v1/user/me",
                                 R"({"policy_version_accepted":1})"))["policy_version_accepted"],
              1);
    // Once version 1 is accepted, both a higher and a lower number are refused, and the read below
    // shows that 1 is still stored.
    EXPECT_EQ(client_->Post("/v1/user/me", R"({"policy_version_accepted":2})").status, 400);
    EXPECT_EQ(client_->Post("/v1/user/me", R"({"policy_version_accepted":0})").status, 400);
    EXPECT_EQ(Json(client_->Get("/v1/user/me"))["policy_version_accepted"], 1);

    EXPECT_EQ(
        Json(client_->Post("/v1/user/me", R"({"cash_email":"Pay@Example.com"})"))["cash_email"],
        "pay@example.com");
    EXPECT_EQ(client_->Post("/v1/user/me", R"({"nothing":1})").status, 400);
    // A refused field keeps the others of the same body from being stored.
    EXPECT_EQ(
        client_->Post("/v1/user/me", R"({"default_currency":"iota","policy_version_accepted":7})")
            .status,
        400);
    // "iota" alone was accepted earlier and would read 2 here. It still reads 1, so version 7
    // stopped the whole body.
    EXPECT_EQ(Json(client_->Get("/v1/user/me"))["default_currency"], 1);
}

TEST_F(ProfileTest, DeviceBindingRefusesAnotherDeviceUntilItLogsIn) {
    // The login comes before binding is switched on, so the account already has a device on record
    // when the check starts.
    ASSERT_EQ(
        client_->Post("/v1/user/login", R"({"productName":"numbrawl-1","deviceId":"device-0001"})")
            .status,
        200);
    server_.DevOk("/dev/device-binding", {{"on", true}});
    // A copy with the same account and only the device changed, so the 403 can come from nothing
    // but the device.
    SignedClient other = *client_;
    other.device = "device-0002";
    Reply refused = other.Get("/v1/user/me");
    EXPECT_EQ(refused.status, 403);
    EXPECT_NE(refused.body.find("auth/invalid-device-id"), std::string::npos);
    EXPECT_EQ(
        other.Post("/v1/user/login", R"({"productName":"numbrawl-1","deviceId":"device-0002"})")
            .status,
        200);
    // The login has moved the binding: the new device gets in and the first client is now the one
    // refused. One device holds the account at a time.
    EXPECT_EQ(other.Get("/v1/user/me").status, 200);
    EXPECT_EQ(client_->Get("/v1/user/me").status, 403);
}

TEST_F(ProfileTest, SuspendedAndClosedAccountsAreRefusedExceptAtLogin) {
    for (int status : {2, 3}) {
        server_.DevOk("/dev/users", {{"email", account_.email}, {"status", status}});
        Reply me = client_->Get("/v1/user/me");
        EXPECT_EQ(me.status, 403);
        // The error text carries the status number, for example "auth/invalid-account-2" in the
        // first round.
        EXPECT_NE(me.body.find("auth/invalid-account-" + std::to_string(status)), std::string::npos)
            << me.body;
        EXPECT_EQ(client_->Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 5, 5)).status,
                  403);
        EXPECT_EQ(client_->Post("/v1/user/login", R"({"productName":"numbrawl-1","deviceId":"d"})")
                      .status,
                  200);
    }
}

TEST_F(ProfileTest, StartUpInformationForEveryClient) {
    SignedClient guest = server_.Client();
    json info = Json(guest.Get("/v1/product/numbrawl-1"));
    EXPECT_EQ(info["version_android"], "1.0.0");
    EXPECT_EQ(info["score_event_factor"], 1);
    EXPECT_TRUE(info["pot"].contains("start_date"));
    EXPECT_EQ(guest.Get("/v1/product/nosuch-9").status, 404);

    json status = Json(guest.Get("/v1/system"));
    EXPECT_EQ(status["credit_earning_active"], 1);
    EXPECT_FALSE(status["credit_earning_message"].get<std::string>().empty());

    json promo = Json(guest.Get("/v1/product/cross-promo/numbrawl-1"));
    ASSERT_EQ(promo.size(), 2u);  // the other active games
    for (const auto& ad : promo) {
        EXPECT_NE(ad["title"], "Numbrawl");
        // The value is a dotted package name and no web address: "abc.def2" matches, while "abc"
        // lacks the dot and "://" has no place in the pattern.
        EXPECT_TRUE(std::regex_match(ad["android_app_url"].get<std::string>(),
                                     std::regex("[a-z]+(\\.[a-z0-9]+)+")))
            << ad["android_app_url"];
        // The icon address is absolute and begins with this server's origin. Cutting off that many
        // characters leaves the path for the plain request.
        const std::string icon = ad["icon_url"];
        Reply image = PlainRequest(server_.Origin(), "GET", icon.substr(server_.Origin().size()));
        EXPECT_EQ(image.status, 200);
        // These three bytes open every JPEG file.
        EXPECT_EQ(image.body.substr(0, 3), "\xFF\xD8\xFF");
    }
    EXPECT_NE(promo[0]["icon_url"], promo[1]["icon_url"]);
}

TEST_F(ProfileTest, AttestationCallsAlwaysPass) {
    EXPECT_EQ(Json(client_->Get("/v1/user/me/integrity"))["result"], "pass");
    EXPECT_EQ(Json(client_->Get("/v1/user/me/nonce"))["result"], "pass");
    EXPECT_EQ(Json(client_->Post("/v1/user/me/cheat", R"({"reason":"speed"})"))["result"], "pass");
    EXPECT_EQ(client_->Get("/v1/user/me").status, 200);  // a report suspends nobody
}

class DeletionTest : public ProfileTest {
  protected:
    // Asks the server for the code instead of reading it off the picture, so a picture must have
    // been requested first. Reading the code does not change it: the tests go on to use the value
    // they got here.
    std::string CurrentCode() {
        return Json(server_.Dev("GET", "/dev/deletion-code?email=" + account_.email))["code"];
    }
};

TEST_F(DeletionTest, PictureIsAPngOfTheRightSize) {
    Reply picture = client_->Get("/v1/user/accountDeletionCaptcha");
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    // The header reads below reach byte 23, so a shorter body has to end the test here.
    ASSERT_GT(picture.body.size(), 24u);
    EXPECT_EQ(picture.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Reads a big-endian 32-bit number. Each byte goes through unsigned char because plain char
    // may be signed: the bytes 00 00 00 F0 must give 240, but F0 as a signed char is -16 and would
    // fill the upper bits with ones.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(picture.body[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(picture.body[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(picture.body[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(picture.body[at + 3]));
    };
    // Eight signature bytes and a four-byte chunk length come first, so the chunk type is at 12,
    // the width at 16 and the height at 20.
    EXPECT_EQ(picture.body.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(16), 240u);
    EXPECT_EQ(be32(20), 80u);
    const std::string code = CurrentCode();
    // The letters B, I, O, Q, S and Z and all digits are left out of the alphabet.
    EXPECT_TRUE(std::regex_match(code, std::regex("[ACDEFGHJKLMNPRTUVWXY]{6}"))) << code;
    // Each picture replaces the code.
    client_->Get("/v1/user/accountDeletionCaptcha");
    EXPECT_NE(CurrentCode(), code);
}

TEST_F(DeletionTest, WrongAndExpiredCodesAreRefused) {
    ASSERT_EQ(client_->Get("/v1/user/accountDeletionCaptcha").status, 200);
    const std::string code = CurrentCode();
    // Reversing alone would give the same code back if it were a palindrome. The added X makes
    // seven characters, which can never equal a six-letter code.
    Reply wrong =
        client_->Delete("/v1/user/account/" + std::string(code.rbegin(), code.rend()) + "X");
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(Code(wrong), "incorrect_captcha");
    // Moves the server's clock on by 121 seconds instead of waiting. The correct code, sent next,
    // gets the same error as a wrong one.
    server_.DevOk("/dev/clock", {{"advanceMillis", 121'000}});
    Reply expired = client_->Delete("/v1/user/account/" + code);
    EXPECT_EQ(expired.status, 400);
    EXPECT_EQ(Code(expired), "incorrect_captcha");
    EXPECT_EQ(client_->Get("/v1/user/me").status, 200);
}

TEST_F(DeletionTest, TheRightCodeDeletesEverythingAndTombstonesTheToken) {
    // Earns credits first, so that the zero balance of the new account at the end means something.
    ASSERT_EQ(client_->Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 5, 5)).status,
              200);
    ASSERT_EQ(client_->Get("/v1/user/accountDeletionCaptcha").status, 200);
    std::string code = CurrentCode();
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Typed in lower case, with a space around it, percent-encoded.
    Reply deleted = client_->Delete("/v1/user/account/%20" + code + "%20");
    ASSERT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_EQ(deleted.body, "{}");

    // The old client still presents its token, and the answer must be a refusal, not a newly made
    // user.
    Reply after = client_->Get("/v1/user/me");
    EXPECT_EQ(after.status, 403);
    EXPECT_NE(after.body.find("auth/invalid-account"), std::string::npos) << after.body;
    // The auth account is gone: the address signs in no more, and may sign up again.
    Reply signIn = server_.Auth("signInWithPassword",
                                {{"email", account_.email}, {"password", account_.password}});
    EXPECT_EQ(Json(signIn)["error"]["message"], "EMAIL_NOT_FOUND");
    Account again = server_.SignUp(account_.email, "brand-new-pass");
    EXPECT_NE(again.uid, account_.uid);
    json fresh = Json(server_.Client(&again).Get("/v1/user/me"));
    EXPECT_EQ(fresh["current_credit"], 0);
    // The code is used up with the account.
    EXPECT_EQ(client_->Delete("/v1/user/account/" + code).status, 403);
}

}  // namespace
}  // namespace devtest
