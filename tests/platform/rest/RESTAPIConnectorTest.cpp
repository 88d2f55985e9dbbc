/*
 * Checks what each connector operation puts on the wire and when it sends nothing. A table pairs
 * calls with the expected method, target, body and event, and one parameterised test runs each row
 * against the loopback server, recomputing the digest from what arrived. A second fixture swaps in
 * a scripted transport to inspect header order, skipped calls, a missing requester and the reset
 * of paging.
 */
#include <gtest/gtest.h>

#include <functional>

#include "IndependentSha256.h"
#include "RestLoopbackFixture.h"
#include "engine/services/FakeHttpTransport.h"

namespace kavo {
namespace {

using Callback = RESTAPIConnector::Callback;

// One row of the table: how to make the call and what must come of it. The target includes the
// "/v1" base path and any query, and the body is compared byte for byte, so field order and number
// format count.
struct CatalogueCase {
    std::string name;
    // Takes the success callback first, then the error callback. Operations with another error
    // signature are adapted inside the row.
    std::function<void(RESTAPIConnector&, Callback, Callback)> call;
    std::string method;
    std::string target;
    std::string body;
    // The one event the rig's fakes must have recorded once the call is done.
    std::string event;

    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.name; }
};

// A new operation needs only a row here. Its name becomes part of the test name, so it must be
// unique and hold only letters, digits and underscores.
std::vector<CatalogueCase> Catalogue() {
    using R = RESTAPIConnector;
    return {
        {"GetUserData", [](R& a, Callback s, Callback e) { a.GetUserData(s, e); }, "GET",
         "/v1/user/me", "", "rest_get_user_data"},
        {"UpdateUserLogin",
         [](R& a, Callback s, Callback e) {
             a.UpdateUserLogin({"numbrawl-1", "dev-9"}, s, e);
         },
         "POST", "/v1/user/login", R"({"productName":"numbrawl-1","deviceId":"dev-9"})",
         "rest_user_login"},
        {"GetProductInfo",
         [](R& a, Callback s, Callback e) { a.GetProductInfo("numbrawl-1", s, e); }, "GET",
         "/v1/product/numbrawl-1", "", "rest_get_prod_info"},
        {"GetCrossPromoInfo",
         [](R& a, Callback s, Callback e) { a.GetCrossPromoInfo("numbrawl-1", s, e); }, "GET",
         "/v1/product/cross-promo/numbrawl-1", "", "rest_get_cross_promo_info"},
        {"GetSystemStatus", [](R& a, Callback s, Callback e) { a.GetSystemStatus(s, e); }, "GET",
         "/v1/system", "", "rest_get_system_status"},
        {"GetCurrentTokenValue",
         [](R& a, Callback s, Callback e) { a.GetCurrentTokenValue(false, s, e); }, "GET",
         "/v1/credit/value/all", "", "rest_get_token_value"},
        {"GetListOfTransactions",
         [](R& a, Callback s, Callback e) { a.GetListOfTransactions(10, 20, s, e); }, "GET",
         "/v1/user/me/conversionsandpayouts?limit=10&offset=20", "", "rest_get_transactions_list"},
        {"GetMostRecentListOfTransactions",
         [](R& a, Callback s, Callback e) {
             // Turned off on purpose: this call must go out all the same, while
             // GetListOfTransactions sends nothing in that state.
             a.CanRequestConversionAndPayoutList = false;
             a.GetMostRecentListOfTransactions(s, e);
         },
         "GET", "/v1/user/me/conversionsandpayouts?limit=10&offset=0", "",
         "rest_get_transactions_list"},
        {"GetCurrenciesInfo", [](R& a, Callback s, Callback e) { a.GetCurrenciesInfo(s, e); },
         "GET", "/v1/info/currencies", "", "rest_get_currencies_info"},
        {"GetEventAmounts", [](R& a, Callback s, Callback e) { a.GetEventAmounts(s, e); }, "GET",
         "/v1/info/events", "", "rest_get_event_amounts"},
        {"GetEventData", [](R& a, Callback s, Callback e) { a.GetEventData("score_event", s, e); },
         "GET", "/v1/event/score_event", "", "rest_get_event_data"},
        {"GetUserStreaks", [](R& a, Callback s, Callback e) { a.GetUserStreaks(s, e); }, "GET",
         "/v1/user/me/streak", "", "rest_get_user_streaks"},
        {"AddKavoTokens",
         [](R& a, Callback s, Callback e) {
             // Credits report errors as a CallFailure, so a small lambda passes its body on to the
             // plain callback. It captures e by value because the answer comes after this call has
             // returned. Even a single credit is sent as an array of one.
             a.AddKavoTokens({12, "numbrawl-1", "numbrawl", "score", "id1", 30, 11}, s,
                             [e](const CallFailure& f) { e(f.body); });
         },
         "POST", "/v1/credit",
         R"([{"num":12,"productName":"numbrawl-1","gameName":"numbrawl","eventName":"score",)"
         R"("gamePlayId":"id1","gamePlayTime":30,"score":11}])",
         "rest_add_kavo_tokens"},
        {"AddKavoTokensCombo",
         [](R& a, Callback s, Callback e) {
             // Two credits travel in one request, in the order given, and share the target and
             // event of the single credit.
             a.AddKavoTokensCombo(
                 {{12, "p", "g", "score", "id1", 30, 11}, {1, "p", "g", "ad", "id1", 30, 1}}, s,
                 [e](const CallFailure& f) { e(f.body); });
         },
         "POST", "/v1/credit",
         R"([{"num":12,"productName":"p","gameName":"g","eventName":"score","gamePlayId":"id1",)"
         R"("gamePlayTime":30,"score":11},{"num":1,"productName":"p","gameName":"g",)"
         R"("eventName":"ad","gamePlayId":"id1","gamePlayTime":30,"score":1}])",
         "rest_add_kavo_tokens"},
        {"SpendKavoTokens",
         [](R& a, Callback s, Callback e) {
             // A spend is also wrapped in an array, but it carries no "num" field.
             a.SpendKavoTokens({"p", "g", "hint", "id2", 0, 1}, s, e);
         },
         "POST", "/v1/credit/spend",
         R"([{"productName":"p","gameName":"g","eventName":"hint","gamePlayId":"id2",)"
         R"("gamePlayTime":0,"score":1}])",
         "rest_spend_kavo_tokens"},
        {"ClaimUserStreaks",
         [](R& a, Callback s, Callback e) {
             // Unlike credits and spends, a claim is a bare object.
             a.ClaimUserStreaks({"p", "c"}, s, e);
         },
         "POST", "/v1/user/me/streak/claim", R"({"productName":"p","claimId":"c"})",
         "rest_claim_streak_tokens"},
        {"ConvertTokensToIOTA",
         [](R& a, Callback s, Callback e) {
             // 2e-7 has to appear as 0.0000002: small rates are written out in decimal, without an
             // exponent.
             a.ConvertTokensToIOTA({100, "p", "iota", 0.0001, 2e-7}, s, e);
         },
         "POST", "/v1/credit/convert",
         R"({"num":100,"productName":"p","currency":"iota","kavo_credit_value_usd":0.0001,)"
         R"("iota_token_value_usd":0.0000002})",
         "rest_convert_tokens_iota"},
        {"ConvertTokensToUSD",
         [](R& a, Callback s, Callback e) {
             // Same target and fields as the IOTA conversion; the event name is what tells the two
             // operations apart here.
             a.ConvertTokensToUSD({100, "p", "usd", 0.5, 1.25}, s, e);
         },
         "POST", "/v1/credit/convert",
         R"({"num":100,"productName":"p","currency":"usd","kavo_credit_value_usd":0.5,)"
         R"("iota_token_value_usd":1.25})",
         "rest_convert_tokens_usd"},
        {"UpdateUserIOTAAddress",
         [](R& a, Callback s, Callback e) { a.UpdateUserIOTAAddress({"  ADDR99\t\n"}, s, e); },
         "POST", "/v1/user/me", R"({"iota_address":"ADDR99"})", "rest_update_iota_address"},
        {"UpdateUserCashEmail",
         [](R& a, Callback s, Callback e) { a.UpdateUserCashEmail({"a@b.co"}, s, e); }, "POST",
         "/v1/user/me", R"({"cash_email":"a@b.co"})", "rest_update_cash_email"},
        {"UpdateUserDefaultCurrency",
         [](R& a, Callback s, Callback e) {
             // Goes through CurrencyText so that the row also fixes the text for the enum value,
             // "iota" in lower case.
             a.UpdateUserDefaultCurrency(
                 {std::string(RESTAPIConnector::CurrencyText(CurrencyType::IOTA))}, s, e);
         },
         "POST", "/v1/user/me", R"({"default_currency":"iota"})", "rest_update_default_currency"},
        {"UpdateAcceptedPolicyVersion",
         [](R& a, Callback s, Callback e) { a.UpdateAcceptedPolicyVersion({1}, s, e); }, "POST",
         "/v1/user/me", R"({"policy_version_accepted":1})", "rest_update_policy_version"},
        {"RequestCashPayout",
         [](R& a, Callback s, Callback e) {
             // Naming the body type selects the RequestPayout overload, and with it the event. The
             // cash form has an extra e-mail field.
             a.RequestPayout(RequestCashPayoutBody{10, "p", "usd", "a@b.co"}, s, e);
         },
         "POST", "/v1/payout",
         R"({"amount":10,"productName":"p","currency":"usd","cash_email":"a@b.co"})",
         "rest_cash_payout"},
        {"RequestIOTAPayout",
         [](R& a, Callback s, Callback e) {
             // The same endpoint as the cash payout, but without an address field in the body.
             a.RequestPayout(RequestIOTAPayoutBody{106500, "p", "iota"}, s, e);
         },
         "POST", "/v1/payout", R"({"amount":106500,"productName":"p","currency":"iota"})",
         "rest_iota_payout"},
        {"SendInFriendsReferralCode",
         [](R& a, Callback s, Callback e) {
             // The code is sent in lower case, "ABCD-EFGH" as "abcd-efgh"; the other fields go out
             // as given.
             a.SendInFriendsReferralCode({"ABCD-EFGH", "p", "g"}, s, e);
         },
         "POST", "/v1/user/referral", R"({"refCode":"abcd-efgh","productName":"p","gameName":"g"})",
         "rest_send_friends_referral"},
        {"DeleteAccountRequest",
         [](R& a, Callback s, Callback e) { a.DeleteAccountRequest("K7QX9P", s, e); }, "DELETE",
         "/v1/user/account/K7QX9P", "", "rest_delete_acct"},
        {"RecordCheater", [](R& a, Callback s, Callback e) { a.RecordCheater("speed hack", s, e); },
         "POST", "/v1/user/me/cheat", R"({"reason":"speed hack"})", "rest_record_cheater"},
        {"GetUserNonce", [](R& a, Callback s, Callback e) { a.GetUserNonce(s, e); }, "GET",
         "/v1/user/me/nonce", "", "rest_get_user_nonce"},
        {"GetDeviceIntegrity", [](R& a, Callback s, Callback e) { a.GetDeviceIntegrity(s, e); },
         "GET", "/v1/user/me/integrity", "", "rest_get_device_integrity"},
    };
}

// Joins the loopback fixture, which supplies the rig and server_, with the parameter interface
// that hands over one row per test.
class CatalogueTable : public testing::RestLoopbackFixture,
                       public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueTable, SendsItsExactRequest) {
    testing::RestRig& rig = Rig();
    rig.SignInMember();
    const CatalogueCase& c = GetParam();
    // Both callbacks raise the same counter, since this test is about the request and not about
    // which way the call ends.
    int done = 0;
    c.call(
        *rig.api, [&](std::string_view) { ++done; }, [&](std::string_view) { ++done; });
    ASSERT_TRUE(rig.StepUntil([&] { return done == 1; }));
    auto received = server_.Received();
    // The exact count means that signing in must not send a recorded request of its own. It also
    // protects received[0].
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, c.method);
    EXPECT_EQ(received[0].target, c.target);
    EXPECT_EQ(received[0].body, c.body);
    // The content type follows the method alone, so the DELETE row expects JSON although its body
    // is empty.
    EXPECT_EQ(received[0].Header("Content-Type"),
              c.method == "GET" ? "application/x-www-form-urlencoded" : "application/json");
    EXPECT_EQ(
        received[0].Header("X-Kavo-Digest"),
        testing::IndependentSha256(received[0].Header("X-Timestamp") + c.body +
                                   std::string(testing::kRigSecret) + server_.Origin() + c.target));
    // Comparing the whole list also catches an event sent twice or an additional one.
    EXPECT_EQ(rig.fakes.events, (std::vector<std::string>{c.event}));
}

