// Bad input of every kind gets a 4xx in the failure shape, the server keeps serving, and
// nothing is half-written.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace devtest {
namespace {

using nlohmann::json;

// Sends bad requests to a live server and judges the replies from outside, by status and by the
// JSON error object that HasErrorShape looks for. That helper parses without exceptions, so a body
// that is not JSON counts as a wrong shape instead of aborting the test. The fixture first earns a
// known balance of 11 tokens; ExpectIntact later reads the account back, so a refused record that
// was stored all the same shows up as a different balance.
bool HasErrorShape(const Reply& r) {
    auto j = json::parse(r.body, nullptr, false);
    return j.is_object() && j.contains("error") && j["error"].is_object() &&
           j["error"].contains("code") && j["error"].contains("message");
}

// GoogleTest builds a new fixture for each test, so the tests share no server, account or balance.
// ExpectIntact holds only while a test has earned and spent nothing before it.
class BadInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        account_ = server_.NewAccount("bad");
        client_ = std::make_unique<SignedClient>(server_.Client(&account_));
        // Credits 10 tokens for the score and 1 for the ad, the 11 that ExpectIntact looks for;
        // changing a number here means changing it there.
        ASSERT_EQ(
            client_->Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 10, 10)).status,
            200);
    }
    // The account is intact and the server answers.
    void ExpectIntact() {
        Reply me = client_->Get("/v1/user/me");
        // A failed ASSERT leaves only this helper, not the calling test, but it keeps the lines
        // below from reading fields of an error reply.
        ASSERT_EQ(me.status, 200) << me.body;
        EXPECT_EQ(Json(me)["current_credit"], 11);
        EXPECT_EQ(Json(me)["email"], account_.email);
    }
    TestServer server_;
    Account account_;
    std::unique_ptr<SignedClient> client_;
};

TEST_F(BadInputTest, MalformedJsonAndWrongTypes) {
    // The cases with a bad num keep a known event and one fixed game play id and vary num alone:
    // text, a fraction, null, a negative and a value far beyond 64 bits. The last case nests 5,000
    // arrays, which could overflow the stack of a recursive parser that has no depth limit.
    struct Case {
        const char* target;
        std::string body;
    } cases[] = {
        {"/v1/credit", "[{\"num\":5,"},
        {"/v1/credit", "not json at all"},
        {"/v1/credit",
         R"([{"num":"5","productName":"numbrawl-1","gameName":"g","eventName":"numbrawl_score","gamePlayId":"aaaaaaaa-aaaaaaaa-aaaaaaaa-aaaaaaaa","gamePlayTime":1,"score":5}])"},
        {"/v1/credit",
         R"([{"num":5.5,"productName":"numbrawl-1","gameName":"g","eventName":"numbrawl_score","gamePlayId":"aaaaaaaa-aaaaaaaa-aaaaaaaa-aaaaaaaa","gamePlayTime":1,"score":5}])"},
        {"/v1/credit",
         R"([{"num":null,"productName":"numbrawl-1","gameName":"g","eventName":"numbrawl_score","gamePlayId":"aaaaaaaa-aaaaaaaa-aaaaaaaa-aaaaaaaa","gamePlayTime":1,"score":5}])"},
        {"/v1/credit",
         R"([{"num":-5,"productName":"numbrawl-1","gameName":"g","eventName":"numbrawl_score","gamePlayId":"aaaaaaaa-aaaaaaaa-aaaaaaaa-aaaaaaaa","gamePlayTime":1,"score":5}])"},
        {"/v1/credit",
         R"([{"num":99999999999999999999999,"productName":"numbrawl-1","gameName":"g","eventName":"numbrawl_score","gamePlayId":"aaaaaaaa-aaaaaaaa-aaaaaaaa-aaaaaaaa","gamePlayTime":1,"score":5}])"},
        {"/v1/credit", R"([1,2])"},
        {"/v1/credit", R"([{},{},{}])"},
        {"/v1/user/me", R"({"default_currency":1})"},
        {"/v1/user/me", R"({"iota_address":["a"]})"},
        {"/v1/user/me", R"([])"},
        {"/v1/user/login", R"({"productName":"numbrawl-1","deviceId":7})"},
        {"/v1/payout",
         R"({"amount":"ten","productName":"numbrawl-1","currency":"usd","cash_email":"a@b.cd"})"},
        {"/v1/credit/convert",
         R"({"num":1,"productName":"numbrawl-1","currency":"usd","kavo_credit_value_usd":"x","iota_token_value_usd":1})"},
        {"/v1/user/referral", R"({"refCode":12345678,"productName":"numbrawl-1","gameName":"g"})"},
        {"/v1/user/me/streak/claim", R"({"productName":5})"},
        {"/v1/credit/spend", R"({"productName":"numbrawl-1"})"},
        {"/v1/credit", std::string(5000, '[') + std::string(5000, ']')},
    };
    for (const auto& c : cases) {
        Reply r = client_->Post(c.target, c.body);
        // Only the 4xx range is fixed, not the exact code. The printed body is cut to 80
        // characters because the nested case alone is 10,000 long.
        EXPECT_GE(r.status, 400) << c.target << " " << c.body.substr(0, 80);
        EXPECT_LT(r.status, 500) << c.target << " " << c.body.substr(0, 80) << " -> " << r.body;
        EXPECT_TRUE(HasErrorShape(r)) << r.body;
    }
    ExpectIntact();
}

