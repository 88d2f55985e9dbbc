/*
 * Checks which collaborator hears about a reply, by calling the requester's success and failure
 * entry points directly for each kind and comparing the recorded calls. Two loops run over all
 * kinds and expect silence from those that are not in their tables, so a handler wired to the
 * wrong kind shows up. Further tests cover the errors common to all kinds, which renew the sign-in
 * or sign the user out, and bodies that are empty or unreadable. The last ones follow applied
 * values into the account record. All of them share a fixture with a signed-in member.
 */
#include <gtest/gtest.h>

#include <map>

#include "RestRig.h"
#include "engine/core/Log.h"
#include "engine/services/FakeHttpTransport.h"

namespace kavo {
namespace {

// The REST client with a scripted transport; the routing is driven directly.
class ResponseRouting : public ::testing::Test {
  protected:
    ResponseRouting() {
        engine::Log::SetConsoleEcho(false);
        testing::RestRig::Options options;
        options.base = "https://api.example.com/v1";
        // Handed over as a plain pointer. The member order below keeps the transport alive until
        // the rig is gone.
        options.transport = &transport_;
        rig_ = std::make_unique<testing::RestRig>(std::move(options));
        // The tests of common errors need this account: its address and credential come back in
        // the expected renewal call.
        rig_->SignInMember();
    }
    ~ResponseRouting() override { engine::Log::SetConsoleEcho(true); }

    // Clears both lists before running the action, so the result holds the calls of that action
    // alone. The analytics events are not returned and have to be read from the fake before the
    // next use clears them. State such as the account record is not reset.
    std::vector<std::string> CallsAfter(const std::function<void()>& act) {
        rig_->fakes.calls.clear();
        rig_->fakes.events.clear();
        act();
        return rig_->fakes.calls;
    }

