// The road of a new player, end to end: Numbrawl with the KAVO platform composed as the
// desktop app composes it, against the devserver program; every step is a synthetic tap or
// typed text on the real pointer path, rows of the scrolling lists dragged into view first, and
// the app is started again on the same data folder midway. The verification and reset e-mails
// are read from the devserver's outbox, the deletion's picture code from its database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessNumbrawl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelAcceptTerms.h"
#include "platform/ui/PanelFront.h"
#include "platform/ui/PanelHowItWorks.h"
#include "platform/ui/PanelLanguage.h"
#include "platform/ui/PanelLogin.h"
#include "platform/ui/PanelMainMenu.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelRegister.h"
#include "platform/ui/PanelVerifyEmail.h"
#include "platform/ui/PopUpDeleteAccount.h"
#include "platform/ui/PopUpForgotPassword.h"
#include "platform/ui/PopUpLogout.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/PopUpTwoButton.h"
#include "platform/ui/balance/PanelBalance.h"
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
// The player's phone speaks German.
constexpr const char* kDevice = "de-DE";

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

    // From the balance: the menu button, then a row of the menu, dragged into view first.
    // With `leavesMenu`, waits for the menu to have gone (the row opens a panel).
    bool OpenMenuRow(HeadlessNumbrawl& app, engine::Button* kavo::PanelMainMenu::View::*row,
                     bool leavesMenu = true) {
        app.Tap(*Find<kavo::PanelBalance>(app).GetView().menu);
        if (!WaitForPanel(app, PanelTypes::MainMenu))
            return false;
        const auto& menu = Find<kavo::PanelMainMenu>(app);
        if (!app.TapInList(*menu.GetView().scroll, *(menu.GetView().*row)))
            return false;
        return !leavesMenu ||
               app.RunUntil([&] { return !Panels(app).IsPanelOpen(PanelTypes::MainMenu); });
    }
    // A tap on a language's row of the language panel, dragged into view first.
    bool TapLanguage(HeadlessNumbrawl& app, std::string_view code) {
        const auto& panel = Find<kavo::PanelLanguage>(app);
        for (size_t i = 0; i < kavo::PanelLanguage::kLanguages.size(); ++i)
            if (kavo::PanelLanguage::kLanguages[i].code == code) {
                const bool tapped =
                    app.TapInList(*panel.GetView().scroll, *panel.GetView().languages[i]);
                app.Frame();
                return tapped;
            }
        return false;
    }
    // The words of a platform panel's title and the game's score caption read as the
    // language's table has them.
    void ExpectShownIn(HeadlessNumbrawl& app, const std::string& code) {
        std::ifstream in(Numbrawl::testing::AssetFolder() + "/i18n/" + code + ".json");
        const nlohmann::json table = nlohmann::json::parse(in);
        for (const char* term : {"language_title", "game_score"}) {
            std::string shown;
            for (const engine::Text* t : app.Scene().FindObjectsOfType<engine::Text>(true))
                if (t->term() == term)
                    shown = t->DisplayedText();
            EXPECT_EQ(shown, table.value(term, "?")) << term << " in " << code;
        }
    }

    testsupport::TempFolder serverData_;
    testsupport::TempFolder appData_;
    DevServerProcess server_;
    kavo::testing::LogCapture logs_;
    std::vector<std::string> road_;
};