// The generator puts the row's name in place of an index, so a failure reads
// .../SendsItsExactRequest/GetUserData.
INSTANTIATE_TEST_SUITE_P(EveryOperation, CatalogueTable, ::testing::ValuesIn(Catalogue()),
                         [](const auto& p) { return p.param.name; });

// The same calls over a scripted transport, to see the request exactly as it is handed to
// the HTTP layer: the header order and the bare "Bearer ".
class ConnectorOverFakeTransport : public ::testing::Test {
  protected:
    ConnectorOverFakeTransport() {
        testing::RestRig::Options options;
        options.base = "https://api.example.com/v1";
        // The rig keeps a pointer to the transport, so transport_ must stay declared before rig_
        // and be destroyed after it.
        options.transport = &transport_;
        rig_ = std::make_unique<testing::RestRig>(std::move(options));
    }
    engine::FakeHttpTransport transport_;
    std::unique_ptr<testing::RestRig> rig_;
};

TEST_F(ConnectorOverFakeTransport, HeadersGoOutInOrderAndABareBearerForNoToken) {
    // A guest gives the connector no token to send, which leads to the bare "Bearer " checked at
    // the end.
    rig_->user.userType(UserType::Guest);
    rig_->api->GetCrossPromoInfo("numbrawl-1");
    // No frame is stepped in between, so the request has to reach the transport during the call
    // itself.
    ASSERT_EQ(transport_.Sent().size(), 1u);
    const engine::HttpRequest& sent = transport_.Sent()[0];
    EXPECT_EQ(sent.url, "https://api.example.com/v1/product/cross-promo/numbrawl-1");
    std::vector<std::string> names;
    for (const auto& [name, value] : sent.headers)
        names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Content-Type", "Authorization", "X-Kavo-Device-Id",
                                        "X-Kavo-Product-Name", "X-Timestamp", "X-Kavo-Digest",
                                        "X-Kavo-Digest-Version", "X-Kavo-App-Version"}));
    EXPECT_EQ(sent.headers[1].second, "Bearer ");
}