    engine::FakeHttpTransport transport_;
    std::unique_ptr<testing::RestRig> rig_;
};

using Calls = std::vector<std::string>;

TEST_F(ResponseRouting, SuccessGoesToTheHandlerOfItsKindOnly) {
    // Maps a kind to the body it is given and the calls expected in return, in order. Short bodies
    // such as "P" go to collaborators that receive the text unparsed; JSON is used where the
    // handler reads it first. GET_DEVICE_INTEGRITY is listed with no calls.
    const std::map<REST, std::pair<std::string, Calls>> routed = {
        {REST::GET_USER_DATA,
         {R"({"user_id":3})", {"panels.UpdateUIWithNewNumbers", "events.OnGetUserDataSuccess"}}},
        {REST::GET_PROD_INFO, {"P", {"system.OnProductInfoSuccess:P"}}},
        {REST::ADD_KAVO_TOKENS,
         {R"({"current_credit":5})",
          {"panels.UpdateUIWithNewNumbers", "cheat.OnCreditResult:true"}}},
        {REST::GET_TOKEN_VALUE, {R"({"current_credit":5})", {"balance.UpdateCurrentTokenValue"}}},
        {REST::CONVERT_TOKENS_IOTA, {"x", {"balance.ResetNextTransactionRequestIndex"}}},
        {REST::CONVERT_TOKENS_USD, {"x", {"balance.ResetNextTransactionRequestIndex"}}},
        {REST::UPDATE_IOTA_ADDRESS, {"{}", {"panels.UpdateUIWithNewNumbers"}}},
        {REST::UPDATE_DEFAULT_CURRENCY, {"{}", {"panels.UpdateUIWithNewNumbers"}}},
        {REST::GET_TRANSACTIONS_LIST, {R"({"records":[]})", {"panels.UpdateUIWithNewNumbers"}}},
        {REST::GET_SYSTEM_STATUS, {"S", {"system.OnGetSystemStatusSuccess:S"}}},
        {REST::GET_DEVICE_INTEGRITY, {"{}", {}}},
        {REST::UPDATE_POLICY_VERSION, {"{}", {"panels.UpdateUIWithNewNumbers"}}},
        {REST::SPEND_KAVO_TOKENS,
         {R"({"current_credit":5})",
          {"panels.UpdateUIWithNewNumbers", "cheat.OnCreditResult:true"}}},
        {REST::GET_USER_STREAKS,
         {R"([{"product_name":"a-1"}])", {"streaks.Initialize", "streaks.UpdateInventory:1"}}},
        {REST::CLAIM_STREAK_TOKENS,
         {R"({"current_credit":5})",
          {"panels.UpdateUIWithNewNumbers", "cheat.OnCreditResult:true"}}},
        {REST::GET_CURRENCIES_INFO, {"C", {"balance.UpdateCurrencies:C"}}},
        {REST::GET_CROSS_PROMO_INFO, {"X", {"system.OnCrossPromoInfoSuccess:X"}}},
    };
    // Counts through the numeric values, so a newly added kind is covered without a change here.
    // Until it has a row, it is expected to call nobody.
    for (int32_t k = 0; k < kRESTCount; ++k) {
        auto kind = static_cast<REST>(k);
        auto it = routed.find(kind);
        // Kinds without a shared handler: a user record body that every reader would take.
        std::string body =
            it != routed.end() ? it->second.first : R"({"user_id":3,"current_credit":5})";
        Calls expected = it != routed.end() ? it->second.second : Calls{};
        // One rig serves the whole loop, so the account has already taken earlier replies when
        // later kinds run. The expected calls must not depend on what it holds.
        EXPECT_EQ(CallsAfter([&] { rig_->requester->OnCallSucceed(kind, body); }), expected)
            << RESTName(kind);
        // Analytics are recorded for failures and not for successes.
        EXPECT_TRUE(rig_->fakes.events.empty()) << RESTName(kind);
    }
}

TEST_F(ResponseRouting, FailureGoesToTheHandlerOfItsKindAndRecordsTheEvent) {
    // Few kinds have a failure handler of their own. The others must stay silent apart from the
    // analytics event.
    const std::map<REST, Calls> routed = {
        {REST::GET_USER_DATA, {"events.OnGetUserDataFailure"}},
        {REST::GET_PROD_INFO, {"system.OnProductInfoFail:b"}},
        {REST::GET_SYSTEM_STATUS, {"system.OnGetSystemStatusFail:b"}},
        {REST::GET_CROSS_PROMO_INFO, {"system.OnCrossPromoInfoFail:b"}},
    };
    for (int32_t k = 0; k < kRESTCount; ++k) {
        auto kind = static_cast<REST>(k);
        auto it = routed.find(kind);
        Calls expected = it != routed.end() ? it->second : Calls{};
        // The body "b" is not JSON and matches no common error, so it reaches the handlers
        // unchanged and triggers neither a renewal nor a sign-out.
        EXPECT_EQ(CallsAfter([&] { rig_->requester->OnCallFailed(kind, "b"); }), expected)
            << RESTName(kind);
        // Comparing the whole list shows that each failure gives exactly one event, for example
        // "rest_fail_get_user_data". Renaming a kind would therefore change its event name too.
        EXPECT_EQ(rig_->fakes.events,
                  (std::vector<std::string>{"rest_fail_" + RESTNameLower(kind)}));
    }
}

TEST_F(ResponseRouting, ARefusedConversionWithStaleRatesAsksForNewOnes) {
    for (REST kind : {REST::CONVERT_TOKENS_IOTA, REST::CONVERT_TOKENS_USD}) {
        EXPECT_EQ(
            CallsAfter([&] {
                // The marker sits inside a longer message and the code is just "bad", so the text
                // is searched for and not compared as a whole.
                rig_->requester->OnCallFailed(
                    kind,
                    R"({"error":{"code":"bad","message":"see expired_kavo_credit_or_iota_token"}})");
            }),
            Calls{"balance.NeedNewConversionRates:true"});
        // A conversion refused for another reason leaves the rates as they are.
        EXPECT_EQ(CallsAfter([&] {
                      rig_->requester->OnCallFailed(kind,
                                                    R"({"error":{"code":"insufficient_balance"}})");
                  }),
                  Calls{});
    }
}

// The body is what the back end answered; the user type and id are the account state at that
// moment. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct AuthCase {
    std::string name;
    std::string body;
    UserType userType;
    int32_t userID;
    Calls expected;

