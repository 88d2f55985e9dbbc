// Rates, conversion, the pot's roll-over, payouts with the simulated IOTA ledger, and the
// transaction list, as the balance panel sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include "TestSupport.h"
#include "devserver/IsoTime.h"

namespace devtest {
namespace {

using nlohmann::json;

// Yields an empty string for a body that is not JSON or has no "error", so a comparison with an
// expected code fails as a plain mismatch and throws nothing. When "error" is present it must be
// an object, because value() throws on other types.
std::string Code(const Reply& r) {
    auto j = json::parse(r.body, nullptr, false);
    return j.is_object() && j.contains("error") ? j["error"].value("code", "") : "";
}

// Sends the two rates back exactly as quoted, since the server refuses a conversion whose rates it
// did not issue. `quote` must hold both rate keys: operator[] on a const json does not add a
// missing one.
std::string ConvertBody(int64_t num, const std::string& currency, const json& quote) {
    json body = {{"num", num},
                 {"productName", "numbrawl-1"},
                 {"currency", currency},
                 {"kavo_credit_value_usd", quote["kavo_credit_value_usd"]},
                 {"iota_token_value_usd", quote["iota_token_value_usd"]}};
    return body.dump();
}

// GoogleTest builds a new fixture for each test, so balances, clock steps and pinned rates from
// one test do not reach the next. Tests set up state through the /dev endpoints and check it
// through the signed client, as the game would see it.
class EconomyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The account has to exist first, because the client is made from a pointer to it.
        account_ = server_.NewAccount("economy");
        client_ = std::make_unique<SignedClient>(server_.Client(&account_));
    }
    // Sets fields of the fixture's own account. The email is written last, so it replaces one that
    // `fields` might carry and the change cannot land on another user.
    void Give(const json& fields) {
        json body = fields;
        body["email"] = account_.email;
        server_.DevOk("/dev/users", body);
    }
    json Me() { return Json(client_->Get("/v1/user/me")); }
    // Offset comes first here although the URL names the limit first. Entry 0 at offset 0 is the
    // newest record, which is why the tests read Page(0) right after the action they check.
    json Page(int offset, int limit = 10) {
        return Json(client_->Get("/v1/user/me/conversionsandpayouts?limit=" +
                                 std::to_string(limit) + "&offset=" + std::to_string(offset)));
    }
    // Moves the business clock to just after the start of a rate window, so a test has
    // the whole window to work in.
    void ToWindowStart() {
        // Rate windows begin at multiples of 60,000 ms. With now at 125,000 the remainder is
        // 5,000, so the clock advances 55,200 to 180,200, which is 200 ms into the next window.
        // Exactly on a boundary it moves a whole window on. Call this before fetching a quote, or
        // the step itself may make the quote stale.
        auto state = Json(server_.Dev("GET", "/dev/state"));
        const int64_t now = *devserver::IsoTime::Parse(state["now"].get<std::string>());
        server_.DevOk("/dev/clock", {{"advanceMillis", 60'000 - now % 60'000 + 200}});
    }

    // Members are destroyed in reverse order, so the client goes first, while the account and the
    // server still exist.
    TestServer server_;
    Account account_;
    std::unique_ptr<SignedClient> client_;
};

