/*
 * Checks what the payout, convert and pot countdown models decide from an account, a rate and a
 * reply body, with no back end answering. The fixture wires each model to one shared account and
 * balance state on a stopped clock, and to callbacks that record pop-ups and address confirmations
 * instead of showing them. A test sets the account and, where needed, the rate or pot, presses a
 * button or hands the model a reply, and then reads those records. Because the clock moves only
 * when a test advances it, expiry times and countdowns come out the same on every run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Culture.h"
#include "platform/economy/ConvertNowModel.h"
#include "platform/economy/PotWatch.h"
#include "platform/economy/WithdrawModel.h"
#include "tests/platform/economy/MoneyFixture.h"

namespace kavo::testing {
namespace {

// The models' decisions that need no back end: what each press refuses, and how each reply
// is classified. Requests that move money are tested against the devserver.
class MoneyModelsTest : public ::testing::Test, protected MoneyFixture {
  protected:
    // The echo setting is static on Log, so it outlasts the test; the destructor turns it on again
    // for tests that run later in the same process.
    MoneyModelsTest() { engine::Log::SetConsoleEcho(false); }
    ~MoneyModelsTest() override { engine::Log::SetConsoleEcho(true); }

    // The links types of the two models are separate but name these fields alike, so one template
    // fills both. The links hold pointers into the fixture and a callback that captures it, so a
    // model must not outlive the test that made it.
    template <class Links>
    Links Wire() {
        Links links;
        links.userData = &user;
        links.balance = &balance;
        links.productName = "numbrawl-1";
        // Each pop-up replaces lastButton, so calling it presses the button of the newest pop-up
        // only. It is empty when that pop-up came without an action, which is why it is checked
        // before its first use.
        links.showPopUp = [this](const MoneyPopUp& p, std::function<void()> onButton) {
            popUps.push_back(p);
            lastButton = std::move(onButton);
        };
        return links;
    }
    WithdrawModel::Links WithdrawLinks() {
        auto links = Wire<WithdrawModel::Links>();
        links.culture = &culture;
        links.clock = &clock;
        // The callback that would confirm the address is dropped, so a withdrawal waiting for
        // confirmation goes no further here. The term and the lines are joined by a bar, and tests
        // split or compare the record on that.
        links.confirmAddress = [this](const std::string& lines, const std::string& term,
                                      std::function<void()>) {
            confirmations.push_back(term + "|" + lines);
        };
        return links;
    }
    // NONE stands for no pop-up at all, so table rows that expect silence can be compared in the
    // same way as the others.
    POPUP_TYPE Last() const { return popUps.empty() ? POPUP_TYPE::NONE : popUps.back().type; }
    // Puts a rate straight into the balance state, expiring the given number of seconds from the
    // stopped clock; a negative number makes it already expired. The token count is read from the
    // account, so Account has to be called first or the rate carries an old count.
    void Rate(double expiresIn, double iotaValue = 5.0) {
        TokenValueData v;
        v.current_credit = user.CurrentTokens();
        v.kavo_credit_value_usd = 0.0001;
        v.iota_token_value_usd = 0.0000002;
        v.iota_value = iotaValue;
        v.usd_value = 0.5;
        v.kavo_credit_value_expiry = UtcIn(expiresIn);
        balance.UpdateCurrentTokenValue(v);
    }

    engine::Culture culture{"en"};
    std::vector<MoneyPopUp> popUps;
    std::vector<std::string> confirmations;
    std::function<void()> lastButton;
};

// Sixty characters is a length the withdrawal accepts; the table below shows 59 being refused.
const std::string kAddress60(60, 'Q');

// Each refused row breaks one rule and keeps the other input valid, so its pop-up can come from
// that rule alone. The account holds 300000 and a known address. Amounts may carry group
// separators: "300,001" is read as one more than the balance, and "50,000" as less than the
// minimum of 106500.
TEST_F(MoneyModelsTest, IOTAWithdrawChecksComeBeforeAnyRequest) {
    Account(0, 0.0, 300000, kAddress60);
    struct Case {
        const char* name;
        std::string amount;
        std::string address;
        WithdrawModel::PressResult result;
        POPUP_TYPE popUp;
        // Empty means the substitutions are not looked at. Above the balance, the pop-up repeats
        // the amount asked for; below the minimum, it names the minimum.
        std::string substitution;
    } cases[] = {
        {"no amount", "", kAddress60, WithdrawModel::PressResult::PopUp,
         POPUP_TYPE::WITHDRAWAL_AMOUNT_MISSING, ""},
        {"no address", "120000", "  ", WithdrawModel::PressResult::PopUp,
         POPUP_TYPE::WITHDRAWAL_INFO_MISSING, ""},
        {"59 characters", "120000", std::string(59, 'Q'), WithdrawModel::PressResult::PopUp,
         POPUP_TYPE::IOTA_WITHDRAWAL_INCORRECT_ADDRESS, ""},
        {"not a whole number", "12abc", kAddress60, WithdrawModel::PressResult::PopUp,
         POPUP_TYPE::WITHDRAWAL_AMOUNT_MISSING, ""},
        {"above the balance", "300,001", kAddress60, WithdrawModel::PressResult::PopUp,
         POPUP_TYPE::IOTA_WITHDRAWAL_NOT_AVAILABLE, "300,001"},
        {"below the minimum", "50,000", kAddress60, WithdrawModel::PressResult::PopUp,
         POPUP_TYPE::IOTA_WITHDRAWAL_LESS_MINIMUM, "106,500"},
        {"the minimum, known address", "106500", kAddress60, WithdrawModel::PressResult::Sent,
         POPUP_TYPE::NONE, ""},
        {"the whole balance, new address", "300000", std::string(61, 'R'),
         WithdrawModel::PressResult::Confirming, POPUP_TYPE::NONE, ""},
    };
    // A new model for each row keeps a sent or waiting withdrawal from affecting the next one. The
    // confirmations are not cleared, so the count after the loop proves that only the row with the
    // new address asked for one.
    for (const Case& c : cases) {
        popUps.clear();
        WithdrawModel model(WithdrawLinks());
        EXPECT_EQ(model.PressWithdrawIOTA(c.amount, c.address), c.result) << c.name;
        EXPECT_EQ(Last(), c.popUp) << c.name;
        if (!c.substitution.empty()) {
            ASSERT_EQ(popUps.back().substitutions.size(), 1u) << c.name;
            EXPECT_EQ(popUps.back().substitutions[0], c.substitution) << c.name;
        }
    }
    ASSERT_EQ(confirmations.size(), 1u);
    // The account already has another address, so the warning is about a change; an account
    // without one gets a different term, as the next test shows.
    EXPECT_EQ(confirmations[0].substr(0, confirmations[0].find('|')), "iota_changed_warning");
}

TEST_F(MoneyModelsTest, NewAddressIsConfirmedInFourLinesThatKeepEveryCharacter) {
    std::string address;
    // The characters run through 36 different ones, so neighbours differ and a lost, doubled or
    // swapped character would show when the lines are joined again.
    for (int i = 0; i < 90; ++i)
        address.push_back("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[i % 36]);
    const std::string lines = WithdrawModel::AddressInFourLines(address);
    std::vector<size_t> lengths;
    std::string joined;
    size_t from = 0;
    // Cuts the text at each line break and keeps the lengths. The last line has no break after it,
    // so it is added after the loop: 23 + 22 + 23 + 22 gives the 90 characters back.
    for (size_t at; (at = lines.find('\n', from)) != std::string::npos; from = at + 1) {
        lengths.push_back(at - from);
        joined += lines.substr(from, at - from);
    }
    lengths.push_back(lines.size() - from);
    joined += lines.substr(from);
    EXPECT_EQ(lengths, (std::vector<size_t>{23, 22, 23, 22}));
    EXPECT_EQ(joined, address);

    Account(0, 0.0, 300000);  // no address yet
    WithdrawModel model(WithdrawLinks());
    EXPECT_EQ(model.PressWithdrawIOTA("200000", address), WithdrawModel::PressResult::Confirming);
    EXPECT_EQ(confirmations.back(), "confirm_iota_address|" + lines);
}

// A balance of exactly 10.0 is enough and 9.99 is not, even with a good address. An address of
// blanks counts as missing rather than invalid, and blanks around a good one do not stop the
// request.
TEST_F(MoneyModelsTest, CashPayoutIsAlwaysTenDollarsToAValidAddress) {
    struct Case {
        double balance;
        const char* email;
        WithdrawModel::PressResult result;
        POPUP_TYPE popUp;
    } cases[] = {
        {9.99, "a@b.co", WithdrawModel::PressResult::PopUp, POPUP_TYPE::CASH_WTHDRAWAL_NOT_ENOUGH},
        {10.0, " ", WithdrawModel::PressResult::PopUp, POPUP_TYPE::CASH_WITHDRAWAL_EMAIL_MISSING},
        {10.0, "not-an-address", WithdrawModel::PressResult::PopUp,
         POPUP_TYPE::CASH_WITHDRAWAL_INVALID_EMAIL},
        {10.0, " player@numbrawl.dev ", WithdrawModel::PressResult::Sent, POPUP_TYPE::NONE},
    };
    for (const Case& c : cases) {
        popUps.clear();
        Account(0, c.balance);
        WithdrawModel model(WithdrawLinks());
        EXPECT_EQ(model.PressWithdrawCash(c.email), c.result) << c.email;
        EXPECT_EQ(Last(), c.popUp) << c.email;
    }
}

// A refusal can speak at two moments: when the reply arrives, or when the progress bar ends. An
// unverified account stays silent until the bar ends, and its code is recognised in capitals too;
// the other failures show their pop-up at once and nothing later.
TEST_F(MoneyModelsTest, PayoutRepliesAreClassified) {
    // The translations sit inside a JSON string, and their single quotes let them do so without
    // escaping. With the language set to "fr" the French text must be picked.
    const std::string multilingual =
        "{'en': 'Below the minimum.', 'fr': 'Sous le minimum.', 'de': 'a', 'it': 'a', 'ja': 'a', "
        "'ko': 'a', 'pt': 'a', 'ru': 'a', 'es': 'a', 'th': 'a', 'zhcn': 'a', 'zhtw': 'a'}";
    struct Case {
        const char* name;
        std::string body;
        POPUP_TYPE now;
        // Empty means the pop-up carries no translated text, as for a plain message or a body that
        // is not JSON.
        std::string text;
        POPUP_TYPE atBarEnd;
    } cases[] = {
        {"unverified, in capitals",
         R"({"error":{"code":"AUTH/UNVERIFIED-ACCOUNT","message":"Verify first."}})",
         POPUP_TYPE::NONE, "", POPUP_TYPE::UNVERIFIED_WITHDRAW},
        {"translated refusal",
         R"({"error":{"code":"below_minimum","message":")" + multilingual + R"("}})",
         POPUP_TYPE::WITHDRAW_FAILED, "Sous le minimum.", POPUP_TYPE::NONE},
        {"untranslatable refusal", R"({"error":{"code":"x","message":"plain"}})",
         POPUP_TYPE::WITHDRAW_FAILED, "", POPUP_TYPE::NONE},
        {"server error", "Internal Server Error", POPUP_TYPE::WITHDRAW_FAILED, "",
         POPUP_TYPE::NONE},
    };
    for (const Case& c : cases) {
        popUps.clear();
        auto links = WithdrawLinks();
        links.languageCode = [] { return std::string("fr"); };
        WithdrawModel model(links);
        model.OnPayoutRequestFailed(c.body);
        EXPECT_EQ(Last(), c.now) << c.name;
        if (!popUps.empty()) {
            EXPECT_EQ(popUps.back().translatedMessage, c.text) << c.name;
        }
        // Cleared so that the second check sees only what the end of the bar brings up, not the
        // pop-up of the reply.
        popUps.clear();
        EXPECT_FALSE(model.ProgressBarComplete().has_value()) << c.name;
        EXPECT_EQ(Last(), c.atBarEnd) << c.name;
    }

    WithdrawModel model(WithdrawLinks());
    model.OnPayoutRequestSuccess("");
    EXPECT_FALSE(model.ProgressBarComplete().has_value()) << "an empty success shows no receipt";

    // A minimum of -1 from the currency list must not become the limit; the model still answers
    // 106500 after the update.
    balance.UpdateCurrencies(
        R"([{"currency_name":"iota","min_withdraw_amount":-1,"active":true}])");
    model.UpdateMinWithdraw();
    EXPECT_EQ(model.MinAmount(), 106500);
}

// Without tokens, showing the content leaves the button disabled and asks for no rate. With 5000
// tokens the button is enabled and a rate is asked for, but a press at an expired rate converts
// nothing.
TEST_F(MoneyModelsTest, ConvertSendsNothingWithoutTokensOrAtAnExpiredRate) {
    ConvertNowModel none(Wire<ConvertNowModel::Links>());
    Account(0);
    none.Show(CurrencyType::IOTA);
    EXPECT_EQ(none.Button(), ConvertNowModel::ButtonState::Disabled);
    EXPECT_FALSE(none.AskingForValues());
    EXPECT_EQ(none.Press(), ConvertNowModel::PressResult::NoTokens);

    Account(5000);
    ConvertNowModel model(Wire<ConvertNowModel::Links>());
    model.Show(CurrencyType::IOTA);
    EXPECT_EQ(model.Button(), ConvertNowModel::ButtonState::Enabled);
    EXPECT_TRUE(model.AskingForValues());
    // Answers the request that Show started, so the asking seen after the pop-up's button is
    // pressed is a new one.
    model.OnGetTokenValueFailed("");
    // One millisecond past its expiry is already too late.
    Rate(-0.001);
    EXPECT_EQ(model.Press(), ConvertNowModel::PressResult::PopUp);
    EXPECT_EQ(Last(), POPUP_TYPE::CONVERSION_RATE_EXPIRED);
    EXPECT_FALSE(model.ConvertingTokens());
    ASSERT_TRUE(lastButton);
    lastButton();
    EXPECT_TRUE(model.AskingForValues()) << "its button asks for a fresh rate";

    // This rate is valid for another 30 seconds, so the refusal comes from the value: 0.6 is less
    // than one whole IOTA unit.
    Rate(30.0, 0.6);
    EXPECT_EQ(model.Press(), ConvertNowModel::PressResult::PopUp);
    EXPECT_EQ(Last(), POPUP_TYPE::BELOW_MIN_IOTA_ALLOWED);
}

// The rate stays expired through every reply, so the model has to give up by itself. At 45 seconds
// past expiry the first reply brings one retry and the second ends the asking; at 10 seconds there
// are four retries and the fifth reply ends it.
TEST_F(MoneyModelsTest, RateRepliesAlreadyExpiredAreRetriedALimitedNumberOfTimes) {
    struct Case {
        double expiredFor;
        int retries;
    } cases[] = {{45.0, 1}, {10.0, 4}};
    for (const Case& c : cases) {
        Account(5000);
        ConvertNowModel model(Wire<ConvertNowModel::Links>());
        model.Show(CurrencyType::CASH);
        int retries = 0;
        Rate(-c.expiredFor);
        // Ten replies are more than either row needs, so a model that never stopped asking would
        // fail the count instead of hanging the test.
        for (int reply = 0; reply < 10; ++reply) {
            model.OnGetTokenValueSuccess("{}");
            if (!model.AskingForValues())
                break;
            ++retries;
        }
        EXPECT_EQ(retries, c.retries) << c.expiredFor;
        EXPECT_EQ(model.Button(), ConvertNowModel::ButtonState::Disabled);
        model.Update(1.0F);
        EXPECT_FALSE(model.AskingForValues()) << "the content stops asking by itself";
    }

    // A good rate fills the bar toward its expiry, and only for 180 s after showing.
    ConvertNowModel model(Wire<ConvertNowModel::Links>());
    model.Show(CurrencyType::CASH);
    Rate(40.0);
    model.OnGetTokenValueSuccess("{}");
    // The clock stands still, so the bar moves by the seconds given to Update: 10 of the 40
    // seconds give 0.25.
    model.Update(10.0F);
    EXPECT_NEAR(model.RateFill(), 0.25F, 0.001F);
    // Brings the time since showing to 185 seconds, past the 180, so five more seconds must leave
    // the fill exactly as it was.
    model.Update(175.0F);
    const float frozen = model.RateFill();
    model.Update(5.0F);
    EXPECT_EQ(model.RateFill(), frozen);
}

TEST_F(MoneyModelsTest, ConvertRefusalsAreClassifiedAndStaleRatesDropped) {
    Account(5000);
    ConvertNowModel model(Wire<ConvertNowModel::Links>());
    model.Show(CurrencyType::IOTA);
    model.OnGetTokenValueFailed("");
    // Gives the balance a usable rate first, so that the zero found after the refusal shows that
    // the rate was dropped.
    Rate(30.0);
    balance.NeedNewConversionRates(true);
    model.OnConvertTokenFailed(R"({"error":{"code":"expired_kavo_credit_or_iota_token"}})");
    EXPECT_EQ(Last(), POPUP_TYPE::CONVERT_RATE_CHANGE);
    EXPECT_EQ(balance.KavoTokenUSDValue(), 0.0) << "the stale rate cannot be sent again";
    EXPECT_TRUE(model.AskingForValues()) << "a fresh rate is on its way";
    // By the time the pop-up's button has run, the request for new rates set above must be cleared
    // and converting possible again.
    lastButton();
    EXPECT_FALSE(balance.NeedNewConversionRates());
    EXPECT_EQ(model.Button(), ConvertNowModel::ButtonState::Enabled);

    // Other refusals share one pop-up. A message with translations gives its text, while a body
    // that is not JSON leaves the text empty.
    model.OnConvertTokenFailed(R"({"error":{"code":"x","message":"{'en': 'Closed.'}"}})");
    EXPECT_EQ(Last(), POPUP_TYPE::CONVERT_TOKEN_FAIL);
    EXPECT_EQ(popUps.back().translatedMessage, "Closed.");
    model.OnConvertTokenFailed("Bad Gateway");
    EXPECT_EQ(Last(), POPUP_TYPE::CONVERT_TOKEN_FAIL);
    EXPECT_TRUE(popUps.back().translatedMessage.empty());

    model.OnConvertTokenSuccess("");
    EXPECT_EQ(model.ProgressBarComplete(), nullptr) << "an empty success opens no receipt";
}

// The 120 tokens set here are the amount that the notice names once the pot, ending in one second,
// is over.
TEST_F(MoneyModelsTest, PotWatchShowsTheConversionNoticeAndThePendingRowOnce) {
    Account(120);
    Pot(3600, 1);
    std::vector<std::string> texts;
    int listRefreshes = 0;
    PotWatch::Links links;
    links.balance = &balance;
    links.userData = &user;
    links.setPotText = [&](const std::string& term, const std::string& placeholder,
                           const std::string& value) {
        texts.push_back(term + " " + placeholder + "=" + value);
    };
    links.updateTransactions = [&] { ++listRefreshes; };
    PotWatch watch(links);
    watch.RefreshCountdown();
    watch.Update(0.5);
    // Only the start is compared, since the remaining time follows it.
    EXPECT_EQ(texts.back().rfind("balance_pot_remaining_time <time>=", 0), 0u);

    clock.Advance(std::chrono::seconds(2));  // the pot has ended; no new pot yet
    // Several updates after the end must still add one pending row and refresh the list once, not
    // once per update.
    for (int i = 0; i < 4; ++i)
        watch.Update(0.5);
    EXPECT_EQ(texts.back(), "automatically_converting_tokens <X>=120");
    EXPECT_TRUE(balance.HasPendingAutoConversion());
    EXPECT_EQ(balance.getNumTransactions(), 1);
    EXPECT_EQ(listRefreshes, 1);

    // The device clock disagrees with the pot: one day's countdown, no placeholder.
    potTimeError = true;
    // The time error also takes back the pending row that the ended pot had added.
    watch.Update(0.5);
    EXPECT_EQ(watch.Countdown(), PotWatch::kTimeErrorCountdown);
    EXPECT_EQ(texts.back().rfind("balance_pot_remaining_time", 0), 0u);
    EXPECT_FALSE(balance.HasPendingAutoConversion());
}

}  // namespace
}  // namespace kavo::testing
