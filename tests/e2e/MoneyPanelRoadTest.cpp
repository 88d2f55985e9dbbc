// The road of money through the balance panel itself: the game and the platform composed as
// the desktop app composes them, against the devserver program, every step a tap on the
// panel's buttons. What moved is read from the devserver's database and access log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "HeadlessNumbrawl.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUpConfirmAddress.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/balance/ButtonRefresh.h"
#include "platform/ui/balance/ContentConvertNow.h"
#include "platform/ui/balance/ContentWithdrawIOTA.h"
#include "platform/ui/balance/ContentWithdrawUSD.h"
#include "platform/ui/balance/LayerConfirmWithdraw.h"
#include "platform/ui/balance/LayerConfirmedConvertNow.h"
#include "platform/ui/balance/LayerConfirmedWithdrawIOTA.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/balance/TransactionItem.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tools/kavo/KavoTool.h"

namespace e2e {
namespace {

constexpr const char* kEmail = "money-panel@numbrawl.dev";
constexpr const char* kPassword = "money-panel-1";

// Gives each test a server of its own with one verified member, signed in, and the app past its
// start-up. The helpers work on game_ and panel_, which StartApp replaces together, so nothing
// taken from the old panel or scene may be used after a restart.
class MoneyPanelRoadTest : public ::testing::Test {
  protected:
    MoneyPanelRoadTest() : server_(serverData_.Path()) {}

    void SetUp() override {
        ASSERT_TRUE(server_.Start()) << "the devserver did not start";
        // The balances are spliced into the JSON as numbers: the defaults give 50000 and 0.000000.
        // The member must exist before the tool can sign in.
        ASSERT_EQ(server_.PostJson(
                      "/dev/users",
                      R"({"email":")" + std::string(kEmail) + R"(","password":")" + kPassword +
                          R"(","verified":true,"currentCredit":1000,)"
                          R"("iotaBalance":)" +
                          std::to_string(iotaBalance_) + R"(,"cashBalance":)" +
                          std::to_string(cashBalance_) + R"(,"defaultCurrency":"iota"})"),
                  200);
        const HeadlessNumbrawl::Environment environment(server_, appData_.Path());
        std::ostringstream out, err;
        kavo::KavoTool::Context context{out, err, Numbrawl::testing::AssetFolder(),
                                        environment.Lookup()};
        // The tool leaves the session in the app's data folder, so it has to finish before
        // StartApp opens that folder.
        ASSERT_EQ(kavo::KavoTool::WithAllCommands().Run(
                      {"auth", "signin", "--email", kEmail, "--password", kPassword}, context),
                  0)
            << err.str();
        // If an assertion in here fails, GoogleTest skips the test body, which uses panel_ without
        // a check.
        StartApp();
    }

    // Starts the app on its data folder, as the player opens it, and waits for its start-up.
    void StartApp() {
        // The old panel belongs to the old game's scene. That game is destroyed before the new one
        // is made, because a plain assignment would build the second while the first still had the
        // same data folder open.
        panel_ = nullptr;
        game_.reset();
        game_ = std::make_unique<HeadlessNumbrawl>(server_, appData_.Path());
        ASSERT_TRUE(game_->RunUntil([&] {
            // Start-up can also end for a guest, so a positive user ID is asked for as well.
            return game_->StartUpDone() && game_->User().UserID() > 0;
        })) << "the member's start-up did not finish";
        panel_ = game_->Facade().scene().FindObjectOfType<kavo::PanelBalance>(true);
        ASSERT_NE(panel_, nullptr) << "the platform's screens have the balance panel";
    }

    void TearDown() override {
        if (!HasFailure() && std::getenv("NUMBRAWL_E2E_SHOW_LOG") == nullptr)
            return;
        for (const std::string& line : server_.AccessLog())
            std::cout << line << "\n";
    }

