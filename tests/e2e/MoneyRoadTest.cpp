// The road of money, end to end and without panels: Numbrawl and the KAVO platform composed as
// the desktop app composes them, against the devserver program, with the convert and withdraw
// models in the place of the balance panel's contents. What moved is read from the devserver's
// own database and access log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessNumbrawl.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/economy/ConvertNowModel.h"
#include "platform/economy/PotWatch.h"
#include "platform/economy/WithdrawModel.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/rest/RESTAPIConnector.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tools/kavo/KavoTool.h"

namespace e2e {
namespace {

constexpr const char* kEmail = "money-road@numbrawl.dev";
constexpr const char* kPassword = "money-road-1";
// Parentheses matter here: with braces the initializer-list constructor would win and give the two
// characters 'H' and 'N' instead of 72 times 'N'.
const std::string kNewAddress(72, 'N');

// Gives each test its own devserver, folders and signed-in member with 1000 tokens. A test builds
// a model from Wire(), presses it directly, pumps frames with RunUntil until an answer has come,
// then compares the client's view (User(), balance_) with the server's (MoneyOf, TransactionsOf,
// CountRequests).
class MoneyRoadTest : public ::testing::Test {
  protected:
    // Reads serverData_, so that member must stay declared before server_.
    MoneyRoadTest() : server_(serverData_.Path()) {}

    void SetUp() override {
        ASSERT_TRUE(server_.Start()) << "the devserver did not start";
        // The account has to exist before the sign-in below. The raw strings are cut around the
        // password: the first ends with its opening quote, the second begins with its closing one.
        Seed(R"("password":")" + std::string(kPassword) +
             R"(","verified":true,"currentCredit":1000,"defaultCurrency":"iota")");
        // Same server and same data folder as the game below: the command-line sign-in leaves its
        // session there, and the game starts as that member without a login panel.
        const HeadlessNumbrawl::Environment environment(server_, appData_.Path());
        std::ostringstream out, err;
        kavo::KavoTool::Context context{out, err, Numbrawl::testing::AssetFolder(),
                                        environment.Lookup()};
        ASSERT_EQ(kavo::KavoTool::WithAllCommands().Run(
                      {"auth", "signin", "--email", kEmail, "--password", kPassword}, context),
                  0)
            << err.str();
        game_ = std::make_unique<HeadlessNumbrawl>(server_, appData_.Path());
        // Both halves are needed: the start-up can also end for a guest, and only a user id above
        // 0 shows that the stored sign-in was taken up.
        ASSERT_TRUE(game_->RunUntil([&] {
            return game_->StartUpDone() && game_->User().UserID() > 0;
        })) << "the member's start-up did not finish";
        // Borrowed from the game's scene, so it is usable only while game_ lives.
        balance_ = &kavo::BalanceDataManager::Instance(game_->Facade().scene());
    }

    void TearDown() override {
        // The log is printed after a failure, or whenever the variable is set, even to an empty
        // value.
        if (!HasFailure() && std::getenv("NUMBRAWL_E2E_SHOW_LOG") == nullptr)
            return;
        for (const std::string& line : server_.AccessLog())
            std::cout << line << "\n";
    }

    // `fields` is the inside of a JSON object without its braces and is spliced in unescaped.
    // Posting the same e-mail again changes the existing member, as the last test does with its
    // balances.
    void Seed(const std::string& fields) {
        ASSERT_EQ(server_.PostJson("/dev/users",
                                   R"({"email":")" + std::string(kEmail) + "\"," + fields + "}"),
                  200);
    }
    kavo::RESTAPIConnector& Rest() { return *game_->Facade().GetRestAPI(); }
    // Asks for the account as the panels do, and waits for it.
    void RefreshAccount() {
        // Success and failure both end the wait, so this shows only that an answer came; the
        // callers check the data.
        bool done = false;
        Rest().GetUserData([&](std::string_view) { done = true; },
                           [&](std::string_view) { done = true; });
        ASSERT_TRUE(game_->RunUntil([&] { return done; }));
    }
    void RefreshList() {
        bool done = false;
        Rest().GetMostRecentListOfTransactions([&](std::string_view) { done = true; },
                                               [&](std::string_view) { done = true; });
        ASSERT_TRUE(game_->RunUntil([&] { return done; }));
    }
    // Fills the fields that both models' Links share, by name. What only one model has, such as
    // the withdrawal's confirmAddress, is left for the test to set.
    template <class Links>
    Links Wire() {
        Links links;
        links.restAPI = &Rest();
        links.userData = &game_->User();
        links.balance = balance_;
        links.productName = game_->Facade().GetAppProductName();
        // No pop-up is drawn: its type is recorded and its button's action kept, so a test presses
        // the button by calling button_().
        links.showPopUp = [this](const kavo::MoneyPopUp& p, std::function<void()> onButton) {
            popUps_.push_back(p.type);
            button_ = std::move(onButton);
        };
        return links;
    }
    // Adds up the four listed statuses, so refused payouts count as well as paid ones; a request
    // answered with another status is not in the sum.
    int PayoutRequests() const {
        int all = 0;
        for (int status : {200, 400, 403, 500})
            all += server_.CountRequests("POST", "/v1/payout", status);
        return all;
    }
    int ConvertRequests(int status) const {
        return server_.CountRequests("POST", "/v1/credit/convert", status);
    }
    // The model asked for a rate; waits for it to arrive.
    void AwaitRate(kavo::ConvertNowModel& model) {
        // The asking also ends when a request fails, so the remaining time is checked too: above
        // zero means a rate that can still be used.
        ASSERT_TRUE(game_->RunUntil([&] { return !model.AskingForValues(); }));
        ASSERT_GT(balance_->GetConversionExpireTimeDiff(), 0.0F);
    }

