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
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/balance/ContentConvertNow.h"
#include "platform/ui/balance/ContentWithdrawIOTA.h"
#include "platform/ui/balance/LayerConfirmedConvertNow.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tools/kavo/KavoTool.h"

namespace e2e {
namespace {

constexpr const char* kEmail = "money-panel@numbrawl.dev";
constexpr const char* kPassword = "money-panel-1";

class MoneyPanelRoadTest : public ::testing::Test {
  protected:
    MoneyPanelRoadTest() : server_(serverData_.Path()) {}

    void SetUp() override {
        ASSERT_TRUE(server_.Start()) << "the devserver did not start";
        ASSERT_EQ(
            server_.PostJson("/dev/users", R"({"email":")" + std::string(kEmail) +
                                               R"(","password":")" + kPassword +
                                               R"(","verified":true,"currentCredit":1000,)"
                                               R"("iotaBalance":50000,"defaultCurrency":"iota"})"),
            200);
        const HeadlessNumbrawl::Environment environment(server_, appData_.Path());
        std::ostringstream out, err;
        kavo::KavoTool::Context context{out, err, Numbrawl::testing::AssetFolder(),
                                        environment.Lookup()};
        ASSERT_EQ(kavo::KavoTool::WithAllCommands().Run(
                      {"auth", "signin", "--email", kEmail, "--password", kPassword}, context),
                  0)
            << err.str();
        game_ = std::make_unique<HeadlessNumbrawl>(server_, appData_.Path());
        ASSERT_TRUE(game_->RunUntil([&] {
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
    kavo::PopUpOneButton& OneButton() {
        return *game_->Facade().scene().FindObjectOfType<kavo::PopUpOneButton>(true);
    }

    testsupport::TempFolder serverData_{"money-panel-server"};
    testsupport::TempFolder appData_{"money-panel-app"};
    DevServerProcess server_;
    std::unique_ptr<HeadlessNumbrawl> game_;
    kavo::PanelBalance* panel_ = nullptr;
};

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
    ASSERT_TRUE(game_->RunUntil([&] { return !convert.Model().AskingForValues(); }));
    game_->RunFor(0.1);
    const engine::Button& convertButton = *convert.GetView().convertEnabled;
    ASSERT_TRUE(convertButton.gameObject().activeInHierarchy());
    game_->Tap(convertButton);
    game_->Tap(convertButton);
    const kavo::LayerConfirmedConvertNow& receipt = *v.receiptConvert;
    ASSERT_TRUE(game_->RunUntil([&] { return receipt.gameObject().activeSelf(); }))
        << "the receipt of the conversion shows";
    EXPECT_EQ(server_.CountRequests("POST", "/v1/credit/convert", 200), 1);
    const DevServerProcess::Money money = server_.MoneyOf(kEmail);
    const auto records = server_.TransactionsOf(kEmail);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(money.tokens, 0);
    EXPECT_EQ(receipt.GetView().tokens->text(), "1,000");
    EXPECT_EQ(game_->User().IOTABalance(), money.iota);
    EXPECT_EQ(money.iota, 50000 + records[0].iotaValue);

    // Withdrawing less than the smallest amount: its pop-up, and nothing leaves.
    game_->Tap(*receipt.GetView().close);
    game_->RunFor(0.2);
    OpenDrawer(*v.withdraw);
    if (OneButton().IsOpen()) {  // the retired-wallet notice comes first
        OneButton().Close();
        game_->RunFor(0.1);
    }
    kavo::ContentWithdrawIOTA& withdraw = *v.withdrawIOTA;
    withdraw.GetView().amount->SetText("50000");
    withdraw.GetView().address->SetText(std::string(64, 'A'));
    game_->Tap(*withdraw.GetView().withdraw);
    game_->RunFor(0.5);
    EXPECT_TRUE(OneButton().IsOpen());
    EXPECT_EQ(OneButton().Kind(), kavo::POPUP_TYPE::IOTA_WITHDRAWAL_LESS_MINIMUM);
    EXPECT_EQ(Requests("POST", "/v1/payout"), 0);
}

}  // namespace
}  // namespace e2e