    // Adds up the answers with these four statuses, so refused requests count along with
    // successful ones. Expecting 0 is therefore stronger than expecting no 200.
    int Requests(const char* method, const char* path) const {
        int all = 0;
        for (int status : {200, 400, 403, 500})
            all += server_.CountRequests(method, path, status);
        return all;
    }
    // Taps a button and lets the drawer come to rest.
    void OpenDrawer(const engine::Button& button) {
        game_->Tap(button);
        game_->RunFor(1.0);
        ASSERT_TRUE(panel_->GetView().drawer->IsOpenTarget());
    }
    // Looked up on each call, so it follows a restart of the app. One pop-up carries many
    // messages; a test has to check Kind as well as IsOpen to know which one shows.
    kavo::PopUpOneButton& OneButton() {
        return *game_->Facade().scene().FindObjectOfType<kavo::PopUpOneButton>(true);
    }
    // Opens the panel through its manager, not by a tap, and then runs 32 frames. A test that must
    // watch the first frames opens it itself.
    void OpenBalance() {
        panel_->Manager()->OpenPanel(kavo::PanelTypes::Balance, kavo::TransitionTypes::Immediate);
        game_->RunFor(0.5);
    }
    // The notice every IOTA withdrawal opens with, closed as the player does.
    void CloseNotice() {
        ASSERT_TRUE(OneButton().IsOpen());
        ASSERT_EQ(OneButton().Kind(), kavo::POPUP_TYPE::FIREFLY_WITHDRAWAL_DEPRECATED);
        game_->Tap(*OneButton().GetView().button);
        game_->RunFor(0.3);
    }
    // The row showing transaction `index` of the list; null when it is not made.
    const kavo::TransactionItem* Row(size_t index) const {
        // Ask again after frames have run instead of keeping the pointer, as the list may have
        // changed by then.
        engine::RectTransform* row = panel_->GetView().transactions->RowFor(index);
        return row != nullptr ? row->gameObject().GetComponent<kavo::TransactionItem>() : nullptr;
    }
    // Reads the server's records, not the app's list, and keeps their order.
    std::vector<DevServerProcess::Transaction> Of(const std::string& type) const {
        std::vector<DevServerProcess::Transaction> out;
        for (const auto& t : server_.TransactionsOf(kEmail)) {
            if (t.type == type)
                out.push_back(t);
        }
        return out;
    }

    // SetUp reads both balances, so a derived fixture sets them in its constructor, which
    // GoogleTest runs before SetUp.
    int64_t iotaBalance_ = 50000;
    double cashBalance_ = 0.0;
    // Members are destroyed in reverse order: the game goes first, then the server it talks to,
    // then the folders both write in.
    testsupport::TempFolder serverData_{"money-panel-server"};
    testsupport::TempFolder appData_{"money-panel-app"};
    DevServerProcess server_;
    std::unique_ptr<HeadlessNumbrawl> game_;
    kavo::PanelBalance* panel_ = nullptr;
};

// Covers two ways in which a tap must not move money: the second of two quick taps, and an amount
// under the minimum.
TEST_F(MoneyPanelRoadTest, ConvertByTwoTapsInOneFrameThenAWithdrawalBelowTheMinimumSendsNothing) {
    const kavo::PanelBalance::View& v = panel_->GetView();
    panel_->Manager()->OpenPanel(kavo::PanelTypes::Balance, kavo::TransitionTypes::Immediate);
    game_->RunFor(0.5);
    // A pot that began less than 90 s ago counts as converting the last pot's tokens, which
    // then show as 0; a fresh devserver's pot has just begun.
    const bool calculating =
        kavo::BalanceDataManager::Instance(game_->Facade().scene()).PotIsCalculating();
    EXPECT_EQ(v.tokens->text(), calculating ? "0" : "1,000")
        << "the devserver's count, in the culture's digits";
    EXPECT_EQ(v.balanceIOTA->text(), "50,000 i");

    OpenDrawer(*v.convertNow);
    kavo::ContentConvertNow& convert = *v.convert;
    // The drawer asks the back end for its values when it opens, and the conversion needs them.
    // The short run after it lets the button appear.
    ASSERT_TRUE(game_->RunUntil([&] { return !convert.Model().AskingForValues(); }));
    game_->RunFor(0.1);
    const engine::Button& convertButton = *convert.GetView().convertEnabled;
    ASSERT_TRUE(convertButton.gameObject().activeInHierarchy());
    // Tap runs no frame, so both taps arrive before the game steps again. The second must be
    // dropped by the button's own handling, not by a screen that has already changed.
    game_->Tap(convertButton);
    game_->Tap(convertButton);
    const kavo::LayerConfirmedConvertNow& receipt = *v.receiptConvert;
    ASSERT_TRUE(game_->RunUntil([&] { return receipt.gameObject().activeSelf(); }))
        << "the receipt of the conversion shows";
    // One accepted request and one record together show that the second tap converted nothing.
    EXPECT_EQ(server_.CountRequests("POST", "/v1/credit/convert", 200), 1);
    const DevServerProcess::Money money = server_.MoneyOf(kEmail);
    const auto records = server_.TransactionsOf(kEmail);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(money.tokens, 0);
    EXPECT_EQ(receipt.GetView().tokens->text(), "1,000");
    EXPECT_EQ(game_->User().IOTABalance(), money.iota);
    // The expected balance comes from the server's own record, so no rate is fixed here: a record
    // of 1,200 would mean 51,200.
    EXPECT_EQ(money.iota, 50000 + records[0].iotaValue);

    // Withdrawing less than the smallest amount: its pop-up, and nothing leaves.
    game_->Tap(*receipt.GetView().close);
    game_->RunFor(0.2);
    OpenDrawer(*v.withdraw);
    // The notice is closed by a direct call because this test is about the amount. CloseNotice
    // checks it and taps it away.
    if (OneButton().IsOpen()) {  // the retired-wallet notice comes first
        OneButton().Close();
        game_->RunFor(0.1);
    }
    kavo::ContentWithdrawIOTA& withdraw = *v.withdrawIOTA;
    // The member now holds the first 50,000 plus the conversion, so the amount is covered and is
    // refused for its size alone.
    withdraw.GetView().amount->SetText("50000");
    withdraw.GetView().address->SetText(std::string(64, 'A'));
    game_->Tap(*withdraw.GetView().withdraw);
    game_->RunFor(0.5);
    EXPECT_TRUE(OneButton().IsOpen());
    EXPECT_EQ(OneButton().Kind(), kavo::POPUP_TYPE::IOTA_WITHDRAWAL_LESS_MINIMUM);
    EXPECT_EQ(Requests("POST", "/v1/payout"), 0);
}