    // Order matters: members are destroyed from the last to the first, so the game goes before the
    // server it talks to, and both before their folders.
    testsupport::TempFolder serverData_{"money-road-server"};
    testsupport::TempFolder appData_{"money-road-app"};
    DevServerProcess server_;
    std::unique_ptr<HeadlessNumbrawl> game_;
    kavo::BalanceDataManager* balance_ = nullptr;
    std::vector<kavo::POPUP_TYPE> popUps_;
    std::function<void()> button_;
};

TEST_F(MoneyRoadTest, ConvertTwiceInOneFrameAtTheOfferedRateThenWithdrawToANewAddress) {
    kavo::UserAccountData& user = game_->User();
    EXPECT_EQ(user.CurrentTokens(), server_.MoneyOf(kEmail).tokens);
    EXPECT_EQ(user.CurrentTokens(), 1000);

    kavo::ConvertNowModel convert(Wire<kavo::ConvertNowModel::Links>());
    convert.Show(kavo::CurrencyType::IOTA);
    AwaitRate(convert);
    // Kept before the press, to be compared with the rate on the receipt.
    const double offeredKavo = balance_->KavoTokenUSDValue();
    // Two taps in the same frame: one conversion.
    EXPECT_EQ(convert.Press(), kavo::ConvertNowModel::PressResult::Sent);
    // No frame runs between the two presses, so the model must refuse the second by its own state,
    // without any answer from the server.
    EXPECT_EQ(convert.Press(), kavo::ConvertNowModel::PressResult::Ignored);
    ASSERT_TRUE(game_->RunUntil([&] { return convert.ConvertSuccess(); }));
    RefreshList();
    // Asked for after the refresh, when the list already holds the new conversion. The pointer is
    // borrowed, so everything is read from it before the list is refreshed again.
    const kavo::TransactionData* receipt = convert.ProgressBarComplete();
    ASSERT_NE(receipt, nullptr);

    const auto records = server_.TransactionsOf(kEmail);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(ConvertRequests(200), 1);
    const DevServerProcess::Money money = server_.MoneyOf(kEmail);
    EXPECT_EQ(money.tokens, 0);
    EXPECT_EQ(money.iota, records[0].iotaValue);
    EXPECT_EQ(user.CurrentTokens(), 0);
    EXPECT_EQ(user.IOTABalance(), money.iota);
    EXPECT_EQ(receipt->creditConversionID, records[0].publicId);
    EXPECT_EQ(receipt->credits, 1000);
    EXPECT_EQ(receipt->creditsIOTAValue, records[0].iotaValue);
    EXPECT_EQ(receipt->creditConversionRate, offeredKavo) << "converted at the offered rate";

    // To a new address: confirmed first, stored, then exactly one payout, pending then done.
    std::function<void()> confirm;
    auto links = Wire<kavo::WithdrawModel::Links>();
    // Keeps the callback instead of calling it, so the test can look at the moment between asking
    // and confirming.
    links.confirmAddress = [&](const std::string&, const std::string& term,
                               std::function<void()> onConfirm) {
        EXPECT_EQ(term, "confirm_iota_address");
        confirm = std::move(onConfirm);
    };
    kavo::WithdrawModel withdraw(links);
    withdraw.ShowIOTA();
    // The amount is typed with a thousands separator; the receipt below must show it as 106500.
    EXPECT_EQ(withdraw.PressWithdrawIOTA("106,500", kNewAddress),
              kavo::WithdrawModel::PressResult::Confirming);
    EXPECT_EQ(PayoutRequests(), 0) << "nothing leaves before the confirmation";
    ASSERT_TRUE(confirm);
    confirm();
    confirm();  // a second tap on confirm while the first is under way
    ASSERT_TRUE(game_->RunUntil([&] { return withdraw.PayoutSucceeded(); }));
    const std::optional<kavo::TransactionData> payoutReceipt = withdraw.ProgressBarComplete();
    ASSERT_TRUE(payoutReceipt.has_value());
    EXPECT_EQ(payoutReceipt->iotaAmnt, 106500);
    EXPECT_EQ(payoutReceipt->iotaAddress, kNewAddress);
    EXPECT_EQ(PayoutRequests(), 1);
    EXPECT_EQ(server_.MoneyOf(kEmail).iotaAddress, kNewAddress);
    // money was read before the withdrawal, so it still holds the full converted amount.
    EXPECT_EQ(user.IOTABalance(), money.iota - 106500);

    RefreshList();
    ASSERT_GE(balance_->getNumTransactions(), 2);
    EXPECT_EQ(balance_->getTransactionDataFor(0)->transactionType, "payout");
    // Read before the polling below, which refreshes the list until the message id is filled in.
    const bool sawPending = balance_->getTransactionDataFor(0)->iotaMessageID.empty();
    // Each round looks at row 0 first and refreshes only if the id is still empty; the next round
    // judges the new list. The row is fetched anew each time, as a refresh may replace it.
    ASSERT_TRUE(game_->RunUntil(
        [&] {
            if (!balance_->getTransactionDataFor(0)->iotaMessageID.empty())
                return true;
            RefreshList();
            return false;
        },
        20.0));
    EXPECT_TRUE(sawPending) << "the payout is listed while the ledger has not confirmed it";
    // One conversion and one payout; a finished payout added beside its pending row would make
    // three.
    EXPECT_EQ(balance_->getNumTransactions(), 2) << "the finished payout replaced the pending one";
    EXPECT_NE(balance_->getTransactionDataFor(0)->payoutStatus, -1);
    EXPECT_EQ(server_.TransactionsOf(kEmail).size(), 2u);
    EXPECT_EQ(PayoutRequests(), 1);
}

