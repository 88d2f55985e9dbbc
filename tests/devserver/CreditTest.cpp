// Earning and spending tokens as the client does it: one request per game play with a score
// record and an ad record, resent after a lost answer or a renewed sign-in.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace devtest {
namespace {

// Posts credits and spends to a live server and compares the replies with balances worked out by
// hand. A new account starts at 0 tokens, so these totals are exact. The game play id makes a
// request count once: its first accepted use changes the balance, and a later use gets 409 and
// changes nothing. Tests check the balance in a reply and often read it again through Credit,
// which shows that the stored value moved too.
std::string Code(const Reply& r) {
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    return j.is_object() && j.contains("error") ? j["error"].value("code", "") : "";
}

class CreditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        account_ = server_.NewAccount("credit");
        client_ = std::make_unique<SignedClient>(server_.Client(&account_));
    }
    int64_t Credit() { return Json(client_->Get("/v1/user/me"))["current_credit"].get<int64_t>(); }

    TestServer server_;
    Account account_;
    std::unique_ptr<SignedClient> client_;
};

TEST_F(CreditTest, ScoreAndAdRecordsOfOneRequestAreBothCreditedOnce) {
    const std::string id = NewGamePlayId();
    Reply r = client_->Post("/v1/credit", TestServer::CreditBody(id, 30, 30));
    ASSERT_EQ(r.status, 200) << r.body;
    auto j = Json(r);
    EXPECT_EQ(j["current_credit"], 31);  // 30 for the score, 1 for the ad
    EXPECT_EQ(Credit(), 31);

    // The repeat is refused as a whole. In the requests after it, a num of -1 makes CreditBody
    // leave out the score record, so only the ad is sent.
    Reply repeat = client_->Post("/v1/credit", TestServer::CreditBody(id, 30, 30));
    EXPECT_EQ(repeat.status, 409);
    EXPECT_EQ(Code(repeat), "already_credited");
    // The ad record alone of the same game play is a repeat too.
    EXPECT_EQ(client_->Post("/v1/credit", TestServer::CreditBody(id, -1, 0, true)).status, 409);
    EXPECT_EQ(Credit(), 31);

    // An ad record alone for a new game play.
    EXPECT_EQ(Json(client_->Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), -1, 0,
                                                                      true)))["current_credit"],
              32);
}

// The tokens given are the least of num, the event's cap and ceil(score x factor) + 1. For 50
// asked with a score of 10 that is min(50, 100, 11) = 11; for 500 asked with 1000 it is min(500,
// 100, 1001) = 100.
TEST_F(CreditTest, ScoreTokensAreClampedNotRefused) {
    struct Case {
        int64_t num, score, expected;
    } cases[] = {
        {500, 1000, 100},  // the event's cap
        {50, 10, 11},      // ceil(score x factor) + 1 with factor 1
        {7, 1000, 7},      // what the client asked for
        {0, 0, 0},
    };
    // One account takes the cases in turn, so the balance runs 100, 111, 118, 118. The ad record
    // is left out to keep its extra token from the sums.
    int64_t total = 0;
    for (const auto& c : cases) {
        Reply r = client_->Post("/v1/credit",
                                TestServer::CreditBody(NewGamePlayId(), c.num, c.score, false));
        ASSERT_EQ(r.status, 200) << r.body;
        total += c.expected;
        EXPECT_EQ(Json(r)["current_credit"], total) << c.num << "/" << c.score;
    }
}

TEST_F(CreditTest, FiftyConcurrentCopiesCreditExactlyOnce) {
    // The body is built once, so all 50 threads send the same game play id.
    const std::string body = TestServer::CreditBody(NewGamePlayId(), 40, 40);
    // The threads count at the same time, so the counters are atomic. The third one catches a 5xx
    // or a lost connection, which must not pass for a repeat.
    std::atomic<int> ok{0}, repeats{0}, other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 50; ++i) {
        threads.emplace_back([&] {
            Reply r = client_->Post("/v1/credit", body);
            (r.status == 200 ? ok : r.status == 409 ? repeats : other)++;
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), 1);
    EXPECT_EQ(repeats.load(), 49);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(Credit(), 41);
}