// A member with enough IOTA and cash to withdraw.
class RichMoneyPanelRoadTest : public MoneyPanelRoadTest {
  protected:
    // Changes the values after the base class has set its defaults and before SetUp sends them to
    // the server.
    RichMoneyPanelRoadTest() {
        iotaBalance_ = 300000;
        cashBalance_ = 25.0;
    }
};

// Follows one payout from the typed form to the ledger, comparing at each stage what the panel
// shows with what the server has.
TEST_F(RichMoneyPanelRoadTest, ANewAddressIsConfirmedFirstThenPaidOnceAndItsRowGoesToDone) {
    const kavo::PanelBalance::View& v = panel_->GetView();
    OpenBalance();
    OpenDrawer(*v.withdraw);
    CloseNotice();
    const kavo::ContentWithdrawIOTA& withdraw = *v.withdrawIOTA;
    // 64 characters in all: five of prefix and 59 of filler. The seeded member has no stored
    // address, so this one has to be confirmed.
    const std::string address = "iota1" + std::string(59, 'q');  // new to the account
    game_->Type(*withdraw.GetView().amount, "200000");
    game_->Type(*withdraw.GetView().address, address);
    game_->Tap(*withdraw.GetView().withdraw);
    game_->RunFor(0.3);
    auto& confirm = *game_->Facade().scene().FindObjectOfType<kavo::PopUpConfirmAddress>(true);
    ASSERT_TRUE(confirm.IsOpen()) << "a new address is confirmed before anything leaves";
    // The pop-up alone would not prove that the app waits; the request count does.
    EXPECT_EQ(Requests("POST", "/v1/payout"), 0);
    game_->Tap(*confirm.GetView().ok);
    // This layer shows only while the payout is under way, so it is waited for before the receipt,
    // and must be gone once the receipt is there.
    ASSERT_TRUE(game_->RunUntil([&] { return v.confirmWithdraw->gameObject().activeSelf(); }))
        << "what was asked shows while the payout is on its way";
    EXPECT_EQ(v.confirmWithdraw->GetView().amount->text(), "200,000 i");
    ASSERT_TRUE(game_->RunUntil([&] { return v.receiptIOTA->gameObject().activeSelf(); }))
        << "the receipt of the payout shows";
    EXPECT_FALSE(v.confirmWithdraw->gameObject().activeSelf());
    EXPECT_EQ(Requests("POST", "/v1/payout"), 1);
    const DevServerProcess::Money money = server_.MoneyOf(kEmail);
    EXPECT_EQ(money.iotaAddress, address) << "the address was stored before the payout";
    // 300,000 less the 200,000 withdrawn. The app's own figure must agree with the server's.
    EXPECT_EQ(money.iota, 100000);
    EXPECT_EQ(game_->User().IOTABalance(), 100000);

    // The row: in progress until the ledger has the message, then plain.
    game_->Tap(*v.receiptIOTA->GetView().close);
    // The list is filled after the receipt, so the row can be missing or of another kind for some
    // frames.
    ASSERT_TRUE(game_->RunUntil([&] {
        const kavo::TransactionItem* row = Row(0);
        return row != nullptr && row->Kind() == kavo::UITransactionType::WITHDRAWAL_IOTA;
    })) << "the payout heads the list";
    // Compares the term, not the displayed words, so the check does not depend on the language.
    EXPECT_EQ(Row(0)->GetView().date->term(), "tx_payout_in_progress");
    ASSERT_TRUE(game_->RunUntil(
        [&] {
            // An empty term marks the finished payout. Otherwise the condition itself taps refresh
            // and runs 71 frames of game time before it gives up its turn; with the button hidden
            // it only lets a frame pass.
            if (Row(0)->GetView().date->term().empty())
                return true;
            if (!v.refresh->gameObject().activeInHierarchy())
                return false;
            game_->Tap(*v.refresh);  // the player looks again; the button takes one a second
            game_->RunFor(1.1);
            return false;
        },
        30.0))
        << "the row shows the payout done once the ledger has it";
    const auto payouts = Of("payout");
    // Asserted, not just expected, because the lines below read the first element.
    ASSERT_EQ(payouts.size(), 1u) << "exactly one payout";
    ASSERT_FALSE(payouts[0].iotaMessageId.empty());
    EXPECT_EQ(payouts[0].iotaAmount, 200000);
    // The ledger entry is fetched by the message ID and must contain the payout's public ID, which
    // ties that entry to this payout and not just to some payment.
    const std::string ledger = server_.GetText("/dev/ledger/" + payouts[0].iotaMessageId);
    EXPECT_NE(ledger.find(payouts[0].publicId), std::string::npos) << ledger;
}