TEST_F(MoneyRoadTest, ARateThatChangedIsNeverUsedAndAFreshOneIsFetched) {
    kavo::ConvertNowModel convert(Wire<kavo::ConvertNowModel::Links>());
    convert.Show(kavo::CurrencyType::CASH);
    AwaitRate(convert);
    const double quoted = balance_->KavoTokenUSDValue();
    // The back end's rates move on while the quote is on screen.
    ASSERT_EQ(server_.PostJson("/dev/rates", R"({"kavoUsd":0.0003,"iotaUsd":0.0000004})"), 200);
    // Still Sent: the client cannot know yet that the rates moved. The refusal comes with the
    // server's answer, as a pop-up.
    EXPECT_EQ(convert.Press(), kavo::ConvertNowModel::PressResult::Sent);
    ASSERT_TRUE(game_->RunUntil([&] { return !popUps_.empty(); }));
    EXPECT_EQ(popUps_.back(), kavo::POPUP_TYPE::CONVERT_RATE_CHANGE);
    EXPECT_TRUE(server_.TransactionsOf(kEmail).empty()) << "nothing converted at the old rate";
    EXPECT_EQ(server_.MoneyOf(kEmail).tokens, 1000);

    // Nothing was pressed since the refusal, so this new rate is one the model asked for by
    // itself.
    AwaitRate(convert);
    EXPECT_NE(balance_->KavoTokenUSDValue(), quoted) << "a fresh rate was fetched";
    ASSERT_TRUE(button_);
    // Presses the pop-up's button before trying again.
    button_();
    EXPECT_EQ(convert.Press(), kavo::ConvertNowModel::PressResult::Sent);
    ASSERT_TRUE(game_->RunUntil([&] { return convert.ConvertSuccess(); }));
    const auto records = server_.TransactionsOf(kEmail);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].credits, 1000);
    EXPECT_GT(records[0].cashValueMicros, 0);
    EXPECT_EQ(server_.MoneyOf(kEmail).cashMicros, records[0].cashValueMicros);
    // The server counts cash in millionths, the client in whole units: 25'000'000 there is 25.0
    // here.
    EXPECT_EQ(game_->User().CashBalance(), static_cast<double>(records[0].cashValueMicros) / 1e6);
}