TEST_F(CreditTest, RefusedForAnExpiredTokenThenResentCreditsOnce) {
    // The lifetime counts when a token is issued: signing in at 0 seconds gives a token that has
    // already expired. It is put back before the renewal below, or the renewed token would be
    // expired too.
    server_.DevOk("/dev/token-lifetime", {{"seconds", 0}});
    Account stale = server_.SignIn(account_.email, account_.password);
    server_.DevOk("/dev/token-lifetime", {{"seconds", 3600}});
    SignedClient expired = server_.Client(&stale);
    const std::string body = TestServer::CreditBody(NewGamePlayId(), 20, 20);

    Reply refused = expired.Post("/v1/credit", body);
    EXPECT_EQ(refused.status, 401);
    EXPECT_NE(refused.body.find("auth/id-token-expired"), std::string::npos) << refused.body;

    // The client renews the token, reads the user, and resends the held records once.
    auto renewed = Json(server_.RefreshRequest(stale.refreshToken));
    expired.token = renewed["id_token"];
    // Still 0, so the refused request credited nothing. Its id was not used up either, which is
    // why the same body is accepted next.
    EXPECT_EQ(Json(expired.Get("/v1/user/me"))["current_credit"], 0);
    Reply resent = expired.Post("/v1/credit", body);
    EXPECT_EQ(resent.status, 200) << resent.body;
    EXPECT_EQ(Json(resent)["current_credit"], 21);
    EXPECT_EQ(expired.Post("/v1/credit", body).status, 409);
    EXPECT_EQ(Credit(), 21);
}

TEST_F(CreditTest, RefusalsNameTheirCause) {
    const std::string product = "numbrawl-1";
    // Under numbrawl-1, tilestack_score does not exist and numbrawl_extra_time is a purchase, so
    // neither can earn. A game play id has four groups of eight joined by dashes, 35 characters in
    // all; the case starting abcdefghi- has that length but its first dash one place late, so
    // checking the length is not enough.
    struct Case {
        std::string body;
        int status;
        const char* code;
    } cases[] = {
        {R"([{"num":5,"productName":"numbrawl-1","gameName":"g","eventName":"tilestack_score","gamePlayId":")" +
             NewGamePlayId() + R"(","gamePlayTime":1,"score":5}])",
         400, "unknown_event"},
        {R"([{"num":5,"productName":"numbrawl-1","gameName":"g","eventName":"numbrawl_extra_time","gamePlayId":")" +
             NewGamePlayId() + R"(","gamePlayTime":1,"score":5}])",
         400, "unknown_event"},
        {TestServer::CreditBody("abc", 5, 5), 400, "invalid_game_play"},
        {TestServer::CreditBody("ABCDEFGH-abcdefgh-abcdefgh-abcdefgh", 5, 5), 400,
         "invalid_game_play"},
        // One character more or less, a fifth group, a dash out of place.
        {TestServer::CreditBody("abcdefgh-abcdefgh-abcdefgh-abcdefgh1", 5, 5), 400,
         "invalid_game_play"},
        {TestServer::CreditBody("abcdefgh-abcdefgh-abcdefgh-abcdefg", 5, 5), 400,
         "invalid_game_play"},
        {TestServer::CreditBody("abcdefgh-abcdefgh-abcdefgh-abcdefgh-abcdefgh", 5, 5), 400,
         "invalid_game_play"},
        {TestServer::CreditBody("abcdefghi-bcdefgh-abcdefgh-abcdefgh", 5, 5), 400,
         "invalid_game_play"},
        {"[]", 400, "invalid_request"},
        {"{}", 400, "invalid_request"},
    };
    for (const auto& c : cases) {
        Reply r = client_->Post("/v1/credit", c.body);
        EXPECT_EQ(r.status, c.status) << c.body << " -> " << r.body;
        EXPECT_EQ(Code(r), c.code) << r.body;
    }
    EXPECT_EQ(Credit(), 0);
}