TEST_F(RichMoneyPanelRoadTest, ACashPayoutToAnInvalidEmailShowsItsPopUpAndSendsNothing) {
    const kavo::PanelBalance::View& v = panel_->GetView();
    OpenBalance();
    // Switches the panel to cash, so the withdraw button opens the cash form. There is no notice
    // to close here, since that one belongs to IOTA withdrawals.
    game_->Tap(*v.usd);
    game_->RunFor(0.3);
    OpenDrawer(*v.withdraw);
    const kavo::ContentWithdrawUSD& withdraw = *v.withdrawUSD;
    // An address that stops after the at sign, so it is refused for its form.
    game_->Type(*withdraw.GetView().address, "player@");
    game_->Tap(*withdraw.GetView().withdraw);
    game_->RunFor(0.5);
    ASSERT_TRUE(OneButton().IsOpen());
    EXPECT_EQ(OneButton().Kind(), kavo::POPUP_TYPE::CASH_WITHDRAWAL_INVALID_EMAIL);
    EXPECT_FALSE(v.confirmWithdraw->gameObject().activeSelf());
    EXPECT_EQ(Requests("POST", "/v1/payout"), 0);
    // The server counts cash in millionths: the 25.0 of the fixture is 25,000,000, and all of it
    // is still there.
    EXPECT_EQ(server_.MoneyOf(kEmail).cashMicros, 25'000'000);
}

