// Play streaks across UTC midnights (with the dev clock) and the referral rules.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace devtest {
namespace {

using nlohmann::json;

// Each test gets its own server and a new account, so streaks and balances start from nothing.
// Tests move the server's clock with At(), record a game with Play() and read the outcome through
// Streak().
class StreakTest : public ::testing::Test {
  protected:
    void SetUp() override {
        account_ = server_.NewAccount("streak");
        client_ = std::make_unique<SignedClient>(server_.Client(&account_));
    }
    // DevOk() asserts inside itself, so a refused clock change is recorded as a failure but the
    // test body carries on.
    void At(const std::string& when) { server_.DevOk("/dev/clock", {{"now", when}}); }
    // Returns the first entry of the list, which the tests expect to be numbrawl-1. An empty list
    // gives an empty object, so the lookups that follow yield null and fail their comparison
    // instead of indexing past the end.
    json Streak() {
        json list = Json(client_->Get("/v1/user/me/streak"));
        EXPECT_TRUE(list.is_array());
        EXPECT_FALSE(list.empty());
        return list.empty() ? json::object() : list[0];
    }
    // Uses a new game id per call, so two calls count as two games and not as one sent twice. The
    // assertion leaves this helper alone, not the calling test.
    void Play() {
        ASSERT_EQ(client_->Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 5, 5)).status,
                  200);
    }

    TestServer server_;
    Account account_;
    // Declared after server_, so it is destroyed first. It holds a copy of the account's token,
    // not a reference to account_.
    std::unique_ptr<SignedClient> client_;
};

// The two plays are two minutes apart but lie on 10 and 11 March in UTC, so they must count as two
// days. A streak measured in elapsed hours would fail here.
TEST_F(StreakTest, PlayDaysCountAcrossUtcMidnight) {
    At("2031-03-10T23:58:30.000Z");
    json fresh = Streak();
    EXPECT_EQ(fresh["product_name"], "numbrawl-1");
    EXPECT_EQ(fresh["streak_length"], 0);
    EXPECT_EQ(fresh["next_reward_available"], true);
    EXPECT_EQ(fresh["user_has_pending_reward"], false);
    // Asserted, not just expected, because element 0 is read next. That element is the reward for
    // the next day that counts: 10 before the first play, 20 after it.
    ASSERT_EQ(fresh["next_available_streak_rewards"].size(), 14u);
    EXPECT_EQ(fresh["next_available_streak_rewards"][0], 10);

    Play();
    json day1 = Streak();
    EXPECT_EQ(day1["streak_length"], 1);
    EXPECT_EQ(day1["next_reward_available"], false);
    EXPECT_EQ(day1["user_pending_reward_amount"], 10);
    EXPECT_EQ(day1["next_available_streak_rewards"][0], 20);
    Play();  // a second game on the same day adds nothing
    EXPECT_EQ(Streak()["user_pending_reward_amount"], 10);

    At("2031-03-11T00:00:30.000Z");  // two minutes later, the next UTC day
    // Crossing midnight alone neither extends nor ends the streak: the length stays 1 until the
    // day is played, while the next reward becomes available again.
    json waiting = Streak();
    EXPECT_EQ(waiting["streak_length"], 1);
    EXPECT_EQ(waiting["next_reward_available"], true);
    Play();
    json day2 = Streak();
    EXPECT_EQ(day2["streak_length"], 2);
    EXPECT_EQ(day2["user_pending_reward_amount"], 30);  // 10 + 20, unclaimed

    // The claim turns the pending reward into tokens, once.
    const int64_t before = Json(client_->Get("/v1/user/me"))["current_credit"];
    // No claimId is sent here, so the 409 further down comes from an empty pending reward and not
    // from a repeated id.
    Reply claim = client_->Post("/v1/user/me/streak/claim", R"({"productName":"numbrawl-1"})");
    ASSERT_EQ(claim.status, 200) << claim.body;
    EXPECT_EQ(Json(claim)["current_credit"], before + 30);
    EXPECT_EQ(Streak()["user_has_pending_reward"], false);
    EXPECT_EQ(client_->Post("/v1/user/me/streak/claim", R"({"productName":"numbrawl-1"})").status,
              409);

    // A missed day ends the streak; the next play starts again at 1.
    At("2031-03-13T12:00:00.000Z");
    // Last play was 11 March and the 12th had none, so on the 13th the length already reads 0
    // before any new play, and the reward list is back at its start.
    EXPECT_EQ(Streak()["streak_length"], 0);
    EXPECT_EQ(Streak()["next_available_streak_rewards"][0], 10);
    Play();
    EXPECT_EQ(Streak()["streak_length"], 1);
    // Just the new day's 10: the earlier 30 was claimed and must not reappear.
    EXPECT_EQ(Streak()["user_pending_reward_amount"], 10);
}