// Goes through the reasons for a silent skip: an empty list, no product name, paging switched off
// and no system manager. Each condition is set just before its call, so the order of these lines
// matters.
TEST_F(ConnectorOverFakeTransport, CallsThatSendNothing) {
    int called = 0;
    auto count = [&](std::string_view) { ++called; };
    rig_->SignInMember();
    rig_->api->AddKavoTokensCombo({}, count, [&](const CallFailure&) { ++called; });
    rig_->fakes.hasProductName = false;
    rig_->api->GetProductInfo("numbrawl-1", count, count);
    rig_->api->GetCrossPromoInfo("numbrawl-1", count, count);
    // Put back so that the next skips come from their own cause and not from the missing name.
    rig_->fakes.hasProductName = true;
    rig_->api->CanRequestConversionAndPayoutList = false;
    rig_->api->GetListOfTransactions(10, 10, count, count);
    rig_->api->SetSystemManager(nullptr);
    rig_->api->GetProductInfo("numbrawl-1", count, count);
    // Gives a callback deferred to a later frame the chance to run before the count is checked.
    rig_->Step(4);
    EXPECT_EQ(called, 0);
    // Unlike those skips, a call with nobody to send it ends for its caller, as a failure.
    rig_->api->SetWebRequester(nullptr);
    rig_->api->GetUserData(count, count);
    rig_->Step(4);
    EXPECT_TRUE(transport_.Sent().empty());
    // Only the last call, made without a requester, adds to the count, and it does so once. It
    // records no event either.
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(rig_->fakes.events.empty());
}