TEST_F(MoneyRoadTest, ThePotEndsThePendingRowShowsThenTheRealConversion) {
    ASSERT_EQ(game_->User().GetCurrentTokenFromLastPot(), 1000);
    std::vector<std::string> potTexts;
    kavo::PotWatch::Links links;
    links.balance = balance_;
    links.userData = &game_->User();
    links.restAPI = &Rest();
    links.productName = game_->Facade().GetAppProductName();
    // Keeps term and value as one string, such as "automatically_converting_tokens=1000"; the
    // middle argument is not recorded.
    links.setPotText = [&](const std::string& term, const std::string&, const std::string& v) {
        potTexts.push_back(term + "=" + v);
    };
    kavo::PotWatch watch(links);

    ASSERT_EQ(server_.PostJson("/dev/pot/end", "{}"), 200);
    // The next pot's times arrive, as the platform asks for them.
    bool product = false;
    Rest().GetProductInfo(game_->Facade().GetAppProductName(),
                          [&](std::string_view) { product = true; });
    ASSERT_TRUE(game_->RunUntil([&] { return product; }));
    // Called once the new times are in, so the countdown is set from them and not from the pot
    // that ended.
    watch.RefreshCountdown();
    // The watch is not part of the scene, so the condition itself hands it a frame's time on every
    // check.
    ASSERT_TRUE(game_->RunUntil([&] {
        watch.Update(HeadlessNumbrawl::kFrame);
        return balance_->HasPendingAutoConversion();
    }));
    EXPECT_EQ(potTexts.back(), "automatically_converting_tokens=1000");
    EXPECT_TRUE(balance_->PotIsCalculating());

    RefreshList();
    const auto records = server_.TransactionsOf(kEmail);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].conversionType, 2);
    // The refreshed list takes the pending row's place: the flag is down and exactly one row is
    // left, not two.
    EXPECT_FALSE(balance_->HasPendingAutoConversion());
    ASSERT_EQ(balance_->getNumTransactions(), 1);
    const kavo::TransactionData& real = *balance_->getTransactionDataFor(0);
    EXPECT_EQ(real.creditConversionID, records[0].publicId);
    EXPECT_EQ(real.conversionType, 2);
    EXPECT_EQ(real.credits, 1000);
    EXPECT_EQ(real.creditsIOTAValue, records[0].iotaValue);
    EXPECT_FALSE(balance_->PotIsCalculating());
    // The text changes only when the watch is updated, so one more frame is given before looking.
    // The value is a running time, hence the check of the prefix alone.
    watch.Update(HeadlessNumbrawl::kFrame);
    EXPECT_EQ(potTexts.back().rfind("balance_pot_remaining_time=", 0), 0u);
}

TEST_F(MoneyRoadTest, AnInvalidCashAddressAndABelowMinimumAmountSendNothing) {
    // The member gets ample balances and kNewAddress as the stored address, so neither a lack of
    // funds nor a new address can be what stops the withdrawals.
    Seed(R"("cashBalance":25,"iotaBalance":500000,"iotaAddress":")" + kNewAddress + "\"");
    RefreshAccount();
    kavo::WithdrawModel withdraw(Wire<kavo::WithdrawModel::Links>());
    withdraw.ShowIOTA();
    // The access log shows that the server has answered; the short run after it lets the client
    // take the answer in before the amount is judged.
    ASSERT_TRUE(game_->RunUntil(
        [&] { return server_.CountRequests("GET", "/v1/info/currencies", 200) > 0; }));
    game_->RunFor(0.1);
    EXPECT_EQ(withdraw.PressWithdrawCash("player@@numbrawl"),
              kavo::WithdrawModel::PressResult::PopUp);
    // One below the 106,500 that the first test withdraws, so this pins the exact edge of the
    // minimum.
    EXPECT_EQ(withdraw.PressWithdrawIOTA("106,499", kNewAddress),
              kavo::WithdrawModel::PressResult::PopUp);
    EXPECT_EQ(popUps_,
              (std::vector<kavo::POPUP_TYPE>{kavo::POPUP_TYPE::CASH_WITHDRAWAL_INVALID_EMAIL,
                                             kavo::POPUP_TYPE::IOTA_WITHDRAWAL_LESS_MINIMUM}));
    // Leaves time for a request sent by mistake to reach the log; counting at once could miss it.
    game_->RunFor(0.5);
    EXPECT_EQ(PayoutRequests(), 0);
    EXPECT_EQ(server_.MoneyOf(kEmail).cashMicros, 25'000'000);
    EXPECT_EQ(server_.MoneyOf(kEmail).iota, 500000);
}

}  // namespace
}  // namespace e2e