TEST_F(StreakTest, TheListNamesEveryActiveGameWithAnIcon) {
    json list = Json(client_->Get("/v1/user/me/streak"));
    ASSERT_EQ(list.size(), 3u);
    for (const auto& item : list) {
        const std::string name = item["product_name"];
        // Takes the number after the last hyphen: "numbrawl-1" gives "1". Without a hyphen, npos +
        // 1 wraps to 0 and stoi gets the whole name, throwing if it does not start with a number.
        EXPECT_GE(std::stoi(name.substr(name.rfind('-') + 1)), 1) << name;
        const std::string icon = item["icon_url"];
        // Searching from position 0 makes this a prefix test. It has to stop the test on failure,
        // because the request below cuts off exactly the origin's length to get the path.
        ASSERT_EQ(icon.rfind(server_.Origin(), 0), 0u) << icon;
        // Icons are fetched by a plain GET without headers.
        Reply image = PlainRequest(server_.Origin(), "GET", icon.substr(server_.Origin().size()));
        EXPECT_EQ(image.status, 200) << icon;
        EXPECT_EQ(image.contentType, "image/jpeg");
    }
}

// After twelve days in a row the upcoming rewards are all 100, so the list stays filled with the
// top amount instead of running out or growing.
TEST_F(StreakTest, LongStreaksStayAtTheLastReward) {
    for (int day = 1; day <= 12; ++day) {
        // Pads days below 10 so that the timestamp stays valid: 9 becomes "09", 12 stays "12".
        At("2031-05-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T10:00:00.000Z");
        Play();
        client_->Post("/v1/user/me/streak/claim", R"({"productName":"numbrawl-1"})");
    }
    json s = Streak();
    EXPECT_EQ(s["streak_length"], 12);
    for (const auto& reward : s["next_available_streak_rewards"])
        EXPECT_EQ(reward, 100);
}

// A claim sent again after its answer was lost is the same claim: answered as already
// claimed, even when a later day's reward has become pending since.
TEST_F(StreakTest, ARepeatedClaimIsAnsweredAsAlreadyClaimedAndClaimsNothingMore) {
    // The id is pasted into the JSON unescaped, so it must not contain quotes or backslashes; the
    // malformed ids below respect that too.
    auto claim = [&](const std::string& id) {
        return client_->Post("/v1/user/me/streak/claim",
                             R"({"productName":"numbrawl-1","claimId":")" + id + R"("})");
    };
    At("2031-06-01T10:00:00.000Z");
    Play();
    // Kept for reuse: the repeat on day 2 must carry the very same id.
    const std::string first = NewGamePlayId();
    ASSERT_EQ(claim(first).status, 200);
    At("2031-06-02T10:00:00.000Z");
    Play();  // day 2: its reward is pending
    // Just day 2's reward, since day 1's 10 was claimed. Without something pending, the repeat
    // could be refused for the wrong reason and the test would prove nothing.
    ASSERT_EQ(Streak()["user_pending_reward_amount"], 20);
    Reply repeat = claim(first);
    EXPECT_EQ(repeat.status, 409);
    EXPECT_EQ(Json(repeat)["error"]["code"], "already_claimed") << repeat.body;
    EXPECT_EQ(Streak()["user_pending_reward_amount"], 20);

    // A new claim takes the new day; one with nothing pending is refused as before.
    const int64_t before = Json(client_->Get("/v1/user/me"))["current_credit"];
    Reply second = claim(NewGamePlayId());
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(Json(second)["current_credit"], before + 20);
    // Same kind of refusal, different code: an unknown id with nothing pending must be told apart
    // from a repeated one.
    EXPECT_EQ(Json(claim(NewGamePlayId()))["error"]["code"], "nothing_to_claim");
    // A path fragment, an id that is too short, and one with the right grouping but capitals in
    // its first group.
    for (const char* bad : {"../x", "short", "AAAAAAAA-bbbbbbbb-cccccccc-dddddddd"})
        EXPECT_EQ(claim(bad).status, 400) << bad;
}

class ReferralTest : public ::testing::Test {
  protected:
    TestServer server_;
};