TEST_F(NewPlayerRoadTest, SignsUpVerifiesAcceptsSignsOutAndInResetsAndDeletesTheAccount) {
    // A fresh data folder on a German device: nothing was seen, nothing was chosen.
    auto app = std::make_unique<HeadlessNumbrawl>(server_, appData_.Path(), false, kDevice);
    Step("first launch: the tutorial opens in the device's language");
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::HowItWorks)) << "no tutorial on the first launch";
    ExpectShownIn(*app, "de-DE");

    Step("get-started leads to signing up");
    app->Tap(*Find<kavo::PanelHowItWorks>(*app).GetView().buttonGetStarted);
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Register));
    kavo::UserAccountData* user = &app->User();
    EXPECT_TRUE(user->SawHowItWorks());
    auto* reg = &Find<kavo::PanelRegister>(*app);

    Step("not yet: back to a game as a guest");
    app->Tap(*reg->GetView().back);
    ASSERT_TRUE(app->RunUntil([&] { return !Panels(*app).IsPlatformOpen(); }));
    ASSERT_TRUE(app->PlayGameTo(7));
    app->WatchGameOverAd();
    ASSERT_TRUE(app->RunUntil([&] { return app->StartUpDone(); })) << "the start-up did not end";
    // The platform's start-up reads the stored choice: there is none, so the device's
    // language stays.
    EXPECT_EQ(user->UserLanguageCode(), "de-DE");
    ExpectShownIn(*app, "de-DE");

    // The tutorial was seen: the platform button leads straight to signing up.
    Step("the platform button opens the sign-up panel");
    ASSERT_TRUE(TapFrontButton(*app));
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Register));

    Step("sign-up with an invalid e-mail: the reminder, then the invalid-address message");
    app->Type(reg->GetView().inputFieldEmail->TextInput(), "new.player@");
    app->Type(reg->GetView().inputFieldPassword->TextInput(), kPassword);
    EXPECT_EQ(WaitForMessage(*app), POPUP_TYPE::SIGNUP_ENSURE_EMAIL);
    DismissMessage(*app);
    app->Tap(*reg->GetView().signUp);
    EXPECT_EQ(WaitForMessage(*app), POPUP_TYPE::INVALID_EMAIL);
    DismissMessage(*app);

    Step("sign-up: the account is made and the terms are asked for");
    reg->GetView().inputFieldEmail->TextInput().SetText("");
    app->Type(reg->GetView().inputFieldEmail->TextInput(), kEmail);
    app->Tap(*reg->GetView().signUp);
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::AcceptTerms)) << "no acceptance after signing up";
    EXPECT_TRUE(user->UserIsInSystem());
    EXPECT_FALSE(user->EmailIsVerified());

    Step("accepting the terms: the platform takes the player on to the balance");
    app->Tap(*Find<kavo::PanelAcceptTerms>(*app).GetView().confirm);
    ASSERT_TRUE(app->RunUntil([&] { return !Panels(*app).IsPanelOpen(PanelTypes::AcceptTerms); }));
    EXPECT_TRUE(user->HasAgreedToTerms());

    Step("the verification panel from the menu: the link from the outbox, then check-again");
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Balance));
    ASSERT_TRUE(OpenMenuRow(*app, &kavo::PanelMainMenu::View::buttonVerifyAccount));
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::VerifyEmail));
    std::string link;
    ASSERT_TRUE(app->RunUntil([&] { return !(link = OutboxLink("VERIFY_EMAIL")).empty(); }))
        << "no verification e-mail in the outbox";
    ASSERT_FALSE(server_.GetText(link.substr(server_.Origin().size())).empty());
    app->Tap(*Find<kavo::PanelVerifyEmail>(*app).GetView().checkAgain);
    ASSERT_TRUE(app->RunUntil([&] { return user->EmailIsVerified(); }))
        << "check-again did not see the verification";
    EXPECT_TRUE(app->RunUntil([&] { return !Panels(*app).IsPanelOpen(PanelTypes::VerifyEmail); }));
    app->RunUntil([&] { return !Panels(*app).IsPlatformOpen(); });

    Step("the language from the menu: Thai, in the platform's and the game's words");
    ASSERT_TRUE(TapFrontButton(*app));
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Balance));
    ASSERT_TRUE(OpenMenuRow(*app, &kavo::PanelMainMenu::View::buttonLanguage));
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Language));
    ASSERT_TRUE(TapLanguage(*app, "th"));
    EXPECT_EQ(user->UserLanguageCode(), "th");
    ExpectShownIn(*app, "th");

    Step("a restart on the same folder keeps the choice over the device's language");
    app.reset();
    app = std::make_unique<HeadlessNumbrawl>(server_, appData_.Path(), true, kDevice);
    user = &app->User();
    ASSERT_TRUE(app->RunUntil([&] { return app->StartUpDone() && user->UserID() > 0; }))
        << "the member's start-up did not finish";
    EXPECT_EQ(user->UserLanguageCode(), "th");
    ExpectShownIn(*app, "th");

    Step("back to English from the menu");
    ASSERT_TRUE(TapFrontButton(*app));
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Balance));
    ASSERT_TRUE(OpenMenuRow(*app, &kavo::PanelMainMenu::View::buttonLanguage));
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Language));
    ASSERT_TRUE(TapLanguage(*app, "en"));
    EXPECT_EQ(user->UserLanguageCode(), "en");
    ExpectShownIn(*app, "en");
    app->Tap(*Find<kavo::PanelLanguage>(*app).GetView().back);
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::MainMenu));

    Step("sign-out from the menu: the log-out row, then confirming");
    auto& menu = Find<kavo::PanelMainMenu>(*app);
    ASSERT_TRUE(app->TapInList(*menu.GetView().scroll, *menu.GetView().buttonLogout));
    auto& logout = Find<kavo::PopUpLogout>(*app);
    ASSERT_TRUE(app->RunUntil([&] { return logout.IsOpen(); })) << "the log-out row asked nothing";
    app->Tap(*logout.GetView().logout);
    ASSERT_TRUE(app->RunUntil([&] { return !user->UserIsInSystem(); }));

    Step("signing out leads to the sign-in panel with the e-mail remembered");
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Login));
    auto& login = Find<kavo::PanelLogin>(*app);
    EXPECT_EQ(login.GetView().inputFieldEmail->TextInput().text(), kEmail);

    Step("forgot password: the reset e-mail reaches the outbox");
    app->Tap(*login.GetView().forgotPass);
    app->Frame();
    auto& reset = Find<kavo::PopUpForgotPassword>(*app);
    ASSERT_TRUE(reset.IsOpen());
    app->Type(reset.GetView().inputFieldEmail->TextInput(), kEmail);
    app->Tap(*reset.GetView().send);
    EXPECT_FALSE(reset.IsOpen());
    EXPECT_TRUE(app->RunUntil([&] { return !OutboxLink("PASSWORD_RESET").empty(); }))
        << "no reset e-mail in the outbox";

    Step("sign-in with the remembered e-mail");
    app->Type(login.GetView().inputFieldPassword->TextInput(), kPassword);
    app->Tap(*login.GetView().login);
    ASSERT_TRUE(app->RunUntil([&] { return user->UserIsInSystem() && user->AccountIsValid(); }))
        << "signing in again failed";
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Balance))
        << "a member's platform opens on the balance";

    Step("account deletion from the menu with the picture code");
    ASSERT_TRUE(OpenMenuRow(*app, &kavo::PanelMainMenu::View::buttonDeleteAccount, false));
    auto& del = Find<kavo::PopUpDeleteAccount>(*app);
    ASSERT_TRUE(app->RunUntil([&] { return del.IsOpen(); })) << "the deletion row opened nothing";
    std::string code;
    // Headless, the picture is fetched (the code is made) but not decoded; the player would
    // read the code off it, the test reads it from the devserver.
    ASSERT_TRUE(app->RunUntil([&] { return !(code = server_.DeletionCode(kEmail)).empty(); }))
        << "no picture code";
    app->Type(*del.GetView().inputCode, code);
    app->Tap(*del.GetView().buttonDelete);
    auto& two = Find<kavo::PopUpTwoButton>(*app);
    ASSERT_TRUE(two.IsOpen());
    EXPECT_EQ(two.Kind(), POPUP_TYPE::DELETE_ACCOUNT_WARNING);
    app->Tap(*two.GetView().ok);
    EXPECT_EQ(WaitForMessage(*app), POPUP_TYPE::DELETE_ACCT_SUCCESS);
    DismissMessage(*app);
    EXPECT_FALSE(del.IsOpen());
    ASSERT_TRUE(app->RunUntil([&] { return !user->UserIsInSystem(); }));

    Step("a later sign-in is refused: the account is gone");
    // The deletion signs the player out onto the sign-up panel; its link leads to sign-in.
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Register));
    reg = &Find<kavo::PanelRegister>(*app);
    app->Tap(*reg->GetView().switchToLogin);
    ASSERT_TRUE(WaitForPanel(*app, PanelTypes::Login));
    app->Type(login.GetView().inputFieldPassword->TextInput(), kPassword);
    app->Tap(*login.GetView().login);
    EXPECT_EQ(WaitForMessage(*app), POPUP_TYPE::FIREBASE_NO_USER);
    EXPECT_FALSE(user->UserIsInSystem());
}

}  // namespace
}  // namespace e2e