    friend void PrintTo(const AuthCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the parameter interface alone, because the fixture is already a googletest Test and
// TestWithParam would bring in a second one.
class CommonAuthErrors : public ResponseRouting, public ::testing::WithParamInterface<AuthCase> {};

TEST_P(CommonAuthErrors, RenewOrSignOut) {
    const AuthCase& c = GetParam();
    // Overrides the member the fixture signed in, before the failure is delivered; the handler
    // looks at the type and the id at that point.
    rig_->user.userType(c.userType);
    rig_->user.UserID(c.userID);
    // ADD_KAVO_TOKENS has no failure handler of its own, so every recorded call comes from the
    // common error check.
    EXPECT_EQ(CallsAfter([&] { rig_->requester->OnCallFailed(REST::ADD_KAVO_TOKENS, c.body); }),
              c.expected);
}

// Built the way the fake joins the two arguments. It has to match both that format and the account
// the rig signs in.
const std::string kReAuth = "firebase.ReAuthenticateUser:player@example.com|refresh-xyz";

// Renewal depends on the body alone: it happens even for a guest with id -1. Signing out also
// needs a member and an id of 0 or more, so the unverified member with id 0 is signed out while
// the record with -1 is not. Letter case does not matter, and "auth/invalid-account-3" shows that
// part of the text is enough, though "auth" by itself is not. When a body matches both, the
// renewal is made and the sign-out is not.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CommonAuthErrors,
    ::testing::Values(AuthCase{"FirebaseIdInCapitals",
                               R"({"error":{"message":"FIREBASE ID token not recognised"}})",
                               UserType::UnVerifiedMember,
                               7,
                               {kReAuth}},
                      AuthCase{"ArgumentError",
                               R"({"error":{"code":"auth/argument-error"}})",
                               UserType::Guest,
                               -1,
                               {kReAuth}},
                      AuthCase{"TokenExpired",
                               R"({"error":{"code":"Auth/Id-Token-Expired"}})",
                               UserType::VerifiedMember,
                               7,
                               {kReAuth}},
                      AuthCase{"InvalidAccountForAMember",
                               R"({"error":{"code":"AUTH/INVALID-ACCOUNT"}})",
                               UserType::VerifiedMember,
                               7,
                               {"platform.LogoutUser"}},
                      AuthCase{"InvalidAccountForAnUnverifiedMember",
                               R"({"error":{"code":"auth/invalid-account-3"}})",
                               UserType::UnVerifiedMember,
                               0,
                               {"platform.LogoutUser"}},
                      AuthCase{"InvalidAccountForAGuest",
                               R"({"error":{"code":"auth/invalid-account"}})",
                               UserType::Guest,
                               7,
                               {}},
                      AuthCase{"InvalidAccountForASignedOutRecord",
                               R"({"error":{"code":"auth/invalid-account"}})",
                               UserType::VerifiedMember,
                               -1,
                               {}},
                      AuthCase{"InvalidDevice",
                               R"({"error":{"code":"auth/invalid-device-id"}})",
                               UserType::VerifiedMember,
                               7,
                               {"platform.LogoutUser"}},
                      AuthCase{
                          "RenewalWinsOverSignOut",
                          R"({"error":{"code":"auth/invalid-account","message":"firebase id"}})",
                          UserType::VerifiedMember,
                          7,
                          {kReAuth}},
                      AuthCase{"OtherCodes",
                               R"({"error":{"code":"invalid_digest","message":"auth"}})",
                               UserType::VerifiedMember,
                               7,
                               {}}),
    [](const auto& p) { return p.param.name; });

TEST_F(ResponseRouting, CommonErrorsNeedAnAccountRecordAndABody) {
    rig_->handler->SetUserData(nullptr);
    // Called directly with a text that would otherwise cause a renewal, so the silence is due to
    // the missing account.
    EXPECT_EQ(CallsAfter([&] { rig_->handler->HandleCommonRESTErrors("auth/argument-error"); }),
              Calls{});
    // Put back so that the second half depends on the empty body and not on the missing account.
    rig_->handler->SetUserData(&rig_->user);
    EXPECT_EQ(CallsAfter([&] { rig_->requester->OnCallFailed(REST::ADD_KAVO_TOKENS, ""); }),
              Calls{});
}

TEST_F(ResponseRouting, EmptyAndUnreadableSuccessBodiesLeaveTheRecordAlone) {
    // Known values in the account, 500 tokens, 1.5 in cash and the address "ADDR", are checked
    // again after all the bodies below.
    rig_->user.SetUserData(UserTokenData{7, "", "ADDR", 500, 1.5, 9, "code"});
    // An empty reply to adding or spending tokens is reported as a failed credit, without a screen
    // refresh.
    EXPECT_EQ(CallsAfter([&] { rig_->requester->OnCallSucceed(REST::ADD_KAVO_TOKENS, ""); }),
              Calls{"cheat.OnCreditResult:false"});
    EXPECT_EQ(CallsAfter([&] { rig_->requester->OnCallSucceed(REST::SPEND_KAVO_TOKENS, ""); }),
              Calls{"cheat.OnCreditResult:false"});
    EXPECT_EQ(
        CallsAfter([&] {
            // Claiming differs from adding and spending: an empty reply reports nothing.
            rig_->requester->OnCallSucceed(REST::CLAIM_STREAK_TOKENS, "");
            rig_->requester->OnCallSucceed(REST::UPDATE_IOTA_ADDRESS, "");
            rig_->requester->OnCallSucceed(REST::UPDATE_POLICY_VERSION, "");
            rig_->requester->OnCallSucceed(REST::UPDATE_DEFAULT_CURRENCY, "");
            // Not the same as an empty body: an unreadable one makes no credit report at all,
            // neither true nor false.
            rig_->requester->OnCallSucceed(REST::ADD_KAVO_TOKENS, R"({"current_credit":null})");
            // A number in quotes is not converted, so the read fails and the address stays as it
            // was.
            rig_->requester->OnCallSucceed(REST::UPDATE_IOTA_ADDRESS, R"({"cash_balance":"1"})");
            // Well-formed JSON of the wrong shape, an array where an object is expected, is
            // dropped as well.
            rig_->requester->OnCallSucceed(REST::GET_TOKEN_VALUE, "[]");
            rig_->requester->OnCallSucceed(REST::GET_CURRENCIES_INFO, "");
            rig_->requester->OnCallSucceed(REST::GET_USER_STREAKS, "");
        }),
        Calls{});
    EXPECT_EQ(rig_->user.CurrentTokens(), 500);
    EXPECT_EQ(rig_->user.CashBalance(), 1.5);
    EXPECT_EQ(rig_->user.IOTAAddress(), "ADDR");
}

TEST_F(ResponseRouting, AppliedRepliesReachTheAccountRecord) {
    rig_->requester->OnCallSucceed(REST::ADD_KAVO_TOKENS,
                                   R"({"current_credit":812,"cash_balance":3.25,"iota_balance":77,)"
                                   R"("iota_address":"IOTA1"})");
    EXPECT_EQ(rig_->user.CurrentTokens(), 812);
    EXPECT_EQ(rig_->user.CashBalance(), 3.25);
    EXPECT_EQ(rig_->user.IOTABalance(), 77);
    // The reply carries the currency as a number, and 2 is read as IOTA. The request body writes
    // it as a text instead.
    rig_->requester->OnCallSucceed(REST::UPDATE_DEFAULT_CURRENCY,
                                   R"({"default_currency":2,"current_credit":812})");
    EXPECT_EQ(rig_->user.UserCurrencyType(), CurrencyType::IOTA);
    rig_->requester->OnCallSucceed(REST::GET_TOKEN_VALUE,
                                   R"({"kavo_credit_value_usd":0.0001,"kavo_credit_value_expiry":)"
                                   R"("2024-07-04T15:06:00.000Z"})");
    // Token values go to the balance collaborator and not to the account, so they are checked on
    // the fake.
    EXPECT_EQ(rig_->fakes.tokenValue.kavo_credit_value_usd, 0.0001);
    EXPECT_EQ(rig_->fakes.tokenValue.kavo_credit_value_expiry.ToIsoString(),
              "2024-07-04T15:06:00.000Z");
}

TEST_F(ResponseRouting, ASuccessMarksTheNetworkConnectedAndAFailureProbes) {
    // No connectivity status in this rig: both outcomes simply go without one.
    rig_->requester->OnCallSucceed(REST::GET_SYSTEM_STATUS, "{}");
    rig_->requester->OnCallFailed(REST::GET_SYSTEM_STATUS, "{}");
    // Still true after the failure: without a connectivity status the client assumes a connection
    // and does not conclude from one failed call that it is offline.
    EXPECT_TRUE(rig_->api->HasANetworkConnection());
}

}  // namespace
}  // namespace kavo
