#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/economy/CurrenciesManager.h"
#include "platform/rest/WebRequestDataResponseHandler.h"
#include "tests/platform/economy/MoneyFixture.h"

namespace kavo::testing {
namespace {

class BalanceDataManagerTest : public ::testing::Test, protected MoneyFixture {
  protected:
    BalanceDataManagerTest() { engine::Log::SetConsoleEcho(false); }
    ~BalanceDataManagerTest() override { engine::Log::SetConsoleEcho(true); }

    // The ids of the list in display order; "*" for the pending automatic conversion.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (int i = 0; i < balance.getNumTransactions(); ++i) {
            const TransactionData& t = *balance.getTransactionDataFor(i);
            ids.push_back(t.transactionType == "fake_credit_conversion" ? "*"
                          : t.payoutID.empty()                          ? t.creditConversionID
                                               : t.payoutID + ":" + t.iotaMessageID);
        }
        return ids;
    }
};

TEST_F(BalanceDataManagerTest, TransactionsAreKeptNewestFirstOnceEach) {
    balance.AddTransactionData(Conversion("c-old", 300));
    balance.AddTransactionData(Conversion("c-new", 10));
    balance.AddTransactionData(Conversion("c-mid", 100));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"c-new", "c-mid", "c-old"}));

    // A second list reply with the same conversion changes nothing.
    balance.AddTransactionData(Conversion("c-mid", 100));
    EXPECT_EQ(balance.getNumTransactions(), 3);

    // A transaction dated exactly like another goes after it.
    balance.AddTransactionData(Conversion("c-mid-2", 100));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"c-new", "c-mid", "c-mid-2", "c-old"}));

    // An IOTA payout in progress is replaced by its later record; a finished one is not.
    balance.AddTransactionData(Payout("p1", 50, ""));
    balance.AddTransactionData(Payout("p1", 50, "ab12"));
    balance.AddTransactionData(Payout("p1", 50, "zz99"));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"c-new", "p1:ab12", "c-mid", "c-mid-2", "c-old"}));

    EXPECT_EQ(balance.NextTransactionRequestStartIndex(), 5);
    EXPECT_EQ(balance.getTransactionDataFor(5), nullptr);
    EXPECT_EQ(balance.getTransactionDataFor(-1), nullptr);
    balance.ResetNextTransactionRequestIndex();
    EXPECT_EQ(balance.NextTransactionRequestStartIndex(), 0);

    balance.ClearDataOnUserLogout();
    EXPECT_EQ(balance.getNumTransactions(), 0);
    EXPECT_EQ(balance.CurrrentSelectedCurrency(), user.UserCurrencyType());
    EXPECT_NEAR(balance.GetConversionExpireTimeDiff(), 10.0F, 0.01F);
}

