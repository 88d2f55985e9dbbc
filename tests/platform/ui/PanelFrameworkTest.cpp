/*
 * Drives the panels and their manager through a UiRig, which starts the managers, steps the clock
 * by frames and sends taps, and then checks where panels stand, which taps reach them and what the
 * game is told. The slide tests fix the timing that the others build on: a slide arrives after 16
 * frames and is reported complete on the 17th, so later tests step 20 frames when they want it
 * finished. Blocking tests tap before and after a release. Manager tests read the open list right
 * after a call, but step a frame before reading what the game heard.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiRig.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "platform/ui/widgets/SlideDrag.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "tests/platform/LogCapture.h"

namespace kavo::testing {
namespace {

using T = TransitionTypes;
using P = PanelTypes;

// The type names the direction of travel, not the side a panel comes from. Opening Left runs from
// 1080 to 0 and closing Left from 0 to -1080, so two panels sliding Left together move as one
// strip.
TEST(PanelSlide, OpensAndClosesAcrossItsOwnWidthAndCompletesAFrameAfterArriving) {
    struct Case {
        bool open;
        T type;
        float start, end;
    };
    for (const Case c : {Case{true, T::Left, 1080, 0}, Case{true, T::Right, -1080, 0},
                         Case{false, T::Left, 0, -1080}, Case{false, T::Right, 0, 1080}}) {
        SCOPED_TRACE(::testing::Message() << "open " << c.open << " type " << int(c.type));
        UiRig rig;
        rig.Start();
        Panel& panel = rig.PanelOf(P::Balance);
        // A closing slide needs an open panel to start from, so these rows open it without a slide
        // first.
        if (!c.open) {
            panel.Open(T::Immediate);
            rig.Frame();
        }
        c.open ? panel.Open(c.type) : panel.Close(c.type);
        EXPECT_FLOAT_EQ(rig.X(panel), c.start);  // placed before the frame is drawn
        EXPECT_TRUE(panel.IsTransitioning());
        // With 16 frames to 0.25 s, 15 frames are about 0.234 s, so the panel must still be short
        // of its end.
        rig.Frame(15);
        EXPECT_NE(rig.X(panel), c.end);
        rig.Frame();  // 16 frames: 0.25 s
        EXPECT_FLOAT_EQ(rig.X(panel), c.end);
        // Arriving and completing are separate steps. On frame 16 the panel stands at its end but
        // still counts as moving; frame 17 clears that and, for a closing, hides the object.
        EXPECT_TRUE(panel.IsTransitioning());
        rig.Frame();
        EXPECT_FALSE(panel.IsTransitioning());
        EXPECT_EQ(panel.gameObject().activeSelf(), c.open);
    }
}

TEST(PanelSlide, ImmediateOpenCompletesBeforeItIsReportedAndImmediateCloseHidesAtOnce) {
    UiRig rig;
    rig.Start();
    Panel& panel = rig.PanelOf(P::Balance);
    std::vector<std::string> seenAtOpen;
    // The events are copied inside the handler because the order is the point: the copy holds the
    // panel's event only if it was recorded before the subscribers were called.
    panel.OnPanelOpen.Subscribe([&](Panel*, T) { seenAtOpen = rig.analytics.events; });
    panel.Open(T::Immediate);
    EXPECT_EQ(seenAtOpen, std::vector<std::string>{"panel:7"});
    // No frame has run since the opening, so the block must be lifted within Open itself.
    EXPECT_FALSE(panel.IsInteractionBlocked());
    panel.Close(T::Immediate);
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST(PanelSlide, OpeningAnOpenPanelOrClosingAClosedOneIsLoggedAndChangesNothing) {
    UiRig rig;
    rig.Start();
    LogCapture log;
    Panel& panel = rig.PanelOf(P::Balance);
    // The panel has not been opened yet, so this is the refused closing; the second OpenPanel
    // below is the refused opening.
    panel.Close(T::Left);
    rig.panelManager->OpenPanel(P::Balance, T::Immediate);
    rig.panelManager->OpenPanel(P::Balance, T::Left);
    EXPECT_EQ(rig.panelManager->OpenPanels().size(), 1u);
    // Had the second opening started a slide, the panel would have been put back at 1080.
    EXPECT_FLOAT_EQ(rig.X(panel), 0);
    auto lines = log.Lines();
    auto has = [&](std::string_view s) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("Panel::Close::!IsOpen::Panel7"));
    EXPECT_TRUE(has("Panel::Open::IsOpen::Panel7"));
}

TEST(PanelSlide, AClosingStoppedHalfWayLeavesThePanelUsableAfterAnImmediateOpen) {
    UiRig rig;
    rig.Start();
    TestPanel& panel = rig.PanelOf(P::Balance);
    panel.Open(T::Left);
    // Four of the 16 frames in, the opening slide is still running when the immediate closing cuts
    // it off. Anything left over from it, such as a block or a pending move, would spoil the tap
    // at the end.
    rig.Frame(4);
    panel.Close(T::Immediate);
    panel.Open(T::Immediate);
    rig.Frame();
    rig.Tap(UiRig::kPanelButton);
    EXPECT_EQ(panel.taps, 1);
}

// Taps reach a panel's handler only while nothing blocks it: not during a slide, not while
// a request waits, not while a pop-up is shown, not while a slider is dragged.
TEST(PanelBlocking, TapsHaveNoEffectWhileBlockedAndWorkAgainAfterwards) {
    // Each row pairs a way to block the panel with the way to lift that same block; the loop does
    // the tapping.
    struct Case {
        const char* name;
        std::function<void(UiRig&, TestPanel&)> block;
        std::function<void(UiRig&, TestPanel&)> release;
    };
    const std::vector<Case> cases{
        {"sliding",
         [](UiRig& r, TestPanel& p) {
             p.Open(T::Left);
             // The loop adds one frame, so the first tap comes after 12 of 16 frames. The release
             // adds 6 and the loop one more, which makes 19 and is past the 17 a slide needs to
             // complete.
             r.Frame(11);  // three quarters in: the button is on the screen
         },
         [](UiRig& r, TestPanel&) { r.Frame(6); }},
        {"waiting",
         [](UiRig&, TestPanel& p) {
             // Opening without a slide leaves the waiting flag as the one thing that can block the
             // tap.
             p.Open(T::Immediate);
             p.SetIsWaiting(true);
         },
         [](UiRig&, TestPanel& p) { p.SetIsWaiting(false); }},
        {"pop-up",
         [](UiRig& r, TestPanel& p) {
             p.Open(T::Immediate);
             r.popUpManager->OpenPopUpOneButton(POPUP_TYPE::NO_INTERNET, nullptr);
         },
         [](UiRig& r, TestPanel&) {
             // The pop-up is dismissed through its own button, and that tap must not count for the
             // panel underneath.
             r.Frame();
             r.Tap(UiRig::kPopUpButton1);
         }},
        {"dragging",
         [](UiRig&, TestPanel& p) {
             p.Open(T::Immediate);
             p.SetIsDragging(true);
         },
         [](UiRig&, TestPanel& p) { p.SetIsDragging(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiRig rig;
        rig.Start();
        TestPanel& panel = rig.PanelOf(P::Balance);
        c.block(rig, panel);
        rig.Frame();
        rig.TapButton(panel);
        EXPECT_EQ(panel.taps, 0);
        c.release(rig, panel);
        rig.Frame();
        rig.TapButton(panel);
        // Exactly one: a blocked tap is dropped, not kept for later, or the count would be 2 here.
        EXPECT_EQ(panel.taps, 1);
    }
}

// A finger dragging the panel's pages blocks a second finger's tap on its button until the
// drag ends, through the slider's report to the panel.
TEST(PanelBlocking, ATapWhileAFingerDragsThePagesHasNoEffect) {
    UiRig rig;
    rig.Start();
    TestPanel& panel = rig.PanelOf(P::Balance);
    // The pages hang under the content and the content under the panel, so the drag happens inside
    // the panel whose button is tapped.
    auto& content = rig.FullScreen("Pages");
    content.gameObject().SetParent(&panel.gameObject());
    std::vector<engine::RectTransform*> pages{&rig.FullScreen("Page0"), &rig.FullScreen("Page1")};
    for (auto* page : pages)
        page->gameObject().SetParent(&content.gameObject());
    auto& slider =
        content.gameObject().AddComponent<SlideHorizontal>(pages, std::vector<engine::Graphic*>{});
    // The area is 400 high and its middle lies 600 below the centre of a 1920 high screen, at 960
    // - 600 = 360, which is the height the finger moves along.
    auto& area = rig.Box("DragArea", &content, {1080, 400}, {0, -600});
    area.gameObject().AddComponent<SlideDrag>();
    // This subscription is what carries the drag to the panel. Without it the panel would not hear
    // of the drag and the tap would count.
    slider.OnIsDraggingToggled().Subscribe([&](bool on) { panel.SetIsDragging(on); });
    slider.Initialize(rig.settings);
    panel.Open(T::Immediate);
    rig.Frame();

    engine::EventSystem& events = rig.ui.Events();
    events.PointerDown(1, {800, 360});
    events.PointerMove(1, {700, 360});
    events.PointerMove(1, {500, 360});
    // The test stops here if the moves did not start a drag, since the tap below would then prove
    // nothing. Pointer 1 stays down until PointerUp.
    ASSERT_TRUE(slider.IsDragging());
    rig.Tap(UiRig::kPanelButton);
    EXPECT_EQ(panel.taps, 0);
    events.PointerUp(1, {500, 360});
    // The wait gives the pages time to settle after the finger lifts, before the button is tried
    // again.
    rig.Frame(40);
    rig.Tap(UiRig::kPanelButton);
    EXPECT_EQ(panel.taps, 1);
}

TEST(PanelManagerPlatform, TheGameIsToldOncePerChangeAndTheBackdropFollowsTheFirstInAndLastOut) {
    UiRig rig;
    rig.Start();
    rig.panelManager->OpenPanel(P::Balance, T::Left);
    rig.Frame();
    EXPECT_EQ(rig.told, std::vector<std::string>{"opened"});
    EXPECT_FALSE(rig.front->FrontObject().activeSelf());
    EXPECT_TRUE(rig.background->IsOpen());
    // The backdrop is still at its start after a whole frame, so its slide begins in that frame
    // and not in the OpenPanel call.
    EXPECT_FLOAT_EQ(rig.X(*rig.background), 1080);  // sliding in from the right

    rig.Frame(20);
    // The new panel opens before the old one closes, so the list is not empty at any point of the
    // change and the game hears nothing new.
    rig.panelManager->OpenPanel(P::MainMenu, T::Left);
    rig.panelManager->ClosePanel(P::Balance, T::Left);
    rig.Frame(20);
    EXPECT_EQ(rig.told.size(), 1u);

    rig.panelManager->ClosePanel(P::MainMenu, T::Right);
    rig.Frame();
    EXPECT_EQ(rig.told, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_TRUE(rig.front->FrontObject().activeSelf());
    EXPECT_FALSE(rig.background->IsOpen());
    // The closing is noticed in the frame before; one more is needed before the backdrop has moved
    // away from 0.
    rig.Frame();
    EXPECT_GT(rig.X(*rig.background), 0);  // leaving to the right with the last panel
}

TEST(PanelManagerPlatform, TheUpdatePopUpKeepsThePlatformOpenAndTheFrontHidden) {
    UiRig rig;
    rig.Start();
    rig.panelManager->OpenPanel(P::Balance, T::Immediate);
    rig.Frame();
    rig.panelManager->ShowGameFrontAndUpgradePopUp();
    rig.Frame(3);
    // An empty panel list is not enough to end the platform: while the pop-up is shown the game
    // hears no closing and its front stays hidden.
    EXPECT_TRUE(rig.panelManager->OpenPanels().empty());
    EXPECT_EQ(rig.told, std::vector<std::string>{"opened"});
    EXPECT_FALSE(rig.front->FrontObject().activeSelf());
    EXPECT_TRUE(rig.panelManager->IsPlatformOpen());

    rig.Tap(UiRig::kPopUpButton1);  // update: the store page, then hidden
    rig.Frame();
    EXPECT_EQ(rig.told, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_TRUE(rig.front->FrontObject().activeSelf());
}

TEST(PanelManagerPlatform, TheUpdatePopUpOverTheGameMarksThePlatformOpenWithoutTheBackdrop) {
    UiRig rig;
    rig.Start();
    rig.popUpManager->ShowUpgradePopUp();
    rig.Frame();
    EXPECT_EQ(rig.told, std::vector<std::string>{"opened"});
    // The backdrop goes with panels. A pop-up on its own opens the platform for the game but does
    // not bring the backdrop in.
    EXPECT_FALSE(rig.background->IsOpen());
}

TEST(PanelManagerNavigation, OpenPlatformFromFrontFollowsTheAccount) {
    struct Case {
        const char* name;
        std::function<void(UserAccountData&)> setUp;
        P expected;
        bool immediate;
    };
    const std::vector<Case> cases{
        {"first time", [](UserAccountData&) {}, P::HowItWorks, false},
        {"signed out, e-mail remembered",
         [](UserAccountData& u) {
             u.SetUserViewingHowItWorks();
             u.UserID(-1);
             // The remembered address is the sole difference from the next row, and it turns the
             // destination from Register to Login.
             u.SetLastUserEmail("ada@example.org");
         },
         P::Login, false},
        {"signed out",
         [](UserAccountData& u) {
             u.SetUserViewingHowItWorks();
             u.UserID(-1);
         },
         P::Register, false},
        {"terms not accepted",
         [](UserAccountData& u) {
             u.SetUserViewingHowItWorks();
             u.UserID(7);
         },
         P::AcceptTerms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each destination in the table has a panel, and so has the balance, so a wrong route
        // shows up as a wrong panel type.
        UiRig rig({P::HowItWorks, P::Login, P::Register, P::AcceptTerms, P::Balance});
        Account account;
        c.setUp(account.user);
        account.user.SetUserViewingHowItWorks();  // no first-launch opening at start
        if (std::string(c.name) == "first time") {
            // Seen in this run only after the start: the stored flag decides.
            Account fresh;
            rig.Start(&fresh.user);
            // Starting with a fresh account opens the panel by itself. It is closed again so that
            // the call below has to choose the destination from an empty platform.
            rig.panelManager->CloseAllPanels(T::Immediate);
            rig.Frame();
            rig.panelManager->OpenPlatformFromFront();
        } else {
            rig.Start(&account.user);
            rig.panelManager->OpenPlatformFromFront();
        }
        ASSERT_EQ(rig.panelManager->OpenPanels().size(), 1u);
        EXPECT_EQ(rig.panelManager->CurrentPanelType(), c.expected);
        // No frame has run since the opening, so a sliding panel is still in transition, while the
        // terms panel, opened without a slide, is already done.
        EXPECT_EQ(rig.PanelOf(c.expected).IsTransitioning(), !c.immediate);
    }
}

TEST(PanelManagerNavigation, FirstLaunchOpensHowItWorksAtStartWithoutATap) {
    UiRig rig({P::HowItWorks});
    Account account;
    // The opening comes a frame after the managers start, so this test relies on rig.Start having
    // run one.
    rig.Start(&account.user);
    EXPECT_TRUE(rig.panelManager->IsPanelOpen(P::HowItWorks));
}

// The first frame is on screen before the panel's texts are laid out: it opens a frame after
// the start, unless the player has opened another panel by then.
TEST(PanelManagerNavigation, FirstLaunchOpensHowItWorksOneFrameAfterTheStart) {
    for (const bool otherOpened : {false, true}) {
        SCOPED_TRACE(otherOpened ? "another panel opened first" : "nothing else opened");
        UiRig rig({P::HowItWorks, P::Login});
        Account account;
        // The managers are started by hand, with the account set first, so that the state between
        // the start and the first frame can be looked at.
        rig.panelManager->SetUserData(&account.user);
        rig.popUpManager->StartManager();
        rig.panelManager->StartManager();
        EXPECT_FALSE(rig.panelManager->IsPanelOpen(P::HowItWorks));
        if (otherOpened)
            rig.panelManager->OpenPanel(P::Login, T::Immediate);
        rig.Frame();
        EXPECT_EQ(rig.panelManager->IsPanelOpen(P::HowItWorks), !otherOpened);
        // One panel in both runs: the delayed opening gives way to the login panel and does not
        // add to it.
        EXPECT_EQ(rig.panelManager->OpenPanels().size(), 1u);
    }
}

TEST(PanelManagerNavigation, LogoutDependsOnWhereThePlayerIs) {
    struct Case {
        const char* name;
        P open;
        P dest;
        std::vector<P> openAfter;
        // The direction the balance panel must leave in. Immediate marks the row where no panel
        // leaves, and the position check is skipped.
        T closeTransition;
    };
    for (const Case& c :
         {Case{"to sign-in from the balance", P::Balance, P::Login, {P::Login}, T::Left},
          Case{"out of the platform", P::Balance, P::None, {}, T::Right},
          Case{"already at sign-in", P::Login, P::Register, {P::Login}, T::Immediate}}) {
        SCOPED_TRACE(c.name);
        UiRig rig({P::Balance, P::Login, P::Register});
        rig.Start();
        rig.panelManager->OpenPanel(c.open, T::Immediate);
        rig.Frame();
        rig.panelManager->Logout(c.dest);
        // The list is read without a frame in between: a panel leaves it as soon as its closing
        // starts, although it is still sliding on the screen.
        std::vector<P> open;
        for (Panel* p : rig.panelManager->OpenPanels())
            open.push_back(p->PanelType());
        EXPECT_EQ(open, c.openAfter);
        if (c.closeTransition != T::Immediate) {
            // The balance panel leaves in the direction asked for.
            rig.Frame(4);
            const float x = rig.X(rig.PanelOf(P::Balance));
            EXPECT_TRUE(c.closeTransition == T::Left ? x < 0 : x > 0) << x;
        }
    }
}

TEST(PanelManagerNavigation, BackFromAPanelOpenedFromTheBalanceReturnsToTheBalance) {
    UiRig rig({P::Balance, P::VerifyEmail});
    rig.Start();
    rig.panelManager->OpenPanel(P::Balance, T::Left);
    rig.Frame(20);
    // The balance is still open at this point, which makes it the panel to go back to even though
    // it is closed straight after.
    rig.panelManager->OpenPanel(P::VerifyEmail, T::Left);
    rig.panelManager->ClosePanel(P::Balance, T::Left);
    rig.Frame(20);
    rig.panelManager->OpenPreviousPanelCloseCurrent(T::Right);
    rig.Frame(20);
    ASSERT_EQ(rig.panelManager->OpenPanels().size(), 1u);
    EXPECT_EQ(rig.panelManager->CurrentPanelType(), P::Balance);
    EXPECT_FALSE(rig.PanelOf(P::VerifyEmail).gameObject().activeSelf());
}

TEST(PanelManagerNavigation, EmptySlotsDoNothing) {
    UiRig rig({P::Balance});
    rig.Start();
    // The rig was given a balance panel alone, so this type has no panel, and 99 on the next line
    // is not a panel type at all.
    rig.panelManager->OpenPanel(P::MainMenu, T::Left);
    rig.panelManager->OpenPanel(static_cast<P>(99), T::Left);
    rig.panelManager->ShowTermsFromAccept(TermTypes::PrivacyPolicy);
    rig.panelManager->OpenPreviousPanelCloseCurrent(T::Right);
    rig.panelManager->OpenPlatformFromFront();
    rig.Frame();
    EXPECT_TRUE(rig.panelManager->OpenPanels().empty());
    // A request that opens no panel must not tell the game that the platform opened.
    EXPECT_TRUE(rig.told.empty());
}

}  // namespace
}  // namespace kavo::testing