TEST_F(CreditTest, EarningSwitchedOffRefusesWithTheSystemMessage) {
    server_.DevOk("/dev/system", {{"active", false}});
    Reply r = client_->Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 5, 5));
    EXPECT_EQ(r.status, 403);
    auto j = Json(r);
    EXPECT_EQ(j["error"]["code"], "credit_earning_inactive");
    // The message is the multilingual template with English first; rfind at position 0 tests the
    // start only.
    EXPECT_EQ(j["error"]["message"].get<std::string>().rfind("{'en': 'Earning is paused.'", 0), 0u);
    auto status = Json(server_.Client().Get("/v1/system"));
    // The switch is set as a boolean but reported as the number 0, and the JSON library does not
    // treat false as equal to 0.
    EXPECT_EQ(status["credit_earning_active"], 0);

    server_.DevOk("/dev/system", {{"active", true}});
    EXPECT_EQ(client_->Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 5, 5)).status,
              200);
}

TEST_F(CreditTest, SpendDeductsThePriceOncePerGamePlay) {
    server_.DevOk("/dev/users", {{"email", account_.email}, {"currentCredit", 120}});
    // The record names no price; the server takes 50 from the event. So 120 goes to 70 and then
    // 20, and the next new purchase is refused.
    auto spend = [&](const std::string& id) {
        return client_->Post(
            "/v1/credit/spend",
            R"([{"productName":"numbrawl-1","gameName":"Numbrawl","eventName":"numbrawl_extra_time","gamePlayId":")" +
                id + R"(","gamePlayTime":0,"score":1}])");
    };
    const std::string first = NewGamePlayId();
    Reply r = spend(first);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(Json(r)["current_credit"], 70);
    // The repeat takes nothing: the next purchase leaves 20, which is 70 less one price.
    EXPECT_EQ(spend(first).status, 409);
    EXPECT_EQ(Json(spend(NewGamePlayId()))["current_credit"], 20);
    Reply poor = spend(NewGamePlayId());
    EXPECT_EQ(poor.status, 400);
    EXPECT_EQ(Code(poor), "insufficient_tokens");
    EXPECT_EQ(Credit(), 20);

    // Exactly the price: the whole balance goes.
    server_.DevOk("/dev/users", {{"email", account_.email}, {"currentCredit", 50}});
    // A balance equal to the price is enough, so the check has to refuse only when the balance is
    // below it.
    Reply all = spend(NewGamePlayId());
    ASSERT_EQ(all.status, 200) << all.body;
    EXPECT_EQ(Json(all)["current_credit"], 0);
    EXPECT_EQ(Credit(), 0);
}

TEST_F(CreditTest, EventDataIsScopedByTheProductHeader) {
    // This client has no account; the product header alone decides which events it can see.
    SignedClient guest = server_.Client();
    auto score = Json(guest.Get("/v1/event/numbrawl_score"));
    EXPECT_EQ(score["event_name"], "numbrawl_score");
    EXPECT_EQ(score["max_credits_allowed"], 100);
    EXPECT_EQ(Json(guest.Get("/v1/event/numbrawl_ad_watched"))["max_credits_allowed"], 1);
    // A negative amount marks an event that costs tokens, here the 50 taken by a spend.
    EXPECT_EQ(Json(guest.Get("/v1/event/numbrawl_extra_time"))["credits"], -50);
    EXPECT_EQ(guest.Get("/v1/event/tilestack_score").status, 404);
    auto amounts = Json(guest.Get("/v1/info/events"));
    EXPECT_EQ(amounts["user_was_referred"], 500);
    EXPECT_EQ(amounts["user_referred_others"], 500);
}

}  // namespace
}  // namespace devtest