// Both conversions use one quote, so they have to fall within the window that ToWindowStart
// opened. The first takes 40000 of 100000 tokens and the second takes the 60000 left, down to
// exactly zero.
TEST_F(EconomyTest, QuoteAndConversionIntoCashAndIota) {
    Give({{"currentCredit", 100000}});
    ToWindowStart();
    json quote = Json(client_->Get("/v1/credit/value/all"));
    const double kavo = quote["kavo_credit_value_usd"];
    const double iota = quote["iota_token_value_usd"];
    EXPECT_EQ(quote["current_credit"], 100000);
    // The rate may stray from 0.0001 by up to 2.1 percent, so the later checks compute with the
    // quoted value and not with the nominal one.
    EXPECT_NEAR(kavo, 0.0001, 0.0000021);
    EXPECT_NEAR(quote["usd_value"].get<double>(), 100000 * kavo, 1e-9);
    EXPECT_NEAR(quote["iota_value"].get<double>(), 100000 * kavo / iota, 1e-3);
    EXPECT_TRUE(devserver::IsoTime::Parse(quote["kavo_credit_value_expiry"].get<std::string>()));

    Reply cash = client_->Post("/v1/credit/convert", ConvertBody(40000, "usd", quote));
    ASSERT_EQ(cash.status, 200) << cash.body;
    EXPECT_EQ(Json(cash)["current_credit"], 60000);
    EXPECT_NEAR(Json(cash)["cash_balance"].get<double>(), 40000 * kavo, 1e-6);

    Reply coins = client_->Post("/v1/credit/convert", ConvertBody(60000, "iota", quote));
    ASSERT_EQ(coins.status, 200) << coins.body;
    EXPECT_EQ(Json(coins)["current_credit"], 0);
    // IOTA are credited in whole units, rounded down. The 1e-6 keeps a quotient that floating
    // point leaves a hair under a whole number from losing a unit in the cast.
    EXPECT_EQ(Json(coins)["iota_balance"], static_cast<int64_t>(60000 * kavo / iota + 1e-6));

    // The receipt is built from entry 0 of the newest page: the last conversion.
    json first = Page(0)["records"][0];
    EXPECT_EQ(first["type"], "credit_conversion");
    // Type 1 is a conversion the player asked for; the pot's end records type 2. Currency type 2
    // is IOTA and 1 is cash.
    EXPECT_EQ(first["conversion_type"], 1);
    EXPECT_EQ(first["currency_type"], 2);
    EXPECT_EQ(first["credits"], 60000);
    EXPECT_EQ(first["payout_id"], "");
    EXPECT_FALSE(first["credit_conversion_id"].get<std::string>().empty());
    EXPECT_EQ(first["iota_address"], "");
    EXPECT_DOUBLE_EQ(first["credit_conversion_rate"].get<double>(), kavo);
}

