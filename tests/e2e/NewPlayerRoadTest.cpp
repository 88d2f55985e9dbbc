// The road of a new player, end to end: Numbrawl with the KAVO platform composed as the
// desktop app composes it, against the devserver program; every step is a synthetic tap or
// typed text on the real pointer path. The verification and reset e-mails are read from the
// devserver's outbox, the deletion's picture code from its database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessNumbrawl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelAcceptTerms.h"
#include "platform/ui/PanelFront.h"
#include "platform/ui/PanelLogin.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelRegister.h"
#include "platform/ui/PanelVerifyEmail.h"
#include "platform/ui/PopUpDeleteAccount.h"
#include "platform/ui/PopUpForgotPassword.h"
#include "platform/ui/PopUpLogout.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/PopUpTwoButton.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"
#include "tests/platform/LogCapture.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempFolder.h"

namespace e2e {
namespace {

using kavo::PanelTypes;
using kavo::POPUP_TYPE;

constexpr const char* kEmail = "new.player@numbrawl.dev";
constexpr const char* kPassword = "quick-sums-42";

class NewPlayerRoadTest : public ::testing::Test {
  protected:
    NewPlayerRoadTest() : server_(serverData_.Path()) {}

    void SetUp() override { ASSERT_TRUE(server_.Start()) << "the devserver did not start"; }

    void TearDown() override {
        if (!HasFailure() && std::getenv("NUMBRAWL_E2E_SHOW_LOG") == nullptr)
            return;
        std::cout << "--- the road ---\n";
        for (const std::string& step : road_)
            std::cout << step << "\n";
        std::cout << "--- platform log ---\n";
        for (const std::string& line : logs_.Lines())
            std::cout << line << "\n";
    }

    void Step(const std::string& what) { road_.push_back(what); }

    template <class T>
    T& Find(HeadlessNumbrawl& app) {
        T* found = app.Scene().FindObjectOfType<T>(true);
        if (found == nullptr)
            throw std::runtime_error("not in the scene");
        return *found;
    }
    kavo::PanelManager& Panels(HeadlessNumbrawl& app) { return Find<kavo::PanelManager>(app); }

    // Waits for a panel to be open and settled (its slide over).
    bool WaitForPanel(HeadlessNumbrawl& app, PanelTypes type) {
        kavo::PanelManager& pm = Panels(app);
        const bool open = app.RunUntil([&] {
            kavo::Panel* p = pm.Slot(type);
            return p != nullptr && p->IsOpen() && !p->IsTransitioning();
        });
        app.RunFor(0.1);
        return open;
    }
    // The message pop-up's kind once one shows, or NONE after a while.
    POPUP_TYPE WaitForMessage(HeadlessNumbrawl& app) {
        auto& one = Find<kavo::PopUpOneButton>(app);
        app.RunUntil([&] { return one.IsOpen(); }, 10.0);
        return one.IsOpen() ? one.Kind() : POPUP_TYPE::NONE;
    }
    void DismissMessage(HeadlessNumbrawl& app) {
        auto& one = Find<kavo::PopUpOneButton>(app);
        if (one.IsOpen())
            app.Tap(*one.GetView().button);
        app.Frame();
    }
    // The outbox's newest link of a kind for the player, or "".
    std::string OutboxLink(const std::string& requestType) {
        const std::string text = server_.GetText("/emulator/v1/projects/kavo-dev/oobCodes");
        std::string link;
        if (text.empty())
            return link;
        for (const auto& mail : nlohmann::json::parse(text))
            if (mail.value("email", "") == kEmail && mail.value("requestType", "") == requestType)
                link = mail.value("oobLink", "");
        return link;
    }
    // Taps the platform button until the platform opens: until the automatic sign-in has had
    // its answer the button does nothing, and a player taps again.
    bool TapFrontButton(HeadlessNumbrawl& app) {
        auto& front = Find<kavo::PanelFront>(app);
        kavo::PanelManager& pm = Panels(app);
        return app.RunUntil([&] {
            if (front.gameObject().activeInHierarchy())
                app.Tap(*front.GetView().platform);
            app.RunFor(0.25);
            return pm.IsPlatformOpen();
        });
    }