// A quote that went stale on the server must be refused, and the same button must work again once
// the panel has a new one.
TEST_F(MoneyPanelRoadTest, RatesThatMoveWhileTheDrawerIsOpenAreRefreshedAndNeverUsed) {
    const kavo::PanelBalance::View& v = panel_->GetView();
    OpenBalance();
    OpenDrawer(*v.convertNow);
    kavo::ContentConvertNow& convert = *v.convert;
    // A quote lives until the end of the back end's minute; the taps below want one that
    // still holds for a few seconds, as a player's quick tap finds it.
    const kavo::BalanceDataManager& balance =
        kavo::BalanceDataManager::Instance(game_->Facade().scene());
    // A quote with 4 s or less left is passed over, and the wait goes on until the next one. As
    // quotes end with the minute, 70 s covers a whole one with 10 s to spare.
    auto quoteHolds = [&] {
        return !convert.Model().AskingForValues() && balance.GetConversionExpireTimeDiff() > 4.0F;
    };
    ASSERT_TRUE(game_->RunUntil(quoteHolds, 70.0));
    game_->RunFor(0.1);
    const engine::Button& convertButton = *convert.GetView().convertEnabled;
    ASSERT_TRUE(convertButton.gameObject().activeInHierarchy());
    // Counted before the rates move, so that a higher count later can only come from a newer
    // request.
    const int ratesAsked = Requests("GET", "/v1/credit/value/all");
    // The market moves: the rate the drawer shows is no longer the back end's.
    ASSERT_EQ(server_.PostJson("/dev/rates", R"({"kavoUsd":0.000737,"iotaUsd":0.413})"), 200);
    game_->Tap(convertButton);
    ASSERT_TRUE(game_->RunUntil([&] { return OneButton().IsOpen(); }));
    EXPECT_EQ(OneButton().Kind(), kavo::POPUP_TYPE::CONVERT_RATE_CHANGE);
    // Counts the 200 answers alone: a request may go out and be refused, but none may succeed. The
    // records and the token count below confirm it from the server's side.
    EXPECT_EQ(server_.CountRequests("POST", "/v1/credit/convert", 200), 0);
    EXPECT_TRUE(Of("credit_conversion").empty()) << "nothing converted at the old rate";
    EXPECT_EQ(server_.MoneyOf(kEmail).tokens, 1000);
    game_->Tap(*OneButton().GetView().button);
    // All of these must hold in the same frame, or the second press could meet the old quote, a
    // running bar or a blocked panel and do nothing.
    ASSERT_TRUE(game_->RunUntil(
        [&] {
            // The bar of the refused press ends before the drawer takes a tap again.
            return Requests("GET", "/v1/credit/value/all") > ratesAsked && quoteHolds() &&
                   !convert.ProgressBarRunning() && !panel_->IsInteractionBlocked() &&
                   convertButton.gameObject().activeInHierarchy();
        },
        70.0))
        << "a fresh rate is fetched and the button comes back";
    game_->RunFor(0.1);
    game_->Tap(convertButton);
    ASSERT_TRUE(game_->RunUntil([&] { return v.receiptConvert->gameObject().activeSelf(); }));
    // The count covers the whole test, so the refused press and the accepted one together made a
    // single conversion.
    EXPECT_EQ(server_.CountRequests("POST", "/v1/credit/convert", 200), 1);
    ASSERT_EQ(Of("credit_conversion").size(), 1u);
    EXPECT_EQ(server_.MoneyOf(kEmail).tokens, 0);
}

// Ends the pot while the app knows of the member's tokens, then restarts the app to see the
// placeholder row and the real conversion that takes its place.
TEST_F(MoneyPanelRoadTest, AtThePotsEndThePendingConversionShowsThenTheRealOne) {
    OpenBalance();
    // Ending the pot any earlier could leave the 1,000 tokens out of it, with nothing to convert.
    ASSERT_TRUE(game_->RunUntil([&] { return game_->User().GetCurrentTokenFromLastPot() == 1000; }))
        << "the member's tokens are counted as the pot's";
    ASSERT_EQ(server_.PostJson("/dev/pot/end", "{}"), 200);
    // Read before the restart: the value the server recorded is what the row must show at the end.
    const auto automatic = Of("credit_conversion");
    ASSERT_EQ(automatic.size(), 1u) << "the back end converted the pot's tokens";
    EXPECT_EQ(automatic[0].conversionType, 2);

    // The player opens the app again: the new pot has just begun. Its rows are watched from
    // the panel's first frame.
    StartApp();
    // OpenBalance is not used because it runs half a second of frames first, in which the pending
    // row could come and go unseen.
    panel_->Manager()->OpenPanel(kavo::PanelTypes::Balance, kavo::TransitionTypes::Immediate);
    // Taken after the restart, since the earlier view went with the old game.
    const kavo::PanelBalance::View& v = panel_->GetView();
    bool sawPending = false;
    // Three cases: no row yet, or one of another kind, keeps waiting; a pending row is noted and
    // keeps waiting; a row of this kind with any other term is the real conversion and ends the
    // wait.
    ASSERT_TRUE(game_->RunUntil([&] {
        const kavo::TransactionItem* row = Row(0);
        if (row == nullptr || row->Kind() != kavo::UITransactionType::AUTO_CONVERSION_IOTA)
            return false;
        if (row->GetView().amount->term() == "tx_pending") {
            sawPending = true;
            EXPECT_EQ(v.potTime->term(), "automatically_converting_tokens");
            return false;
        }
        return true;
    })) << "the real automatic conversion heads the list";
    // Without this the test would also pass if the real row had appeared straight away.
    EXPECT_TRUE(sawPending) << "the pending row showed while the back end converted";
    EXPECT_EQ(panel_->GetView().transactions->Count(), 1u) << "the pending row gave way";
    std::string shown = Row(0)->GetView().amount->text();
    std::erase(shown, ',');  // the culture's group separators
    // A value of 1234 shows as "1,234 i" and, without the comma, equals the text built here.
    EXPECT_EQ(shown, std::to_string(automatic[0].iotaValue) + " i");
}

}  // namespace
}  // namespace e2e