// Until the player picks a currency on the panel, the panel shows the account's default, so
// that leaving it (which sends the shown currency as the new default) changes nothing.
TEST_F(BalanceDataManagerTest, TheSelectedCurrencyFollowsTheAccountUntilThePlayerChooses) {
    struct Case {
        const char* name;
        int32_t accountDefault;  // as the back end sends it: 1 cash, 2 IOTA
        CurrencyType chosen;     // NONE: nothing chosen on the panel
        CurrencyType expected;
    };
    const Case cases[] = {
        {"cash account, nothing chosen", 1, CurrencyType::NONE, CurrencyType::CASH},
        {"IOTA account, nothing chosen", 2, CurrencyType::NONE, CurrencyType::IOTA},
        {"cash account, IOTA chosen", 1, CurrencyType::IOTA, CurrencyType::IOTA},
        {"IOTA account, cash chosen", 2, CurrencyType::CASH, CurrencyType::CASH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        balance.ClearDataOnUserLogout();
        UserData data;
        data.user_id = 7;
        data.default_currency = c.accountDefault;
        user.SetUserData(data);
        if (c.chosen != CurrencyType::NONE)
            balance.SwitchCurrentSelectedCurrency(c.chosen);
        EXPECT_EQ(balance.CurrrentSelectedCurrency(), c.expected);
    }
    // A sign-out forgets the choice: the next account's default shows again.
    balance.ClearDataOnUserLogout();
    UserData next;
    next.user_id = 8;
    next.default_currency = 1;
    user.SetUserData(next);
    EXPECT_EQ(balance.CurrrentSelectedCurrency(), CurrencyType::CASH);
}

struct PotCase {
    const char* name;
    bool potKnown;
    double sinceStart;
    double toEnd;
    bool timeError;
    int64_t lastPotTokens;
    double autoConversionAgo;  // < 0: none in the list
    bool calculating;
};

TEST_F(BalanceDataManagerTest, PotIsCalculatingFromTheEndUntilTheAutomaticConversionShows) {
    const PotCase cases[] = {
        {"pot end not received", false, 0, 0, false, 120, -1, false},
        {"running pot", true, 3600, 3600, false, 120, -1, false},
        {"ended 10 s ago", true, 600, -10, false, 120, -1, true},
        {"ended 200 s ago, clock error", true, 800, -200, true, 120, -1, false},
        {"new pot 45 s old", true, 45, 600, false, 120, -1, true},
        {"new pot 45 s old, no tokens last pot", true, 45, 600, false, 0, -1, false},
        {"new pot 45 s old, conversion 20 s ago", true, 45, 600, false, 120, 20, false},
        {"new pot 45 s old, conversion 100 s ago", true, 45, 600, false, 120, 100, true},
        {"new pot 95 s old", true, 95, 600, false, 120, -1, false},
    };
    for (const PotCase& c : cases) {
        MoneyFixture f;
        f.Account(c.lastPotTokens);
        if (c.potKnown)
            f.Pot(c.sinceStart, c.toEnd);
        f.potTimeError = c.timeError;
        if (c.autoConversionAgo >= 0)
            f.balance.AddTransactionData(f.Conversion("auto", c.autoConversionAgo, 2));
        EXPECT_EQ(f.balance.PotIsCalculating(), c.calculating) << c.name;
    }
}

TEST_F(BalanceDataManagerTest, PendingAutomaticConversionIsAddedOnceAndReplacedByTheRealOne) {
    Account(120);
    Pot(45, 600);
    balance.AddTransactionData(Conversion("older", 4000));
    ASSERT_TRUE(balance.CanAddPendingAutoConversion());
    balance.AddPendingAutoConversion();
    balance.AddPendingAutoConversion();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"*", "older"}));
    EXPECT_TRUE(balance.ShowingPendingAutoConversion());
    EXPECT_EQ(balance.getTransactionDataFor(0)->currencyType, 2) << "the account's currency";

    // An automatic conversion from yesterday at the same clock time is not this pot's.
    balance.AddTransactionData(Conversion("yesterday", 86400 + 20, 2));
    EXPECT_TRUE(balance.HasPendingAutoConversion());

    balance.AddTransactionData(Conversion("auto", 20, 2));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"auto", "older", "yesterday"}));
    EXPECT_FALSE(balance.ShowingPendingAutoConversion());
    EXPECT_TRUE(balance.FoundLatestAutoConversion());
    EXPECT_FALSE(balance.PotIsCalculating());
    EXPECT_FALSE(balance.CanAddPendingAutoConversion());
}