TEST_F(EconomyTest, StaleOrUnknownRatesAreRefusedAsExpired) {
    Give({{"currentCredit", 5000}});
    ToWindowStart();
    json quote = Json(client_->Get("/v1/credit/value/all"));
    // The altered rate is only 0.1 percent off, well inside the spread the quote test allows.
    // Being plausible is therefore not enough: the rate must be the one issued.
    json made = quote;
    made["kavo_credit_value_usd"] = quote["kavo_credit_value_usd"].get<double>() * 1.001;
    Reply wrong = client_->Post("/v1/credit/convert", ConvertBody(100, "usd", made));
    EXPECT_EQ(wrong.status, 400);
    EXPECT_NE(wrong.body.find("expired_kavo_credit_or_iota_token"), std::string::npos);

    // Two windows later the quote is stale.
    server_.DevOk("/dev/clock", {{"advanceMillis", 120'000}});
    Reply stale = client_->Post("/v1/credit/convert", ConvertBody(100, "usd", quote));
    EXPECT_EQ(stale.status, 400);
    EXPECT_EQ(Code(stale), "expired_kavo_credit_or_iota_token");
    // Its message is the multilingual text the client shows.
    EXPECT_EQ(Json(stale)["error"]["message"].get<std::string>().rfind("{'en': '", 0), 0u);
    // Neither refusal took tokens.
    EXPECT_EQ(Json(client_->Get("/v1/user/me"))["current_credit"], 5000);
}

// The quote is taken about 200 ms into its window. Advancing 59,800 + 1,000 ms lands about 1,000
// ms into the next window, inside the five seconds; another 5,000 makes it about 6,000, outside
// them. Both conversions are otherwise valid, so only the age of the quote decides.
TEST_F(EconomyTest, PreviousWindowIsAcceptedForFiveSeconds) {
    Give({{"currentCredit", 5000}});
    ToWindowStart();
    json quote = Json(client_->Get("/v1/credit/value/all"));
    // Just into the next window: still accepted.
    server_.DevOk("/dev/clock", {{"advanceMillis", 60'000 - 200 + 1000}});
    EXPECT_EQ(client_->Post("/v1/credit/convert", ConvertBody(100, "usd", quote)).status, 200);
    // Six seconds into it: refused.
    server_.DevOk("/dev/clock", {{"advanceMillis", 5000}});
    EXPECT_EQ(Code(client_->Post("/v1/credit/convert", ConvertBody(100, "usd", quote))),
              "expired_kavo_credit_or_iota_token");
}

TEST_F(EconomyTest, ConversionRefusalsCarryCodeAndMultilingualMessage) {
    Give({{"currentCredit", 3}});
    // At this rate 3 tokens are worth less than one IOTA.
    server_.DevOk("/dev/rates", {{"kavoUsd", 1e-9}, {"iotaUsd", 2e-7}});
    ToWindowStart();
    // Fetched after the rates are pinned, because the case bodies copy their rates from it.
    json quote = Json(client_->Get("/v1/credit/value/all"));
    // The balance stays at 3 throughout, as no case succeeds. Asking for 4 exceeds it, and zero
    // gets the same code. The "eur" case asks for an affordable amount, so only the currency is
    // wrong. Three tokens at 1e-9 / 2e-7 = 0.005 IOTA each come to 0.015, less than one unit. The
    // last case sends the number as a string.
    struct Case {
        std::string body;
        const char* code;
    } cases[] = {
        {ConvertBody(4, "usd", quote), "insufficient_tokens"},
        {ConvertBody(0, "usd", quote), "insufficient_tokens"},
        {ConvertBody(1, "eur", quote), "unsupported_currency"},
        {ConvertBody(3, "iota", quote), "conversion_too_small"},  // 3 tokens < 1 IOTA
        {R"({"num":"3","productName":"numbrawl-1","currency":"usd"})", "invalid_request"},
    };
    for (const auto& c : cases) {
        Reply r = client_->Post("/v1/credit/convert", c.body);
        EXPECT_EQ(r.status, 400) << r.body;
        EXPECT_EQ(Code(r), c.code) << r.body;
        // rfind from position 0 can match only at the very start, so this tests a prefix.
        EXPECT_EQ(Json(r)["error"]["message"].get<std::string>().rfind("{'en': '", 0), 0u)
            << r.body;
    }
}

TEST_F(EconomyTest, PotEndConvertsEveryonesTokensAndIsFirstOnPageZero) {
    Give({{"currentCredit", 100000}, {"defaultCurrency", "iota"}});
    // This account gets no default currency and is expected to be converted into cash. The three
    // accounts cover the three outcomes of a pot's end: IOTA, cash, and tokens left in place.
    Account cashUser = server_.NewAccount("pot-cash");
    server_.DevOk("/dev/users", {{"email", cashUser.email}, {"currentCredit", 2000}});
    Account tiny = server_.NewAccount("pot-tiny");
    server_.DevOk("/dev/users",
                  {{"email", tiny.email}, {"currentCredit", 1}, {"defaultCurrency", "iota"}});
    // At this rate one token is worth less than one IOTA, and 100000 are worth 500.
    server_.DevOk("/dev/rates", {{"kavoUsd", 1e-9}, {"iotaUsd", 2e-7}});

    json before = Json(server_.Client().Get("/v1/product/numbrawl-1"))["pot"];
    server_.DevOk("/dev/pot/end", json::object());
    json after = Json(server_.Client().Get("/v1/product/numbrawl-1"))["pot"];
    // The new pot starts where the old one ended.
    EXPECT_NE(after["start_date"], before["start_date"]);
    // The new pot's start doubles as the expected creation time of the conversions made at the old
    // pot's end.
    const std::string end = after["start_date"];

    json me = Me();
    EXPECT_EQ(me["current_credit"], 0);
    EXPECT_GT(me["iota_balance"].get<int64_t>(), 0);
    json first = Page(0)["records"][0];
    EXPECT_EQ(first["type"], "credit_conversion");
    EXPECT_EQ(first["conversion_type"], 2);
    EXPECT_EQ(first["created"], end);
    EXPECT_EQ(first["credits"], 100000);

    SignedClient cash = server_.Client(&cashUser);
    EXPECT_EQ(Json(cash.Get("/v1/user/me"))["current_credit"], 0);
    // 2000 tokens at 1e-9 are worth only 0.000002 dollars, so rounding the balance to cents would
    // fail this check.
    EXPECT_GT(Json(cash.Get("/v1/user/me"))["cash_balance"].get<double>(), 0.0);
    // Tokens worth less than one IOTA stay for the next pot.
    EXPECT_EQ(Json(server_.Client(&tiny).Get("/v1/user/me"))["current_credit"], 1);

    // The product info never shows an ended pot, and the start stays the same within a pot.
    json again = Json(server_.Client().Get("/v1/product/numbrawl-1"))["pot"];
    EXPECT_EQ(again["start_date"], after["start_date"]);
    EXPECT_GT(*devserver::IsoTime::Parse(again["end_date"].get<std::string>()),
              *devserver::IsoTime::Parse(again["start_date"].get<std::string>()));
}

TEST_F(EconomyTest, PotRollsOverByItselfAtItsEnd) {
    Give({{"currentCredit", 7000}});
    json pot = Json(server_.Client().Get("/v1/product/numbrawl-1"))["pot"];
    const int64_t end = *devserver::IsoTime::Parse(pot["end_date"].get<std::string>());
    const int64_t now = *devserver::IsoTime::Parse(
        Json(server_.Dev("GET", "/dev/state"))["now"].get<std::string>());
    // Step past the end; the ticker (or the next request) rolls over.
    server_.DevOk("/dev/clock", {{"advanceMillis", end - now + 1500}});
    // A real wait, separate from the step of the business clock, that gives the ticker time to
    // run.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    json first = Page(0)["records"][0];
    EXPECT_EQ(first["conversion_type"], 2);
    // The conversion is dated at the pot's scheduled end, not at the later moment when the
    // roll-over ran.
    EXPECT_EQ(first["created"], pot["end_date"]);
    EXPECT_EQ(Me()["current_credit"], 0);
}

TEST_F(EconomyTest, CashPayoutNeedsAVerifiedAddressAndEnoughBalance) {
    Account unverified = server_.NewAccount("payout-unverified", false);
    // With 50 in cash and a valid request for 10, only the unverified address can cause the
    // refusal.
    server_.DevOk("/dev/users", {{"email", unverified.email}, {"cashBalance", 50.0}});
    const std::string body =
        R"({"amount":10,"productName":"numbrawl-1","currency":"usd","cash_email":"me@pay.example"})";
    Reply refused = server_.Client(&unverified).Post("/v1/payout", body);
    EXPECT_EQ(refused.status, 403);
    EXPECT_NE(refused.body.find("auth/unverified-account"), std::string::npos);

    Give({{"cashBalance", 25.5}});
    // Each case breaks a single rule against a balance of 25.5: 5 is affordable but under the
    // minimum, and 26 is over the minimum but not affordable. None of them pays out, so the full
    // 25.5 is still there for the successful payout below.
    struct Case {
        std::string body;
        const char* code;
    } cases[] = {
        {R"({"amount":5,"productName":"numbrawl-1","currency":"usd","cash_email":"me@pay.example"})",
         "below_minimum"},
        {R"({"amount":26,"productName":"numbrawl-1","currency":"usd","cash_email":"me@pay.example"})",
         "insufficient_balance"},
        {R"({"amount":10,"productName":"numbrawl-1","currency":"usd","cash_email":"not-mail"})",
         "invalid_email"},
        {R"({"amount":10,"productName":"numbrawl-1","currency":"eur","cash_email":"me@pay.example"})",
         "unsupported_currency"},
    };
    for (const auto& c : cases) {
        Reply r = client_->Post("/v1/payout", c.body);
        EXPECT_EQ(r.status, 400) << r.body;
        EXPECT_EQ(Code(r), c.code);
        EXPECT_EQ(Json(r)["error"]["message"].get<std::string>().rfind("{'en': '", 0), 0u);
    }
    Reply paid = client_->Post("/v1/payout", body);
    ASSERT_EQ(paid.status, 200) << paid.body;
    EXPECT_NEAR(Json(paid)["cash_balance"].get<double>(), 15.5, 1e-9);
    // The address given with the payout is kept on the account.
    EXPECT_EQ(Me()["cash_email"], "me@pay.example");
    json record = Page(0)["records"][0];
    EXPECT_EQ(record["type"], "payout");
    EXPECT_EQ(record["currency_type"], 1);
    EXPECT_EQ(record["cash_amount"], 10);
    // A cash payout is complete at once, whereas an IOTA payout starts at status 0. The opening
    // balance is the one before the deduction.
    EXPECT_EQ(record["status"], 1);
    EXPECT_NEAR(record["cash_opening_balance"].get<double>(), 25.5, 1e-9);
    EXPECT_EQ(record["credit_conversion_id"], "");
    EXPECT_FALSE(record["payout_id"].get<std::string>().empty());
    // The payout notice went to the dev outbox.
    bool noticed = false;
    for (const auto& mail : Json(server_.Dev("GET", "/dev/outbox"))) {
        noticed =
            noticed || (mail["requestType"] == "CASH_PAYOUT" && mail["email"] == "me@pay.example");
    }
    EXPECT_TRUE(noticed);
}

TEST_F(EconomyTest, IotaPayoutGoesThroughTheLedgerOrFailsWithARefund) {
    Give({{"iotaBalance", 500000}});
    const std::string body = R"({"amount":200000,"productName":"numbrawl-1","currency":"iota"})";
    // Has to come before the address is stored, since the same body succeeds afterwards.
    EXPECT_EQ(Code(client_->Post("/v1/payout", body)), "missing_iota_address");
    const std::string address(64, 'a');
    ASSERT_EQ(client_->Post("/v1/user/me", json{{"iota_address", address}}.dump()).status, 200);
    EXPECT_EQ(
        Code(client_->Post("/v1/payout",
                           R"({"amount":100000,"productName":"numbrawl-1","currency":"iota"})")),
        "below_minimum");
    EXPECT_EQ(
        Code(client_->Post("/v1/payout",
                           R"({"amount":600000,"productName":"numbrawl-1","currency":"iota"})")),
        "insufficient_balance");

    Reply paid = client_->Post("/v1/payout", body);
    ASSERT_EQ(paid.status, 200) << paid.body;
    // The amount leaves the balance when the payout is accepted, before the ledger has settled it:
    // 500000 - 200000.
    EXPECT_EQ(Json(paid)["iota_balance"], 300000);
    json pending = Page(0)["records"][0];
    EXPECT_EQ(pending["status"], 0);
    EXPECT_EQ(pending["iota_message_id"], "");
    EXPECT_EQ(pending["iota_address"], address);
    EXPECT_EQ(pending["iota_amount"], 200000);

    json settled;
    // Settling happens in the background, so this polls every 100 ms for about six seconds. If the
    // status never changes, the loop ends and the check below fails instead of hanging.
    for (int i = 0; i < 60; ++i) {
        settled = Page(0)["records"][0];
        if (settled["status"] != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(settled["status"], 1);
    EXPECT_TRUE(std::regex_match(settled["iota_message_id"].get<std::string>(),
                                 std::regex("[0-9a-f]{64}")));
    EXPECT_NE(settled["message_url"].get<std::string>().find(
                  settled["iota_message_id"].get<std::string>()),
              std::string::npos);

    // Requested only after the first payout has settled, so that the failure falls on the next
    // one.
    server_.DevOk("/dev/iota/fail-next", json::object());
    ASSERT_EQ(client_
                  ->Post("/v1/payout",
                         R"({"amount":110000,"productName":"numbrawl-1","currency":"iota"})")
                  .status,
              200);
    // 300000 - 110000: deducted at first here too, and given back only once the transfer fails.
    EXPECT_EQ(Me()["iota_balance"], 190000);
    json failed;
    for (int i = 0; i < 60; ++i) {
        failed = Page(0)["records"][0];
        if (failed["status"] != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(failed["status"], -1);
    EXPECT_EQ(Me()["iota_balance"], 300000);  // refunded
}

// Converts 1, 2, ... 23 tokens, 276 in all, so the 1000 suffice. Since the amounts differ, each
// one tells its record's place in the list.
TEST_F(EconomyTest, TransactionListPagesNewestFirst) {
    Give({{"currentCredit", 1000}});
    ToWindowStart();
    json quote = Json(client_->Get("/v1/credit/value/all"));
    for (int i = 0; i < 23; ++i) {
        ASSERT_EQ(client_->Post("/v1/credit/convert", ConvertBody(1 + i, "usd", quote)).status,
                  200);
    }
    std::vector<int64_t> credits;
    std::set<std::string> ids;
    for (int offset : {0, 10, 20}) {
        json page = Page(offset);
        // The count is the total over all pages, not the size of this one.
        EXPECT_EQ(page["count"], 23);
        EXPECT_EQ(page["records"].size(), offset < 20 ? 10u : 3u);
        for (const auto& r : page["records"]) {
            credits.push_back(r["credits"]);
            ids.insert(r["credit_conversion_id"]);
        }
    }
    ASSERT_EQ(credits.size(), 23u);
    for (size_t i = 0; i < credits.size(); ++i) {
        // The first record is the last conversion, 23 tokens, and the final one at index 22 is the
        // first, 1 token.
        EXPECT_EQ(credits[i], static_cast<int64_t>(23 - i));  // newest first
    }
    // The set drops repeats, so 23 ids mean that no record appeared on two pages.
    EXPECT_EQ(ids.size(), 23u);
    // An offset past the end gives an empty page, while a limit that is not a number or a negative
    // offset is an error.
    EXPECT_EQ(Page(30)["records"].size(), 0u);
    EXPECT_EQ(Page(0, 500)["records"].size(), 23u);
    EXPECT_EQ(client_->Get("/v1/user/me/conversionsandpayouts?limit=ten&offset=0").status, 400);
    EXPECT_EQ(client_->Get("/v1/user/me/conversionsandpayouts?limit=10&offset=-1").status, 400);
}

TEST_F(EconomyTest, CurrenciesListIotaAndCash) {
    json list = Json(server_.Client().Get("/v1/info/currencies"));
    ASSERT_EQ(list.size(), 2u);
    // Whole objects are compared, so an added or missing field fails too. This minimum is why the
    // payout test sees 100000 refused and 110000 accepted.
    EXPECT_EQ(list[0],
              json({{"currency_name", "iota"}, {"min_withdraw_amount", 106500}, {"active", true}}));
    // The minimum is inclusive: the cash payout test pays out exactly 10.
    EXPECT_EQ(list[1],
              json({{"currency_name", "usd"}, {"min_withdraw_amount", 10}, {"active", true}}));
}

}  // namespace
}  // namespace devtest
