/*
 * Describes a walk through the platform as data and performs none of it. PlatformCrawl returns
 * sections that pair the panels and pop-ups they involve with a function building their steps from
 * the references, so that list lengths can be read from the built screens. The helpers make refs
 * from field names, labelled steps from refs, and sections from steps. The order of sections
 * matters, because many start on the screen where the one before them ended.
 */
#include "tools/testloop/FirebaseGameLoopScript.h"

#include <utility>

#include "tools/testloop/FirebaseGameLoopReferences.h"

namespace devtools {

namespace {

using Step = FirebaseGameLoopScript::Step;
using Ref = FirebaseGameLoopScript::Ref;
using Expect = FirebaseGameLoopScript::Expect;
using Section = FirebaseGameLoopScript::Section;
using kavo::PanelTypes;
using kavo::PopUpTypes;
using A = Step::Action;
using K = Expect::Kind;

// A ref into a panel. The pop-up value just fills its slot, since the screen kind says which of
// the two counts. An index of -1 means the field itself and not an entry of a list.
Ref P(PanelTypes panel, std::string field, int index = -1) {
    return {Ref::Screen::Panel, panel, PopUpTypes::OneButton, std::move(field), index};
}
// The counterpart for a pop-up, where the panel slot is the filler. It takes no index, so it
// cannot name a list entry.
Ref Q(PopUpTypes popUp, std::string field) {
    return {Ref::Screen::PopUp, PanelTypes::None, popUp, std::move(field), -1};
}
Ref Front(std::string field) {
    return {Ref::Screen::Front, PanelTypes::None, PopUpTypes::OneButton, std::move(field), -1};
}
// This and the three helpers below state the result expected of a step. As in the refs, the kind
// decides whether the panel or the pop-up is meant, and the other value is a filler.
Expect Opens(PanelTypes panel) {
    return {K::PanelOpen, panel, PopUpTypes::OneButton};
}
Expect Closes(PanelTypes panel) {
    return {K::PanelClosed, panel, PopUpTypes::OneButton};
}
Expect Shows(PopUpTypes popUp) {
    return {K::PopUpOpen, PanelTypes::None, popUp};
}
Expect Hides(PopUpTypes popUp) {
    return {K::PopUpClosed, PanelTypes::None, popUp};
}

// The label of a step: the screen, then what is done.
std::string Label(const Ref& ref, const std::string& what) {
    std::string screen;
    switch (ref.screen) {
        case Ref::Screen::Front:
            screen = "Front";
            break;
        case Ref::Screen::Panel:
            screen = FirebaseGameLoopScript::PanelName(ref.panel);
            break;
        case Ref::Screen::PopUp:
            screen = "PopUp " + std::string(kavo::PopUpTypesName(ref.popUp));
            break;
    }
    std::string field = ref.field;
    // Only list entries show their index: entry 2 of the FAQ's questions is labelled "FAQ: tap
    // questions[2]".
    if (ref.index >= 0)
        field += "[" + std::to_string(ref.index) + "]";
    // Steps about a whole screen have an empty field, and the space before it goes too: "Balance:
    // wait for the panel".
    return screen + ": " + what + (field.empty() ? "" : " " + field);
}

// Without `expect` the step carries a default expectation. Pass one when the tap should open or
// close something.
Step Tap(Ref ref, Expect expect = {}) {
    Step s;
    // The label reads `ref`, so it has to be built before the ref is moved into the step. The
    // other helpers that move their argument keep the same order.
    s.name = Label(ref, "tap");
    s.action = A::Tap;
    s.ref = std::move(ref);
    s.expect = expect;
    return s;
}
Step WaitPanel(PanelTypes panel) {
    Step s;
    // The empty field makes the ref point at the panel itself, not at a handle on it.
    s.ref = P(panel, "");
    s.name = Label(s.ref, "wait for the panel");
    s.action = A::WaitPanel;
    return s;
}
Step WaitPopUp(PopUpTypes popUp) {
    Step s;
    s.ref = Q(popUp, "");
    s.name = Label(s.ref, "wait for the pop-up");
    s.action = A::WaitPopUp;
    return s;
}
// A negative time stands for the loop's own tap delay, and the number is passed on unchanged in
// `seconds`. Other times are cut to four characters for the label: 0.5 becomes "0.500000" and then
// "0.50".
Step Wait(float seconds) {
    Step s;
    s.name =
        seconds < 0 ? "wait the tap delay" : "wait " + std::to_string(seconds).substr(0, 4) + " s";
    s.action = A::Wait;
    s.seconds = seconds;
    return s;
}
Step Log(std::string text) {
    Step s;
    s.name = "log \"" + text + "\"";
    s.action = A::Log;
    s.text = std::move(text);
    return s;
}
// `distance` and `curve` are stored as given. In the crawl below, the 1-second drags use curve 0
// and the 3-second drags curve 1. The label drops any fraction of a second, so a drag of 1.5 s
// would read "over 1 s".
Step Drag(Ref ref, engine::Vector2 distance, float seconds, int curve) {
    Step s;
    s.name = Label(ref, "drag") + " over " + std::to_string(static_cast<int>(seconds)) + " s";
    s.action = A::Drag;
    s.ref = std::move(ref);
    s.distance = distance;
    s.seconds = seconds;
    s.curve = curve;
    return s;
}
// The ref must name the scrolling field, which the crawl's panels call "scroll". The label then
// reads "MainMenu: scroll to the bottom of scroll".
Step Scroll(Ref ref) {
    Step s;
    s.name = Label(ref, "scroll to the bottom of");
    s.action = A::ScrollToBottom;
    s.ref = std::move(ref);
    return s;
}
// `which` says which part of the test account is meant, "email" or "password". The step and its
// label carry that word and not the account's actual value.
Step Type(Ref ref, std::string which) {
    Step s;
    s.name = Label(ref, "type the test account's " + which + " into");
    s.action = A::Type;
    s.ref = std::move(ref);
    s.text = std::move(which);
    return s;
}

using Steps = std::vector<Step>;
// Stores the step function without calling it, so a section can be listed before its screens are
// looked at. `panels` and `popUps` should name the screens that the steps visit, and `needsFront`
// is for sections that tap the front overlay.
Section Make(std::string name, std::vector<PanelTypes> panels, std::vector<PopUpTypes> popUps,
             std::function<Steps(const FirebaseGameLoopReferences&)> steps,
             bool needsFront = false) {
    Section section;
    section.name = std::move(name);
    section.panels = std::move(panels);
    section.popUps = std::move(popUps);
    section.needsFront = needsFront;
    section.steps = std::move(steps);
    return section;
}

// Constants at namespace scope can be used inside the lambdas below without being captured.
constexpr PanelTypes HowItWorks = PanelTypes::HowItWorks;
constexpr PanelTypes Balance = PanelTypes::Balance;
constexpr PanelTypes Menu = PanelTypes::MainMenu;

// A menu entry that leads to a panel which comes straight back with its back button.
Section MenuVisit(std::string name, PanelTypes panel, const std::string& entry, bool scroll,
                  const std::string& back = "back") {
    // The lambda outlives this call, so it captures by value. That copies the strings behind the
    // `entry` and `back` references too; capturing by reference would leave them dangling.
    return Make(std::move(name), {Menu, panel}, {}, [=](const FirebaseGameLoopReferences&) {
        Steps s;
        // For entries further down the menu. The tap delay after the scroll separates it from the
        // tap that follows.
        if (scroll) {
            s.push_back(Scroll(P(Menu, "scroll")));
            s.push_back(Wait(-1));
        }
        s.push_back(Tap(P(Menu, entry), Opens(panel)));
        s.push_back(WaitPanel(panel));
        s.push_back(Wait(1.0f));
        // Ends on the menu, where it began, so visits can follow one another in any number.
        s.push_back(Tap(P(panel, back), Opens(Menu)));
        s.push_back(WaitPanel(Menu));
        return s;
    });
}

// A menu entry that shows a pop-up, closed again with its close button.
Section MenuPopUp(std::string name, PopUpTypes popUp, const std::string& entry, bool scroll,
                  const std::string& close = "close") {
    // Captures by value for the same reason as MenuVisit.
    return Make(std::move(name), {Menu}, {popUp}, [=](const FirebaseGameLoopReferences&) {
        Steps s;
        if (scroll) {
            s.push_back(Scroll(P(Menu, "scroll")));
            s.push_back(Wait(-1));
        }
        s.push_back(Tap(P(Menu, entry), Shows(popUp)));
        s.push_back(WaitPopUp(popUp));
        s.push_back(Wait(1.0f));
        // The menu is not waited for here, unlike in MenuVisit: the visit ends with the pop-up
        // closed, and no other panel was opened.
        s.push_back(Tap(Q(popUp, close), Hides(popUp)));
        return s;
    });
}

}  // namespace

// The names are looked up by the enum's numeric value, so their order must follow PanelTypes:
// value 8 gives "MainMenu". A new panel type needs its name at the same position, or the names
// after it shift and the count can run past the array. Values out of range give an empty string.
std::string FirebaseGameLoopScript::PanelName(PanelTypes type) {
    static constexpr const char* kNames[] = {
        "None",  "Background", "Register", "Login",      "VerifyEmail", "AcceptTerms",
        "Terms", "Balance",    "MainMenu", "HowItWorks", "WhatIsIOTA",  "HowToWithdrawIOTA",
        "FAQ",   "Language",   "Sound",    "ComingSoon", "Referral",    "Streaks"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kavo::kPanelTypeCount ? kNames[i] : "";
}

std::vector<Section> FirebaseGameLoopScript::PlatformCrawl() {
    using PanelTypes::WhatIsIOTA;
    std::vector<Section> crawl;
    crawl.push_back(Make("Start", {}, {}, [](const FirebaseGameLoopReferences&) {
        return Steps{Log("CoroutinePlatformCrawl Start"), Wait(1.0f)};
    }));
    // The account's state decides where the platform opens: how it works on a first launch,
    // then sign-up or login, the terms, the balance. On a later launch (a remembered account,
    // terms already accepted on the back end) the steps of the screens it skips are not
    // needed, and are counted as such.
    crawl.push_back(Make(
        "Front overlay", {HowItWorks}, {},
        [](const FirebaseGameLoopReferences&) {
            // Which panel opens depends on the account, so any panel will do. The other fields of
            // the expectation keep their defaults.
            Step tap = Tap(Front("buttonPlatform"), {Expect::Kind::AnyPanelOpen});
            // If the platform is already open, this tap is not needed.
            tap.onlyWhilePlatformClosed = true;
            return Steps{tap};
        },
        true));
    crawl.push_back(Make("How it works", {HowItWorks, PanelTypes::Register}, {},
                         [](const FirebaseGameLoopReferences&) {
                             // The button may lead to sign-up or to login, so `orPanel` names the
                             // second acceptable result.
                             Expect signIn = Opens(PanelTypes::Register);
                             signIn.orPanel = PanelTypes::Login;
                             Steps s{WaitPanel(HowItWorks),
                                     Drag(P(HowItWorks, "slideHorizontal"), {1, 0}, 1, 0),
                                     Drag(P(HowItWorks, "slideHorizontal"), {1, 0}, 1, 0),
                                     Tap(P(HowItWorks, "buttonGetStarted"), signIn)};
                             // Marks the wait and the drags as well as the tap, so that a launch
                             // which skips this panel does not get stuck waiting for it.
                             for (Step& step : s)
                                 step.onlyWhileOpen = HowItWorks;
                             return s;
                         }));
    // Through the sign-in panels when they are built; otherwise the authentication manager
    // signs the test account in as the start-up does, so the screens behind it are reached.
    crawl.push_back(
        Make("Sign-in", {PanelTypes::Register, PanelTypes::Login}, {},
             [](const FirebaseGameLoopReferences&) {
                 using PanelTypes::Login;
                 // The first two steps are tied to the sign-up panel and the remaining ones to the
                 // login panel. When the platform opens straight on login, the sign-up steps drop
                 // out and the rest still applies.
                 Step waitRegister = WaitPanel(PanelTypes::Register);
                 waitRegister.onlyWhileOpen = PanelTypes::Register;
                 Step showLogin = Tap(P(PanelTypes::Register, "switchToLogin"), Opens(Login));
                 showLogin.onlyWhileOpen = PanelTypes::Register;
                 // An account that has already accepted the terms goes directly to the balance.
                 Expect signedIn = Opens(PanelTypes::AcceptTerms);
                 signedIn.orPanel = Balance;
                 Steps login{WaitPanel(Login), Type(P(Login, "inputFieldEmail"), "email"),
                             Type(P(Login, "inputFieldPassword"), "password"),
                             Tap(P(Login, "login"), signedIn)};
                 // The guard is set before the steps are joined, so it does not overwrite the
                 // sign-up guard on the two steps placed in front.
                 for (Step& step : login)
                     step.onlyWhileOpen = Login;
                 Steps s{waitRegister, showLogin};
                 s.insert(s.end(), login.begin(), login.end());
                 return s;
             }));
    Section signIn = Make("Sign-in through the authentication manager", {}, {},
                          [](const FirebaseGameLoopReferences&) {
                              Step s;
                              // This step acts on no screen, so it has no ref from which Label
                              // could make a name.
                              s.name =
                                  "sign the test account in through the authentication manager";
                              s.action = A::SignIn;
                              return Steps{s};
                          });
    // Names the panels whose sign-in this section replaces, so that the account is not signed in
    // twice.
    signIn.insteadOf = {PanelTypes::Register, PanelTypes::Login};
    crawl.push_back(std::move(signIn));
    crawl.push_back(Make("Terms acceptance", {PanelTypes::AcceptTerms, Balance}, {},
                         [](const FirebaseGameLoopReferences&) {
                             Steps s{WaitPanel(PanelTypes::AcceptTerms),
                                     Tap(P(PanelTypes::AcceptTerms, "confirm"), Opens(Balance))};
                             // With the terms accepted earlier, the balance is already open and
                             // neither step applies.
                             for (Step& step : s)
                                 step.onlyWhileOpen = PanelTypes::AcceptTerms;
                             return s;
                         }));
    // The balance shows its transactions as a plain list, not in a drawer of their own.
    Section transactions =
        Make("Transactions drawer", {Balance}, {}, [](const FirebaseGameLoopReferences&) {
            const Ref drawer = P(Balance, "transactionsDrawer");
            return Steps{Tap(P(Balance, "transactionsHeader")),
                         Tap(P(Balance, "refresh")),
                         Tap(P(Balance, "transactionsHeader")),
                         Drag(drawer, {1, 0}, 1, 0),
                         Drag(drawer, {-1, 0}, 1, 0),
                         Drag(drawer, {1, 0}, 3, 1),
                         Drag(drawer, {-1, 0}, 3, 1)};
        });
    // The reason is stored with the section, which stays in the crawl, so the omission can be
    // reported instead of passing unnoticed.
    transactions.notInProduct =
        "the balance lists its transactions in place; there is no drawer to drag";
    crawl.push_back(std::move(transactions));
    crawl.push_back(
        Make("Balance", {Balance}, {PopUpTypes::OneButton}, [](const FirebaseGameLoopReferences&) {
            const Ref drawer = P(Balance, "drawer");
            // When the account's currency is IOTA its withdrawal first says, in a pop-up, that
            // the old wallet's addresses no longer receive payouts.
            Step notice[] = {WaitPopUp(PopUpTypes::OneButton),
                             Tap(Q(PopUpTypes::OneButton, "button"), Hides(PopUpTypes::OneButton))};
            // Both steps are tied to the pop-up being open. With a currency other than IOTA there
            // is no notice, and the wait would otherwise have nothing to wait for.
            for (Step& step : notice)
                step.onlyWhilePopUp = PopUpTypes::OneButton;
            // The convert button is tapped twice to try two ways of handling the drawer: once
            // followed by its close button, once by a drag. The notice steps come directly after
            // the withdraw tap because that tap is what brings the pop-up, and it has to be gone
            // before the last drag.
            return Steps{WaitPanel(Balance),
                         Tap(P(Balance, "refresh")),
                         Tap(P(Balance, "convertNow")),
                         Tap(P(Balance, "drawerClose")),
                         Tap(P(Balance, "convertNow")),
                         Drag(drawer, {0, -0.8f}, 1, 0),
                         Tap(P(Balance, "withdraw")),
                         notice[0],
                         notice[1],
                         Drag(drawer, {0, -0.8f}, 3, 1)};
        }));
    Section header = Make("Drawer header", {Balance}, {}, [](const FirebaseGameLoopReferences&) {
        return Steps{Tap(P(Balance, "drawerHeader"))};
    });
    header.notInProduct =
        "the balance's drawer has no header; it opens from its convert and withdraw buttons";
    crawl.push_back(std::move(header));
    crawl.push_back(Make("Coming soon", {Balance, PanelTypes::ComingSoon}, {},
                         [](const FirebaseGameLoopReferences&) {
                             using PanelTypes::ComingSoon;
                             // Starts and ends on the balance, as do the two sections after this
                             // one, so the three can be reordered among themselves.
                             return Steps{Tap(P(Balance, "comingSoon"), Opens(ComingSoon)),
                                          WaitPanel(ComingSoon), Wait(5.0f),
                                          Tap(P(ComingSoon, "buttonBack"), Opens(Balance)),
                                          WaitPanel(Balance)};
                         }));
    // The explainer opened from the balance goes back by its moon, as its skip does.
    crawl.push_back(Make(
        "What is IOTA from the balance", {Balance, PanelTypes::WhatIsIOTA}, {},
        [](const FirebaseGameLoopReferences&) {
            using PanelTypes::WhatIsIOTA;
            return Steps{Tap(P(Balance, "whatIsIOTA"), Opens(WhatIsIOTA)), WaitPanel(WhatIsIOTA),
                         Tap(P(WhatIsIOTA, "buttonMoon"), Opens(Balance)), WaitPanel(Balance)};
        }));
    crawl.push_back(
        Make("Streaks", {Balance, PanelTypes::Streaks}, {}, [](const FirebaseGameLoopReferences&) {
            using PanelTypes::Streaks;
            return Steps{Tap(P(Balance, "streaks"), Opens(Streaks)), WaitPanel(Streaks), Wait(1.0f),
                         Tap(P(Streaks, "back"), Opens(Balance)), WaitPanel(Balance)};
        }));
    crawl.push_back(Make("Currencies", {Balance}, {}, [](const FirebaseGameLoopReferences&) {
        // IOTA comes last on purpose for what follows: the next section withdraws and counts on
        // the notice that appears for that currency. Swapping the taps would leave that section
        // waiting for a pop-up.
        return Steps{Tap(P(Balance, "usd")), Tap(P(Balance, "iota"))};
    }));
    // The balance's question sits in the IOTA withdrawal and opens the withdrawal guide; the
    // IOTA explainer is reached from the menu.
    crawl.push_back(
        Make("The withdrawal question on the balance", {Balance, PanelTypes::HowToWithdrawIOTA},
             {PopUpTypes::OneButton}, [](const FirebaseGameLoopReferences&) {
                 using PanelTypes::HowToWithdrawIOTA;
                 // Here the pop-up is expected outright and not guarded, since the section before
                 // has just selected IOTA. The last tap closes the platform, which is the state
                 // the next section needs for its tap on the front overlay.
                 return Steps{Tap(P(Balance, "withdraw"), Shows(PopUpTypes::OneButton)),
                              WaitPopUp(PopUpTypes::OneButton),
                              Tap(Q(PopUpTypes::OneButton, "button"), Hides(PopUpTypes::OneButton)),
                              Tap(P(Balance, "questionIOTA"), Opens(HowToWithdrawIOTA)),
                              WaitPanel(HowToWithdrawIOTA),
                              Wait(1.0f),
                              Tap(P(HowToWithdrawIOTA, "buttonSkip"), Opens(Balance)),
                              WaitPanel(Balance),
                              Tap(P(Balance, "drawerClose")),
                              Tap(P(Balance, "back"), Closes(Balance))};
             }));
    crawl.push_back(Make(
        "Platform again", {Balance, Menu}, {},
        [](const FirebaseGameLoopReferences&) {
            // By now the account is signed in and the terms are accepted, so the balance is
            // expected and not just any panel. The section ends on the menu, where the following
            // ones begin.
            return Steps{Tap(Front("buttonPlatform"), Opens(Balance)), WaitPanel(Balance),
                         Tap(P(Balance, "menu"), Opens(Menu)), WaitPanel(Menu)};
        },
        true));
    Section verify =
        Make("Verify e-mail", {Menu, PanelTypes::VerifyEmail}, {},
             [](const FirebaseGameLoopReferences&) {
                 using PanelTypes::VerifyEmail;
                 return Steps{Tap(P(Menu, "buttonVerifyAccount"), Opens(VerifyEmail)),
                              WaitPanel(VerifyEmail), Wait(1.0f),
                              Tap(P(VerifyEmail, "close"), Opens(Menu)), WaitPanel(Menu)};
             });
    // The condition is on the whole section: when the menu does not show this button, the e-mail
    // steps are left out together. The menu is open before and after, so the next section can
    // start either way.
    verify.onlyWhileShown = P(Menu, "buttonVerifyAccount");
    crawl.push_back(std::move(verify));
    crawl.push_back(
        Make("FAQ", {Menu, PanelTypes::FAQ}, {}, [](const FirebaseGameLoopReferences& r) {
            using PanelTypes::FAQ;
            Steps s{Tap(P(Menu, "buttonFAQ"), Opens(FAQ)), WaitPanel(FAQ)};
            // Rows below the window are dragged into view before their tap.
            const int questions = r.CountOf(P(FAQ, "questions"));
            for (int i = 0; i < questions; ++i) {
                // A question and its answer share the same index, and the answer is tapped a
                // second after its question.
                s.push_back(Tap(P(FAQ, "questions", i)));
                s.push_back(Wait(1.0f));
                s.push_back(Tap(P(FAQ, "answers", i)));
            }
            s.push_back(Scroll(P(FAQ, "scroll")));
            s.push_back(Wait(0.5f));
            s.push_back(Tap(P(FAQ, "back"), Opens(Menu)));
            s.push_back(WaitPanel(Menu));
            return s;
        }));
    crawl.push_back(Make("How it works from the menu", {Menu, HowItWorks}, {},
                         [](const FirebaseGameLoopReferences&) {
                             const Ref slider = P(HowItWorks, "slideHorizontal");
                             // Two drags to one side are matched by two to the other, at both
                             // speeds. No guard is needed as on the first launch, because the menu
                             // tap has just opened the panel.
                             return Steps{Tap(P(Menu, "buttonHowItWorks"), Opens(HowItWorks)),
                                          WaitPanel(HowItWorks),
                                          Drag(slider, {1, 0}, 1, 0),
                                          Drag(slider, {1, 0}, 3, 1),
                                          Drag(slider, {-1, 0}, 1, 0),
                                          Drag(slider, {-1, 0}, 3, 1),
                                          Tap(P(HowItWorks, "buttonSkip"), Opens(Menu)),
                                          WaitPanel(Menu)};
                         }));
    crawl.push_back(Make("What is IOTA from the menu", {Menu, WhatIsIOTA}, {},
                         [](const FirebaseGameLoopReferences&) {
                             const Ref slider = P(WhatIsIOTA, "slideHorizontal");
                             // Has one more drag to each side than the section before, three each
                             // way.
                             return Steps{Tap(P(Menu, "buttonWhatIsIOTA"), Opens(WhatIsIOTA)),
                                          WaitPanel(WhatIsIOTA),
                                          Drag(slider, {1, 0}, 1, 0),
                                          Drag(slider, {1, 0}, 1, 0),
                                          Drag(slider, {1, 0}, 3, 1),
                                          Drag(slider, {-1, 0}, 1, 0),
                                          Drag(slider, {-1, 0}, 1, 0),
                                          Drag(slider, {-1, 0}, 3, 1),
                                          Tap(P(WhatIsIOTA, "buttonSkip"), Opens(Menu)),
                                          WaitPanel(Menu)};
                         }));
    // This panel is left by its skip button, so the default "back" is replaced.
    crawl.push_back(MenuVisit("How to withdraw", PanelTypes::HowToWithdrawIOTA,
                              "buttonHowToWithdraw", false, "buttonSkip"));
    crawl.push_back(
        Make("Terms", {Menu, PanelTypes::Terms}, {}, [](const FirebaseGameLoopReferences&) {
            using PanelTypes::Terms;
            // The terms tab is tapped last, so the panel is left showing the terms again.
            return Steps{Tap(P(Menu, "buttonTerms"), Opens(Terms)),
                         WaitPanel(Terms),
                         Tap(P(Terms, "tabPrivacy")),
                         Tap(P(Terms, "tabTerms")),
                         Tap(P(Terms, "back"), Opens(Menu)),
                         WaitPanel(Menu)};
        }));
    crawl.push_back(
        MenuPopUp("Forgot password", PopUpTypes::ForgotPass, "buttonForgotPassword", false));
    crawl.push_back(
        Make("Referral", {Menu, PanelTypes::Referral}, {}, [](const FirebaseGameLoopReferences&) {
            using PanelTypes::Referral;
            const Ref drawer = P(Referral, "drawer");
            // The drawer is dragged to one side and then the other by the same distance before the
            // panel is left.
            return Steps{Tap(P(Menu, "buttonReferral"), Opens(Referral)),
                         WaitPanel(Referral),
                         Wait(1.0f),
                         Drag(drawer, {1, 0}, 1, 0),
                         Drag(drawer, {-1, 0}, 1, 0),
                         Tap(P(Referral, "back"), Opens(Menu)),
                         WaitPanel(Menu)};
        }));
    // Closed with "cancel", so the test account stays signed in. The sections after this one need
    // it to.
    crawl.push_back(MenuPopUp("Logout", PopUpTypes::Logout, "buttonLogout", true, "cancel"));
    // The deletion asks again in a two-button pop-up; its "no" is tapped, never its "yes".
    crawl.push_back(Make("Delete account", {Menu},
                         {PopUpTypes::DeleteAccount, PopUpTypes::TwoButton},
                         [](const FirebaseGameLoopReferences&) {
                             using PopUpTypes::DeleteAccount;
                             using PopUpTypes::TwoButton;
                             // Built by hand because Type is for the test account's own values,
                             // while this step carries the literal text to enter.
                             Step code;
                             code.ref = Q(DeleteAccount, "inputCode");
                             code.name = Label(code.ref, "type a code into");
                             code.action = A::TypeText;
                             code.text = "000000";
                             // The two-button pop-up opens on top of the deletion pop-up, so they
                             // are closed in reverse order. Once both are gone, the menu is there
                             // for the next section.
                             return Steps{Scroll(P(Menu, "scroll")),
                                          Wait(-1),
                                          Tap(P(Menu, "buttonDeleteAccount"), Shows(DeleteAccount)),
                                          WaitPopUp(DeleteAccount),
                                          Wait(1.0f),
                                          code,
                                          Tap(Q(DeleteAccount, "buttonDelete"), Shows(TwoButton)),
                                          WaitPopUp(TwoButton),
                                          Tap(Q(TwoButton, "close"), Hides(TwoButton)),
                                          Tap(Q(DeleteAccount, "close"), Hides(DeleteAccount))};
                         }));
    crawl.push_back(Make("Language", {Menu, PanelTypes::Language, Balance}, {},
                         [](const FirebaseGameLoopReferences& r) {
                             using PanelTypes::Language;
                             // Opens the language panel a first time, so that the loop can begin
                             // with it open.
                             Steps s{Scroll(P(Menu, "scroll")), Wait(-1),
                                     Tap(P(Menu, "buttonLanguage"), Opens(Language))};
                             const int languages = r.CountOf(P(Language, "languages"));
                             // Each pass starts with the language panel opening and ends by
                             // opening it again, so the steps after the loop hold for any number
                             // of languages, zero included. A pass adds 12 steps: two languages
                             // give 3 + 24 + 3 = 30.
                             for (int i = 0; i < languages; ++i) {
                                 s.push_back(WaitPanel(Language));
                                 s.push_back(Tap(P(Language, "languages", i)));
                                 s.push_back(Tap(P(Language, "back"), Opens(Menu)));
                                 s.push_back(WaitPanel(Menu));
                                 // Goes out to the balance and back, so both it and the menu are
                                 // shown in the language just chosen.
                                 s.push_back(Tap(P(Menu, "buttonClose"), Opens(Balance)));
                                 s.push_back(WaitPanel(Balance));
                                 s.push_back(Wait(1.0f));
                                 s.push_back(Tap(P(Balance, "menu"), Opens(Menu)));
                                 s.push_back(WaitPanel(Menu));
                                 // The menu has been closed and reopened in between, so it is
                                 // scrolled again before the language entry is tapped.
                                 s.push_back(Scroll(P(Menu, "scroll")));
                                 s.push_back(Wait(-1));
                                 s.push_back(Tap(P(Menu, "buttonLanguage"), Opens(Language)));
                             }
                             // The language tapped last stays chosen for the sections that follow.
                             // Their refs go by field name and not by visible text, so they do not
                             // depend on it.
                             s.push_back(WaitPanel(Language));
                             s.push_back(Tap(P(Language, "back"), Opens(Menu)));
                             s.push_back(WaitPanel(Menu));
                             return s;
                         }));
    crawl.push_back(MenuVisit("Sound", PanelTypes::Sound, "buttonSound", true));
    crawl.push_back(
        Make("Leave the platform", {Menu, Balance}, {}, [](const FirebaseGameLoopReferences&) {
            // Leaves by way of the balance, since the menu's close button leads there and the
            // balance's back button is what closes the platform.
            return Steps{Tap(P(Menu, "buttonClose"), Opens(Balance)), WaitPanel(Balance),
                         Tap(P(Balance, "back"), Closes(Balance))};
        }));
    crawl.push_back(Make("Complete", {}, {}, [](const FirebaseGameLoopReferences&) {
        // The log text matches the one in the first section, so the two lines mark the crawl's
        // beginning and end in a log. The wait comes after the text, leaving three seconds before
        // the crawl is over.
        return Steps{Log("CoroutinePlatformCrawl Complete"), Wait(3.0f)};
    }));
    return crawl;
}

}  // namespace devtools
