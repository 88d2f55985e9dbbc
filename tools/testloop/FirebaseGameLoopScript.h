#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "platform/facade/PanelTypes.h"
#include "platform/ui/PopUpTypes.h"

namespace devtools {

class FirebaseGameLoopReferences;

// What the automated test loop does, as data: sections of steps, each step naming the View
// handle it acts on by the screen and the field name the screen's View declares.
//
// A section lists the screens it needs. When one of them is not in this build (not in the
// panel manager's or the pop-up manager's table), every step of the section is skipped and
// counted as skipped (never as passed), and the section is named in the summary; so a screen that
// lands later is walked as soon as it is built, with no change here as long as its View uses the
// field names below.
//
// Field names the crawl asks for, per screen (a screen that is built with other names makes
// the step that asks fail with the name it looked for):
//   front overlay: buttonPlatform
//   HowItWorks: slideHorizontal, buttonGetStarted, buttonSkip
//   Register: switchToLogin     Login: inputFieldEmail, inputFieldPassword, login
//   AcceptTerms: confirm
//   Balance: back, menu, streaks, refresh, convertNow, withdraw, drawer, drawerClose, usd,
//            iota, questionIOTA
//   ComingSoon: buttonBack     Streaks: back     HowToWithdrawIOTA: buttonSkip
//   WhatIsIOTA: slideHorizontal, buttonSkip     VerifyEmail: close
//   MainMenu: scroll, buttonClose, buttonFAQ, buttonHowItWorks, buttonWhatIsIOTA,
//             buttonHowToWithdraw, buttonTerms, buttonForgotPassword, buttonReferral,
//             buttonLogout, buttonDeleteAccount, buttonLanguage, buttonSound,
//             buttonVerifyAccount
//   FAQ: scroll, back, questions[], answers[]     Terms: back, tabTerms, tabPrivacy
//   Referral: back, drawer     Language: scroll, back, languages[]     Sound: back
//   pop-ups OneButton: button; TwoButton: close; Logout: cancel; ForgotPass: close;
//            DeleteAccount: inputCode, buttonDelete, close
class FirebaseGameLoopScript {
  public:
    // A handle of a screen's View.
    struct Ref {
        enum class Screen { Panel, PopUp, Front };
        Screen screen = Screen::Panel;
        kavo::PanelTypes panel = kavo::PanelTypes::None;
        kavo::PopUpTypes popUp = kavo::PopUpTypes::OneButton;
        std::string field;
        int index = -1;  // the position in a list field; -1 for a single handle
    };
    // What must hold once a tap has done its work; a step fails when it does not in time.
    struct Expect {
        // AnyPanelOpen: the platform is open, on whichever panel the account's state leads to.
        enum class Kind { Nothing, PanelOpen, PanelClosed, PopUpOpen, PopUpClosed, AnyPanelOpen };
        Kind kind = Kind::Nothing;
        kavo::PanelTypes panel = kavo::PanelTypes::None;
        kavo::PopUpTypes popUp = kavo::PopUpTypes::OneButton;
        // PanelOpen: this panel instead also does (None: only `panel`).
        kavo::PanelTypes orPanel = kavo::PanelTypes::None;
    };
    struct Step {
        enum class Action {
            Log,             // writes `text` to the log
            Wait,            // `seconds` of game time
            Tap,             // a synthetic tap at the centre of `ref`
            WaitPanel,       // until `ref.panel` is open and still, then the settled delay
            WaitPopUp,       // until `ref.popUp` shows, then the settled delay
            Drag,            // a pointer drag on `ref` by `distance` over `seconds`
            ScrollToBottom,  // the scroll view `ref` at its bottom
            Type,            // `text` ("email" or "password": the test account's) into `ref`
            TypeText,        // `text` as it is into `ref`
            SignIn,          // the test account through the authentication manager
        };
        std::string name;
        Action action = Action::Log;
        Ref ref{};
        Expect expect{};
        // Wait: seconds; a negative value waits the settings' delay after a tap.
        float seconds = 0.0f;
        // Drag: on a slider (kavo::Slide) x + y times the way from its first target to its
        // second (1: one page "left", or the drawer's travel; -1 back); on anything else, in
        // widths and heights of the step's panel.
        engine::Vector2 distance{};
        int curve = 0;  // Drag: 0 or 1, the settings' two drag curves
        std::string text;
        // When set, the step is done only while this panel is open, and skipped (counted as
        // skipped) otherwise: the sign-up panel shows only for a player without a remembered
        // e-mail.
        kavo::PanelTypes onlyWhileOpen = kavo::PanelTypes::None;
        // When set, the step is done only while no panel is open (the front overlay shows):
        // on a first launch the platform opens by itself on the how-it-works panel.
        bool onlyWhilePlatformClosed = false;
        // When set, the step is done only while this pop-up shows: the IOTA withdrawal's
        // notice shows only when IOTA is the balance's currency.
        std::optional<kavo::PopUpTypes> onlyWhilePopUp;
    };
    struct Section {
        std::string name;
        std::vector<kavo::PanelTypes> panels;
        std::vector<kavo::PopUpTypes> popUps;
        bool needsFront = false;
        // A stand-in: it runs only when one of these panels is not built, and is neither run
        // nor skipped otherwise.
        std::vector<kavo::PanelTypes> insteadOf;
        // When set, what the section walks does not exist in this product (though its
        // screens may): its steps are skipped and counted, the section named, with this
        // reason.
        std::string notInProduct;
        // When it names a handle, the section runs only while that handle is shown; otherwise
        // its steps are counted as not needed (the verification row shows only for an
        // account whose e-mail is not verified).
        std::optional<Ref> onlyWhileShown;
        // The steps, made when the section starts (lists such as the FAQ's questions come
        // from the screen as built).
        std::function<std::vector<Step>(const FirebaseGameLoopReferences&)> steps;
    };

    // Scenario 1: the platform crawl, from the front overlay through every panel and pop-up
    // and back to the game.
    static std::vector<Section> PlatformCrawl();
    // The enumeration member's name ("MainMenu"); "" for a value outside it.
    static std::string PanelName(kavo::PanelTypes type);
};

}  // namespace devtools