// A credit with nobody to send it must still end, or its game play would stay on its way.
TEST_F(ConnectorOverFakeTransport, ACreditWithoutARequesterFailsUnsent) {
    rig_->SignInMember();
    rig_->api->SetWebRequester(nullptr);
    std::vector<int32_t> statuses;
    // The success callback is left empty, as only the failure is expected.
    rig_->api->AddKavoTokens(
        AddTokensData{1, "numbrawl-1", "g", "ad", "id", 1, 1}, {},
        [&](const CallFailure& failure) { statuses.push_back(failure.status); });
    rig_->Step(2);
    // Status 0 stands for a call that never got an HTTP answer. The list also proves that the
    // failure is reported exactly once.
    EXPECT_EQ(statuses, std::vector<int32_t>{0});
    EXPECT_TRUE(transport_.Sent().empty());
}

TEST_F(ConnectorOverFakeTransport, MostRecentTransactionsResetThePagingFirst) {
    rig_->SignInMember();
    // Starts from the blocked state, so the check further down shows that the call itself lifts
    // it.
    rig_->api->CanRequestConversionAndPayoutList = false;
    rig_->api->GetMostRecentListOfTransactions();
    // Only calls with the "balance." prefix are compared, so other recorded calls do not disturb
    // the test.
    EXPECT_EQ(rig_->fakes.CallsStartingWith("balance."),
              (std::vector<std::string>{"balance.ResetNextTransactionRequestIndex"}));
    EXPECT_TRUE(rig_->api->CanRequestConversionAndPayoutList);
    ASSERT_EQ(transport_.Sent().size(), 1u);
    // The offset is back at 0 with a page size of 10, the same target as in the table row.
    EXPECT_EQ(transport_.Sent()[0].url,
              "https://api.example.com/v1/user/me/conversionsandpayouts?limit=10&offset=0");
}

TEST_F(ConnectorOverFakeTransport, WithoutAConnectivityStatusTheNetworkCountsAsThere) {
    EXPECT_TRUE(rig_->api->HasANetworkConnection());
}

}  // namespace
}  // namespace kavo