// Follows one referral through its states: claimed shows ref_used 1 with ref_status 0, completed
// shows ref_status 1. Here the credit comes before the verification; the next test has the
// opposite order.
TEST_F(ReferralTest, CodesAreClaimedOnceAndCompleteAfterVerificationAndAFirstCredit) {
    Account referrer = server_.NewAccount("referrer");
    SignedClient referrerClient = server_.Client(&referrer);
    const std::string code = Json(referrerClient.Get("/v1/user/me"))["ref_code"];
    // Must hold before the code is split after its fourth character below.
    ASSERT_EQ(code.size(), 8u);

    // Created unverified, so that the verification can be made the last missing step.
    Account friendAccount = server_.NewAccount("friend", false);
    SignedClient friendClient = server_.Client(&friendAccount);
    // Shown as ABCD-EFGH, typed back with the hyphen and in any case.
    std::string typed = code.substr(0, 4) + "-" + code.substr(4);
    // "abcdefgh" is sent as "ABCD-EFGH". The cast to unsigned char is needed because toupper is
    // undefined for negative char values.
    for (char& c : typed)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Reply claimed = friendClient.Post(
        "/v1/user/referral",
        json{{"refCode", typed}, {"productName", "numbrawl-1"}, {"gameName", "Numbrawl"}}.dump());
    ASSERT_EQ(claimed.status, 200) << claimed.body;
    json me = Json(friendClient.Get("/v1/user/me"));
    EXPECT_EQ(me["ref_used"], 1);
    EXPECT_EQ(me["ref_status"], 0);

    // A second code is refused once one is used.
    Account third = server_.NewAccount("third");
    const std::string otherCode = Json(server_.Client(&third).Get("/v1/user/me"))["ref_code"];
    Reply twice = friendClient.Post(
        "/v1/user/referral",
        json{{"refCode", otherCode}, {"productName", "numbrawl-1"}, {"gameName", "g"}}.dump());
    EXPECT_EQ(twice.status, 400);
    EXPECT_NE(twice.body.find("Invalid or unusable referral code."), std::string::npos);

    // A credit before verification completes nothing.
    ASSERT_EQ(
        friendClient.Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 10, 10)).status,
        200);
    EXPECT_EQ(Json(friendClient.Get("/v1/user/me"))["ref_status"], 0);
    EXPECT_EQ(Json(referrerClient.Get("/v1/user/me"))["current_credit"], 0);

    // Verification completes it, since the first credit is there already.
    server_.Auth("sendOobCode",
                 {{"requestType", "VERIFY_EMAIL"}, {"idToken", friendAccount.idToken}});
    // Opening the mailed link is what verifies the address; sending the mail changes nothing yet.
    ASSERT_EQ(server_.OpenLatestLink(friendAccount.email, "VERIFY_EMAIL").status, 200);
    me = Json(friendClient.Get("/v1/user/me"));
    EXPECT_EQ(me["ref_status"], 1);
    EXPECT_EQ(me["current_credit"], 11 + 500);
    // Both sides gain 500. The referrer has no credits of its own, so its balance is exactly the
    // bonus, and a second payout would show as 1000.
    EXPECT_EQ(Json(referrerClient.Get("/v1/user/me"))["current_credit"], 500);

    // Completion happens once.
    ASSERT_EQ(
        friendClient.Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 10, 10)).status,
        200);
    EXPECT_EQ(Json(referrerClient.Get("/v1/user/me"))["current_credit"], 500);
}

TEST_F(ReferralTest, CompletionAtTheFirstCreditOfAVerifiedUser) {
    Account referrer = server_.NewAccount("ref-a");
    const std::string code = Json(server_.Client(&referrer).Get("/v1/user/me"))["ref_code"];
    Account verified = server_.NewAccount("ref-b");
    SignedClient client = server_.Client(&verified);
    ASSERT_EQ(
        client
            .Post("/v1/user/referral",
                  json{{"refCode", code}, {"productName", "numbrawl-1"}, {"gameName", "g"}}.dump())
            .status,
        200);
    EXPECT_EQ(Json(client.Get("/v1/user/me"))["ref_status"], 0);
    // A num of -1 leaves out the score record, so an ad record alone must count as the first
    // credit. Its 1 plus the bonus of 500 gives the 501 below.
    ASSERT_EQ(
        client.Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), -1, 0, true)).status,
        200);
    EXPECT_EQ(Json(client.Get("/v1/user/me"))["ref_status"], 1);
    EXPECT_EQ(Json(client.Get("/v1/user/me"))["current_credit"], 501);
    EXPECT_EQ(Json(server_.Client(&referrer).Get("/v1/user/me"))["current_credit"], 500);
}

TEST_F(ReferralTest, UnusableCodesAreRefusedWithTheClientText) {
    Account me = server_.NewAccount("ref-self");
    SignedClient client = server_.Client(&me);
    const std::string own = Json(client.Get("/v1/user/me"))["ref_code"];
    Account closed = server_.NewAccount("ref-closed");
    // Read before the account's status changes, while its profile can still be fetched as usual.
    const std::string closedCode = Json(server_.Client(&closed).Get("/v1/user/me"))["ref_code"];
    server_.DevOk("/dev/users", {{"email", closed.email}, {"status", 3}});

    // The account's own code, a well-formed one nobody was given, one of a closed account, then
    // one too short, one with a bad character and one too long. All must get the same text.
    for (const std::string& code : {own, std::string("zzzzzzzz"), closedCode, std::string("abc"),
                                    std::string("abcd!fgh"), std::string("abcdefghi")}) {
        Reply r = client.Post(
            "/v1/user/referral",
            json{{"refCode", code}, {"productName", "numbrawl-1"}, {"gameName", "g"}}.dump());
        EXPECT_EQ(r.status, 400) << code;
        EXPECT_NE(r.body.find("Invalid or unusable referral code."), std::string::npos) << r.body;
    }
    // Refused attempts must not use up the account's single referral.
    EXPECT_EQ(Json(client.Get("/v1/user/me"))["ref_used"], 0);
}

}  // namespace
}  // namespace devtest