TEST_F(BadInputTest, HalfAValidRequestWritesNothing) {
    // The first record is fine; the second names an unknown event.
    const std::string id = NewGamePlayId();
    // The false leaves out the ad record, so the array holds one score record worth 10 tokens.
    std::string body = TestServer::CreditBody(id, 10, 10, false);
    // Inserts just before the closing bracket, turning [A] into [A,B]; this relies on CreditBody
    // ending in that bracket with nothing after it. Both records carry the same id, so an id
    // stored for the first would turn the resend below into a repeat with 409.
    body.insert(
        body.size() - 1,
        R"(,{"num":1,"productName":"numbrawl-1","gameName":"g","eventName":"nope","gamePlayId":")" +
            id + R"(","gamePlayTime":1,"score":1})");
    EXPECT_EQ(client_->Post("/v1/credit", body).status, 400);
    // Had the first record been credited before the second was refused, the balance would read 21.
    ExpectIntact();
    // So the valid record alone is still new.
    EXPECT_EQ(client_->Post("/v1/credit", TestServer::CreditBody(id, 10, 10, false)).status, 200);
}

TEST_F(BadInputTest, HugeBodiesAreCappedWithTheFailureShape) {
    // An empty array padded with spaces to 200,002 bytes. The short form [] is refused with 400,
    // so a 413 shows that the size was the cause.
    std::string huge = "[" + std::string(200'000, ' ') + "]";
    Reply r = client_->Post("/v1/credit", huge);
    EXPECT_EQ(r.status, 413) << r.body.substr(0, 200);
    EXPECT_TRUE(HasErrorShape(r)) << r.body.substr(0, 200);
    Reply auth = PlainRequest(server_.Origin(), "POST",
                              "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k", huge);
    EXPECT_EQ(auth.status, 413);
    ExpectIntact();
}

TEST_F(BadInputTest, SqlMetacharactersInEveryTextFieldAreJustText) {
    // Pasted into a quoted SQL value, this text would close the quote and the bracket, start a
    // second statement and comment out the rest. The JSON library escapes its double quote, so the
    // bodies stay well formed and the text arrives whole.
    const std::string evil = "x'); DROP TABLE users; --\"";
    const std::string quoteOnly = "a'b\"c;--";
    // Back-end text fields.
    std::vector<std::pair<const char*, std::string>> posts = {
        {"/v1/user/login", json{{"productName", "numbrawl-1"}, {"deviceId", evil}}.dump()},
        {"/v1/user/me", json{{"cash_email", evil}}.dump()},
        {"/v1/user/me", json{{"iota_address", evil}}.dump()},
        {"/v1/user/me", json{{"default_currency", evil}}.dump()},
        {"/v1/user/referral",
         json{{"refCode", evil}, {"productName", "numbrawl-1"}, {"gameName", evil}}.dump()},
        {"/v1/credit", json::array({{{"num", 5},
                                     {"productName", "numbrawl-1"},
                                     {"gameName", evil},
                                     {"eventName", evil},
                                     {"gamePlayId", evil},
                                     {"gamePlayTime", 1},
                                     {"score", 5}}})
                           .dump()},
        {"/v1/credit", json::array({{{"num", 5},
                                     {"productName", "numbrawl-1"},
                                     {"gameName", evil},
                                     {"eventName", "numbrawl_score"},
                                     {"gamePlayId", evil},
                                     {"gamePlayTime", 1},
                                     {"score", 5}}})
                           .dump()},
        {"/v1/credit/spend", json::array({{{"productName", "numbrawl-1"},
                                           {"gameName", evil},
                                           {"eventName", evil},
                                           {"gamePlayId", NewGamePlayId()},
                                           {"gamePlayTime", 0},
                                           {"score", 1}}})
                                 .dump()},
        {"/v1/payout", json{{"amount", 10},
                            {"productName", "numbrawl-1"},
                            {"currency", evil},
                            {"cash_email", evil}}
                           .dump()},
        {"/v1/credit/convert", json{{"num", 1},
                                    {"productName", "numbrawl-1"},
                                    {"currency", evil},
                                    {"kavo_credit_value_usd", 1},
                                    {"iota_token_value_usd", 1}}
                                   .dump()},
        {"/v1/credit", json::array({{{"num", 5},
                                     {"productName", evil},
                                     {"gameName", "g"},
                                     {"eventName", "numbrawl_score"},
                                     {"gamePlayId", NewGamePlayId()},
                                     {"gamePlayTime", 1},
                                     {"score", 5}}})
                           .dump()},
    };
    for (const auto& [target, body] : posts) {
        Reply r = client_->Post(target, body);
        // A field may accept free text, so a 200 is allowed as well as a refusal; a 5xx would mean
        // that the text upset the server.
        EXPECT_LT(r.status, 500) << target << " -> " << r.body;
        if (r.status != 200) {
            EXPECT_TRUE(HasErrorShape(r)) << r.body;
        }
    }
    // In the product header, event path and query values.
    SignedClient odd = *client_;
    // Changes a copy, so client_ keeps its valid product header for the later checks.
    odd.product = quoteOnly;
    EXPECT_EQ(odd.Get("/v1/user/me").status, 400);
    EXPECT_EQ(client_->Get("/v1/event/a'b").status, 404);
    // A lenient number reader would stop at the semicolon and take the limit as 1; here the whole
    // value has to be a number.
    EXPECT_EQ(client_->Get("/v1/user/me/conversionsandpayouts?limit=1;DROP&offset=0").status, 400);
    // Starts again from the valid client, so that the device text is the only odd value.
    odd = *client_;
    odd.device = evil;
    EXPECT_EQ(odd.Get("/v1/user/me").status, 200);
    // In the auth fields.
    for (const json& body : {json{{"email", evil}, {"password", evil}},
                             json{{"email", "a@b.cd' OR '1'='1"}, {"password", "x"}}}) {
        EXPECT_EQ(server_.Auth("signInWithPassword", body).status, 400);
        EXPECT_EQ(server_.Auth("signUp", body).status, 400);
    }
    Account quoted = server_.SignUp(NewEmail("o'brien"), evil);  // a legal address with a quote
    // The same uid comes back, so the quote in the address and the SQL text in the password still
    // match what was stored.
    EXPECT_EQ(server_.SignIn(quoted.email, evil).uid, quoted.uid);
    EXPECT_EQ(server_.Auth("lookup", {{"idToken", evil}}).status, 400);
    EXPECT_EQ(server_.RefreshRequest("x' OR 1=1 --").status, 400);
    ExpectIntact();
    // The device id was stored as the text it was, not run.
    EXPECT_EQ(
        client_
            ->Post("/v1/user/login", json{{"productName", "numbrawl-1"}, {"deviceId", evil}}.dump())
            .status,
        200);
    ExpectIntact();
}

TEST_F(BadInputTest, IconNamesCannotLeaveTheIconFolder) {
    // The list mixes plain and percent-encoded parent steps, an encoded null byte, an empty name
    // and a name in the wrong case. The last one decodes to ./numbrawl-1.jpg, which would lead to
    // the real icon and is refused all the same.
    for (const char* target :
         {"/static/icons/../devserver.json", "/static/icons/..%2F..%2Fseed.json",
          "/static/icons/%2e%2e/%2e%2e/etc/passwd.jpg", "/static/icons/numbrawl-1.jpg%00.png",
          "/static/icons/NUMBRAWL-1.jpg", "/static/icons/", "/static/icons/..",
          "/static/icons/numbrawl-1.jpg/..", "/static/icons/.%2Fnumbrawl-1.jpg"}) {
        Reply r = PlainRequest(server_.Origin(), "GET", target);
        EXPECT_GE(r.status, 400) << target;
        EXPECT_LT(r.status, 500) << target;
        EXPECT_TRUE(HasErrorShape(r)) << target << " -> " << r.body.substr(0, 100);
    }
    // The plain name still works, so the refusals above do not come from a missing icon or a dead
    // route.
    EXPECT_EQ(PlainRequest(server_.Origin(), "GET", "/static/icons/numbrawl-1.jpg").status, 200);
}

TEST_F(BadInputTest, UnknownEndpointsAndMethods) {
    // DELETE on /v1/user/me and POST on /v1/system use paths that do answer GET, yet the wrong
    // method gives 404, not 405.
    for (const auto& [method, target] :
         std::vector<std::pair<const char*, const char*>>{{"GET", "/v1/nothing"},
                                                          {"POST", "/v1/user/me/everything"},
                                                          {"GET", "/"},
                                                          {"DELETE", "/v1/user/me"},
                                                          {"POST", "/v1/system"},
                                                          {"GET", "/v2/user/me"}}) {
        Reply r = client_->Send(client_->Request(method, target));
        EXPECT_EQ(r.status, 404) << method << " " << target;
        EXPECT_TRUE(HasErrorShape(r)) << r.body;
    }
    // The dev controls answer loopback only; from here they exist.
    EXPECT_EQ(server_.Dev("GET", "/dev/state").status, 200);
    ExpectIntact();
}

TEST_F(BadInputTest, DevControlsRefuseBadValues) {
    EXPECT_EQ(server_.Dev("POST", "/dev/clock", {{"now", "tomorrow"}}).status, 400);
    // An apostrophe would end a value in the single-quoted message template, so the text is
    // refused, not escaped.
    EXPECT_EQ(server_.Dev("POST", "/dev/system", {{"active", true}, {"message", "it's on"}}).status,
              400);
    EXPECT_EQ(server_.Dev("POST", "/dev/rates", {{"kavoUsd", -1}, {"iotaUsd", 1}}).status, 400);
    EXPECT_EQ(server_.Dev("POST", "/dev/users", {{"email", "new@x.io"}}).status,
              400);  // needs a password
    // This account exists and needs no password for a change, so the status value alone is at
    // fault.
    EXPECT_EQ(server_.Dev("POST", "/dev/users", {{"email", account_.email}, {"status", 9}}).status,
              400);
    EXPECT_EQ(server_.Dev("POST", "/dev/streak/hold-next-claim", {{"stage", "halfway"}}).status,
              400);
    // The refused stage must not have left a hold set for a later claim.
    EXPECT_EQ(Json(server_.Dev("GET", "/dev/state"))["claimHold"], "none");
    ExpectIntact();
}

}  // namespace
}  // namespace devtest