    testsupport::TempFolder serverData_;
    testsupport::TempFolder appData_;
    DevServerProcess server_;
    kavo::testing::LogCapture logs_;
    std::vector<std::string> road_;
};

TEST_F(NewPlayerRoadTest, SignsUpVerifiesAcceptsSignsOutAndInResetsAndDeletesTheAccount) {
    HeadlessNumbrawl app(server_, appData_.Path());
    // A guest's platform starts up during the first game.
    Step("first launch: a game as a guest");
    ASSERT_TRUE(app.PlayGameTo(7));
    app.WatchGameOverAd();
    ASSERT_TRUE(app.RunUntil([&] { return app.StartUpDone(); })) << "the start-up did not end";
    kavo::PanelManager& pm = Panels(app);
    kavo::UserAccountData& user = app.User();

    // This build has no how-it-works panel: the platform button leads straight to signing up.
    Step("first launch: the platform button opens the sign-up panel");
    ASSERT_TRUE(TapFrontButton(app));
    ASSERT_TRUE(WaitForPanel(app, PanelTypes::Register));
    auto& reg = Find<kavo::PanelRegister>(app);

    Step("sign-up with an invalid e-mail: the reminder, then the invalid-address message");
    app.Type(reg.GetView().inputFieldEmail->TextInput(), "new.player@");
    app.Type(reg.GetView().inputFieldPassword->TextInput(), kPassword);
    EXPECT_EQ(WaitForMessage(app), POPUP_TYPE::SIGNUP_ENSURE_EMAIL);
    DismissMessage(app);
    app.Tap(*reg.GetView().signUp);
    EXPECT_EQ(WaitForMessage(app), POPUP_TYPE::INVALID_EMAIL);
    DismissMessage(app);

    Step("sign-up: the account is made and the terms are asked for");
    reg.GetView().inputFieldEmail->TextInput().SetText("");
    app.Type(reg.GetView().inputFieldEmail->TextInput(), kEmail);
    app.Tap(*reg.GetView().signUp);
    ASSERT_TRUE(WaitForPanel(app, PanelTypes::AcceptTerms)) << "no acceptance after signing up";
    EXPECT_TRUE(user.UserIsInSystem());
    EXPECT_FALSE(user.EmailIsVerified());

    Step("accepting the terms: the platform takes the player on to the balance");
    app.Tap(*Find<kavo::PanelAcceptTerms>(app).GetView().confirm);
    ASSERT_TRUE(app.RunUntil([&] { return !pm.IsPanelOpen(PanelTypes::AcceptTerms); }));
    EXPECT_TRUE(user.HasAgreedToTerms());

    // The verification panel is opened over the balance, as its withdrawal opens it for an
    // account that is not verified yet.
    Step("the verification panel: the link from the outbox, then check-again");
    ASSERT_TRUE(WaitForPanel(app, PanelTypes::Balance));
    pm.OpenPanel(PanelTypes::VerifyEmail, kavo::TransitionTypes::Left);
    ASSERT_TRUE(WaitForPanel(app, PanelTypes::VerifyEmail));
    std::string link;
    ASSERT_TRUE(app.RunUntil([&] { return !(link = OutboxLink("VERIFY_EMAIL")).empty(); }))
        << "no verification e-mail in the outbox";
    ASSERT_FALSE(server_.GetText(link.substr(server_.Origin().size())).empty());
    app.Tap(*Find<kavo::PanelVerifyEmail>(app).GetView().checkAgain);
    ASSERT_TRUE(app.RunUntil([&] { return user.EmailIsVerified(); }))
        << "check-again did not see the verification";
    EXPECT_TRUE(app.RunUntil([&] { return !pm.IsPanelOpen(PanelTypes::VerifyEmail); }));

    Step("sign-out");
    app.RunUntil([&] { return !pm.IsPlatformOpen(); });
    auto& popUps = Find<kavo::PopUpManager>(app);
    popUps.OpenPopUp(kavo::PopUpTypes::Logout);
    app.Frame();
    app.Tap(*Find<kavo::PopUpLogout>(app).GetView().logout);
    ASSERT_TRUE(app.RunUntil([&] { return !user.UserIsInSystem(); }));

    Step("the platform button: the sign-in panel with the e-mail remembered");
    ASSERT_TRUE(TapFrontButton(app));
    ASSERT_TRUE(WaitForPanel(app, PanelTypes::Login));
    auto& login = Find<kavo::PanelLogin>(app);
    EXPECT_EQ(login.GetView().inputFieldEmail->TextInput().text(), kEmail);

    Step("forgot password: the reset e-mail reaches the outbox");
    app.Tap(*login.GetView().forgotPass);
    app.Frame();
    auto& reset = Find<kavo::PopUpForgotPassword>(app);
    ASSERT_TRUE(reset.IsOpen());
    app.Type(reset.GetView().inputFieldEmail->TextInput(), kEmail);
    app.Tap(*reset.GetView().send);
    EXPECT_FALSE(reset.IsOpen());
    EXPECT_TRUE(app.RunUntil([&] { return !OutboxLink("PASSWORD_RESET").empty(); }))
        << "no reset e-mail in the outbox";

    Step("sign-in with the remembered e-mail");
    app.Type(login.GetView().inputFieldPassword->TextInput(), kPassword);
    app.Tap(*login.GetView().login);
    ASSERT_TRUE(app.RunUntil([&] { return user.UserIsInSystem() && user.AccountIsValid(); }))
        << "signing in again failed";
    ASSERT_TRUE(WaitForPanel(app, PanelTypes::Balance))
        << "a member's platform opens on the balance";

    Step("account deletion with the picture code");
    popUps.OpenPopUp(kavo::PopUpTypes::DeleteAccount);
    app.Frame();
    auto& del = Find<kavo::PopUpDeleteAccount>(app);
    std::string code;
    // Headless, the picture is fetched (the code is made) but not decoded; the player would
    // read the code off it, the test reads it from the devserver.
    ASSERT_TRUE(app.RunUntil([&] { return !(code = server_.DeletionCode(kEmail)).empty(); }))
        << "no picture code";
    app.Type(*del.GetView().inputCode, code);
    app.Tap(*del.GetView().buttonDelete);
    auto& two = Find<kavo::PopUpTwoButton>(app);
    ASSERT_TRUE(two.IsOpen());
    EXPECT_EQ(two.Kind(), POPUP_TYPE::DELETE_ACCOUNT_WARNING);
    app.Tap(*two.GetView().ok);
    EXPECT_EQ(WaitForMessage(app), POPUP_TYPE::DELETE_ACCT_SUCCESS);
    DismissMessage(app);
    EXPECT_FALSE(del.IsOpen());
    ASSERT_TRUE(app.RunUntil([&] { return !user.UserIsInSystem(); }));

    Step("a later sign-in is refused: the account is gone");
    // The deletion signs the player out onto the sign-up panel; its link leads to sign-in.
    ASSERT_TRUE(WaitForPanel(app, PanelTypes::Register));
    app.Tap(*reg.GetView().switchToLogin);
    ASSERT_TRUE(WaitForPanel(app, PanelTypes::Login));
    app.Type(login.GetView().inputFieldPassword->TextInput(), kPassword);
    app.Tap(*login.GetView().login);
    EXPECT_EQ(WaitForMessage(app), POPUP_TYPE::FIREBASE_NO_USER);
    EXPECT_FALSE(user.UserIsInSystem());
}

}  // namespace
}  // namespace e2e