TEST_F(BalanceDataManagerTest, TokenValueKeepsTheRatesAndAnExpiryThatReads) {
    Account(500);
    TokenValueData v;
    v.current_credit = 640;
    v.kavo_credit_value_usd = 0.0001;
    v.iota_token_value_usd = 0.0000002;
    v.usd_value = 0.064;
    v.iota_value = 320000.5;
    v.kavo_credit_value_expiry = UtcIn(42);
    balance.UpdateCurrentTokenValue(v);
    EXPECT_EQ(user.CurrentTokens(), 640);
    EXPECT_EQ(user.GetCurrentTokenFromLastPot(), 640);
    EXPECT_EQ(balance.KavoTokenUSDValue(), 0.0001);
    EXPECT_EQ(balance.IOTATokenUSDValue(), 0.0000002);
    EXPECT_EQ(balance.CurrentPossibleIOTAConvertValue(), 320000.5);
    EXPECT_EQ(balance.CurrentPossibleUSDConvertValue(), 0.064);
    EXPECT_NEAR(balance.GetConversionExpireTimeDiff(), 42.0F, 0.01F);

    // An expiry that did not read (the reader leaves it unset) keeps the previous one.
    v.kavo_credit_value_expiry = engine::DateTime();
    balance.UpdateCurrentTokenValue(v);
    clock.Advance(std::chrono::seconds(43));
    EXPECT_NEAR(balance.GetConversionExpireTimeDiff(), -1.0F, 0.01F);

    // While the pot is calculating the count is taken but not recorded as the last pot's.
    Pot(600, -5);
    v.current_credit = 0;
    balance.UpdateCurrentTokenValue(v);
    EXPECT_EQ(user.CurrentTokens(), 0);
    EXPECT_EQ(user.GetCurrentTokenFromLastPot(), 640);

    balance.ClearCurrentConversionData();
    EXPECT_EQ(balance.KavoTokenUSDValue(), 0.0);
    EXPECT_EQ(balance.CurrentPossibleIOTAConvertValue(), 0.0);
}

TEST_F(BalanceDataManagerTest, CurrenciesSkipAnUnreadableElementAndDefaultTheMinimum) {
    EXPECT_EQ(balance.GetMinWithdrawForCurrency("iota"), 106500) << "none received";
    balance.UpdateCurrencies(
        R"([{"currency_name":"iota","min_withdraw_amount":200000,"active":true},)"
        R"({"currency_name":null,"min_withdraw_amount":"x"},)"
        R"({"currency_name":"usd","min_withdraw_amount":10,"active":true}])");
    ASSERT_EQ(balance.Currencies().Currencies().size(), 2u);
    EXPECT_EQ(balance.GetMinWithdrawForCurrency("iota"), 200000);
    EXPECT_EQ(balance.GetMinWithdrawForCurrency("usd"), 10);
    EXPECT_EQ(balance.GetMinWithdrawForCurrency("btc"), 106500);
    balance.UpdateCurrencies("");  // an empty reply is not handed over
    EXPECT_EQ(balance.Currencies().Currencies().size(), 2u);
    balance.UpdateCurrencies("not json");
    EXPECT_TRUE(balance.Currencies().Currencies().empty());
}

// The IOTA value of a transaction is a 64-bit count: through a double, counts above 2^53 would
// show an amount the back end never sent.
TEST_F(BalanceDataManagerTest, TransactionAmountsArriveExactlyFromTheListReply) {
    auto& handler =
        engine.GetScene().CreateObject("REST").AddComponent<WebRequestDataResponseHandler>();
    handler.SetBalanceDataManager(&balance);
    handler.SetClock(&clock);
    handler.OnTransactionsListSuccess(
        R"({"count":1,"records":[{"payout_id":"","credit_conversion_id":"c9",)"
        R"("type":"credit_conversion","currency_type":2,"credits":9223372036854775807,)"
        R"("iota_value":9007199254740993,"iota_opening_balance":9223372036854775806,)"
        R"("cash_value":12.34565,"created":"2026-12-29T09:20:00.000Z","conversion_type":1}]})");
    ASSERT_EQ(balance.getNumTransactions(), 1);
    const TransactionData& t = *balance.getTransactionDataFor(0);
    EXPECT_EQ(t.creditsIOTAValue, 9007199254740993);
    EXPECT_EQ(t.credits, 9223372036854775807);
    EXPECT_EQ(t.iotaOpeningBalance, 9223372036854775806);
    EXPECT_EQ(t.creditsCashValue, 12.34565);
}

}  // namespace
}  // namespace kavo::testing
