// The platform's screens as the app builds them: the kit's panel, its handler and the
// pop-ups wired to the managers; and the routing of the account requests' ends.
#include <gtest/gtest.h>

#include "UiRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "platform/streaks/Streaks.h"
#include "platform/streaks/StreaksInventory.h"
#include "platform/streaks/StreaksSettings.h"
#include "platform/ui/ISignInResponses.h"
#include "platform/ui/PanelSound.h"
#include "platform/ui/PlatformEventResponseManager.h"
#include "platform/ui/PlatformUIController.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PlatformUISamples.h"
#include "platform/ui/PopUpConfirmAddress.h"
#include "platform/ui/PopUpDeleteAccount.h"
#include "platform/ui/PopUpForgotPassword.h"
#include "platform/ui/PopUpLogout.h"
#include "platform/ui/balance/PanelStreaks.h"
#include "platform/ui/widgets/IDisplayCutout.h"

namespace kavo::testing {
namespace {

// Corners 0 and 2 lie opposite each other, so their mean is the middle: (100, 200) and (300, 260)
// give (200, 230). Tests use it as the point to tap.
engine::Vector2 Centre(const engine::Component& c) {
    auto corners = engine::RectTransform::Of(c.gameObject()).GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// A phone's notch.
class FakeCutout final : public IDisplayCutout {
  public:
    float FirstCutoutHeightPixels() const override { return height; }
    float height = 0;
};

// Builds the whole platform UI in a test scene. The context hands out pointers to the members
// below, so they must live as long as the built parts are in use.
class Screens : public engine::testing::UiFixture {
  public:
    explicit Screens(float cutoutPixels = 0, StreaksInventory* streaks = nullptr,
                     const StreaksSettings* streaksSettings = nullptr,
                     std::function<void()> claimStreak = {}) {
        // Set before the UI is built, so the first layout already sees the notch.
        cutout.height = cutoutPixels;
        settings = UISettings::FromTheme(theme);
        ui.SetTermSource(&terms);
        PlatformUIContext c;
        c.ui = &ui;
        c.theme = &theme;
        c.settings = &settings;
        c.appVersion = "2.4.1";
        c.analytics = &analytics;
        c.cutout = &cutout;
        c.streaks = streaks;
        c.streaksSettings = streaksSettings;
        c.claimStreak = std::move(claimStreak);
        parts = BuildPlatformUI(engine.GetScene(), nullptr, c);
        // One frame so that the screens have been laid out before a test measures or taps them.
        Frame();
    }
    // Members are destroyed before the base class, so the terms would go while the fixture's ui
    // still pointed at them; the link is cut first.
    ~Screens() { ui.SetTermSource(nullptr); }

    engine::Theme theme;
    UISettings settings;
    engine::testing::MemoryTerms terms;
    RecordingAnalytics analytics;
    FakeCutout cutout;
    PlatformUIParts parts;
};

TEST(PlatformScreens, APanelsHeaderKeepsClearOfTheDisplayCutout) {
    for (float notch : {0.0f, 90.0f}) {
        SCOPED_TRACE(notch);
        Screens s(notch);
        s.parts.panelManager->OpenPanel(PanelTypes::Sound, TransitionTypes::Immediate);
        s.Frame(2);
        const auto& back = engine::RectTransform::Of(s.parts.sound->GetView().back->gameObject());
        const auto& panel = engine::RectTransform::Of(s.parts.sound->gameObject());
        // Corner 1 is an upper corner, so its y is the top edge.
        const float panelTop = panel.GetWorldCorners()[1].y;
        const float backTop = back.GetWorldCorners()[1].y;
        // The back button sits in the header, which starts below the notch.
        EXPECT_LE(backTop, panelTop - notch);
        // Bounds the button from the other side too: with a notch of 90 its top must lie above
        // 1630 and no higher than 1830, so a header pushed far down also fails.
        EXPECT_GT(backTop, panelTop - notch - 200);
        EXPECT_FLOAT_EQ(panelTop, 1920);  // the backdrop runs under the notch
    }
}

// The streaks panel hosts the streaks view once it has the streaks; without them it says the
// streaks are coming.
TEST(PlatformScreens, TheStreaksPanelHostsTheStreaksViewWhenItHasTheStreaks) {
    {
        // The inner block ends this UI before the one with streaks is built.
        Screens s;
        EXPECT_EQ(s.parts.streaks->gameObject().GetComponentInChildren<Streaks>(true), nullptr);
    }
    engine::Theme theme;
    const StreaksSettings settings = StreaksSettings::LoadFile(
        std::string(NUMBRAWL_ASSET_DIR) + "/" + std::string(StreaksSettings::kFileName), theme);
    // Theme, settings and inventory are declared before the screens that point to them, and so
    // outlive them.
    StreaksInventory inventory(nullptr, nullptr);
    Screens s(0, &inventory, &settings, [] {});
    // The panel is not opened in this test, so the search has to reach into a hidden object.
    Streaks* view = s.parts.streaks->gameObject().GetComponentInChildren<Streaks>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetView().claim, nullptr);
}

TEST(PlatformScreens, TheSoundPanelShowsTheRunningVersionAndItsBackButtonGoesBack) {
    Screens s;
    // The number in the translated text is only an example. The label must show the version from
    // the context in its place, so "Version 1.0.0" reads "Version 2.4.1".
    s.terms.tables["en"]["app_version_lbl"] = "Version 1.0.0";
    PanelManager& pm = *s.parts.panelManager;
    PanelSound& sound = *s.parts.sound;
    EXPECT_FALSE(sound.gameObject().activeSelf()) << "panels start closed and hidden";

    // Reached from a panel that is now closed (the backdrop stands for it): back returns.
    pm.OpenPanel(PanelTypes::Sound, TransitionTypes::Left);
    pm.SetPreviousPanelType(PanelTypes::Background);
    EXPECT_EQ(sound.GetView().version->DisplayedText(), "Version 2.4.1");
    s.Frame();
    s.ui.Events().Tap(Centre(*sound.GetView().back));  // during the slide: nothing
    EXPECT_TRUE(sound.IsOpen());
    s.Frame(40);
    // The centre is worked out again because the button has moved with the panel since the first
    // tap.
    s.ui.Events().Tap(Centre(*sound.GetView().back));
    EXPECT_FALSE(sound.IsOpen());
}

TEST(PlatformScreens, EveryPopUpSampleOpensAndItsButtonClosesIt) {
    Screens s;
    for (const std::string& kind : PlatformUISamples::PopUpKinds(s.parts)) {
        SCOPED_TRACE(kind);
        // Clears what the previous sample left, so that the count of one below refers to this
        // sample.
        PlatformUISamples::Clear(s.parts);
        std::string error;
        ASSERT_TRUE(PlatformUISamples::ShowPopUp(s.parts, kind, error)) << error;
        s.Frame();
        ASSERT_EQ(s.parts.popUpManager->OpenPopUps().size(), 1u);
        PopUp* shown = s.parts.popUpManager->OpenPopUps().front();
        // The button that confirms: one-button OK, two-button's first, update, confirm.
        engine::Button* button = nullptr;
        if (auto* one = dynamic_cast<PopUpOneButton*>(shown))
            button = one->GetView().button;
        else if (auto* two = dynamic_cast<PopUpTwoButton*>(shown))
            button = two->GetView().ok;
        else if (auto* upd = dynamic_cast<PopUpUpdateApp*>(shown))
            button = upd->GetView().update;
        else if (auto* addr = dynamic_cast<PopUpConfirmAddress*>(shown))
            button = addr->GetView().ok;
        else if (auto* logout = dynamic_cast<PopUpLogout*>(shown))
            button = logout->GetView().logout;
        else if (auto* reset = dynamic_cast<PopUpForgotPassword*>(shown))
            button = reset->GetView().close;  // sending needs an address
        else if (auto* remove = dynamic_cast<PopUpDeleteAccount*>(shown))
            button = remove->GetView().close;  // deleting needs the picture's code
        ASSERT_NE(button, nullptr);
        s.ui.Events().Tap(Centre(*button));
        // Checked without another frame: the tap itself closes the pop-up and takes it off the
        // open list.
        EXPECT_FALSE(shown->IsOpen());
        EXPECT_TRUE(s.parts.popUpManager->OpenPopUps().empty());
    }
    std::string error;
    EXPECT_FALSE(PlatformUISamples::ShowPopUp(s.parts, "NoSuchPopUp", error));
    // An unknown name is refused with a message, not just with false.
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(PlatformUISamples::ShowPanel(s.parts, "Menu", error));
}

TEST(PlatformScreens, WithoutACrossPromotionViewTheOverlayControllerShowsNothing) {
    Screens s;
    PlatformUIController& c = *s.parts.controller;
    bool closed = false;
    c.Init();
    // With no view to show, the callback is not run: not here, not when the overlay is closed, and
    // not when the platform opens or closes. A caller cannot count on it as a signal to go on.
    c.ShowAfterGamePlayOverlay([&] { closed = true; });
    EXPECT_FALSE(c.NonGameOverlayUIIsOpen());
    c.CloseNonGameOverlayUI();
    c.OnPlatformOpen();
    c.OnPlatformClosed();
    EXPECT_FALSE(closed);
}

// Answers with the active flag the test sets and writes down which calls arrive, so a row can
// compare both what was heard and its order.
class FakeSignIn final : public ISignInResponses {
  public:
    bool active = false;
    std::vector<std::string> heard;
    bool IsHandlerActive() const override { return active; }
    void OnGetUserDataSuccess() override { heard.push_back("success"); }
    void OnGetUserDataFailure() override { heard.push_back("failure"); }
    void OnSignInFailure() override { heard.push_back("signin-failure"); }
};

// An assigned sign-in handler decides alone. If it is hidden the result is dropped, even with an
// active sign-up handler, as the second row shows; sign-up is asked only when no sign-in handler
// is assigned.
TEST(PlatformEventResponses, TheEndsOfAccountRequestsGoToTheSignInPanelThatWaits) {
    struct Case {
        const char* name;
        bool loginAssigned, loginActive, registerActive;
        std::vector<std::string> login, signUp;
    };
    const std::vector<Case> cases{
        {"sign-in active", true, true, true, {"success", "signin-failure"}, {}},
        {"sign-in assigned but hidden", true, false, true, {}, {}},
        {"no sign-in handler, sign-up active",
         false,
         false,
         true,
         {},
         {"success", "signin-failure"}},
        {"no sign-in handler, sign-up hidden", false, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::UiFixture f;
        auto& m = engine::RectTransform::Create(f.engine.GetScene(), "M")
                      .gameObject()
                      .AddComponent<PlatformEventResponseManager>();
        FakeSignIn login, signUp;
        login.active = c.loginActive;
        signUp.active = c.registerActive;
        // The sign-up handler is passed in each row, so its silence in the first two comes from
        // the routing and not from a missing handler.
        m.SetSignInHandlers(c.loginAssigned ? &login : nullptr, &signUp);
        m.OnGetUserDataSuccess();
        // A failed login reaches the handler as OnSignInFailure, which is why the rows list
        // "signin-failure" and not "failure".
        m.OnUserLoginFailure();
        EXPECT_EQ(login.heard, c.login);
        EXPECT_EQ(signUp.heard, c.signUp);
    }
}

}  // namespace
}  // namespace kavo::testing
