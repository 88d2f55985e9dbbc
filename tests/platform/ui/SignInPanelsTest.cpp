// The sign-in, sign-up, verification, acceptance and terms panels as the app builds them,
// driven through taps and typed text; and the terms documents' conversion and split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/ui/ButtonOpenPlatform.h"
#include "platform/ui/ConvertHTMLToString.h"
#include "platform/ui/IAccountService.h"
#include "platform/ui/ISignInAnalytics.h"
#include "platform/ui/PanelAcceptTerms.h"
#include "platform/ui/PanelFront.h"
#include "platform/ui/PanelLogin.h"
#include "platform/ui/PanelRegister.h"
#include "platform/ui/PanelTerms.h"
#include "platform/ui/PanelVerifyEmail.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PopUpDeleteAccount.h"
#include "platform/ui/PopUpDeletePlatformEvents.h"
#include "platform/ui/PopUpForgotPassword.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpTwoButton.h"
#include "platform/ui/SignInInput.h"
#include "platform/ui/TermsDocuments.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"
#include "platform/ui/widgets/KeyboardSlide.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo::testing {
namespace {

// Takes the midpoint of two opposite world corners, 0 at the lower left and 2 at the upper right:
// corners at (10, 20) and (30, 60) give (20, 40). The corners are read at the moment of the call,
// so a component that has slid or been laid out anew is found where it is now.
engine::Vector2 Centre(const engine::Component& c) {
    auto corners = engine::RectTransform::Of(c.gameObject()).GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// Every operation asked for, as "signin:a@b.co:secret", "signup:...", "reset:...",
// "resend", "check".
class RecordingAccount final : public IAccountService {
  public:
    // The fake notes the request and sends no answer, so a panel that asked stays in its waiting
    // state. A test plays the service's reply itself by invoking the matching FirebaseManager
    // event.
    void SignInUser(std::string_view e, std::string_view p) override {
        calls.push_back("signin:" + std::string(e) + ":" + std::string(p));
    }
    void CreateUserAccount(std::string_view e, std::string_view p) override {
        calls.push_back("signup:" + std::string(e) + ":" + std::string(p));
    }
    void SendForgotPasswordEmail(std::string_view e) override {
        calls.push_back("reset:" + std::string(e));
    }
    void SendVerificationEmail() override { calls.push_back("resend"); }
    void CheckEmailVerification() override { calls.push_back("check"); }
    std::vector<std::string> calls;
};

// Keeps one short word per recorded step in the order they arrive, so that a test can compare the
// whole sequence and notice a step that is repeated, skipped or out of place.
class RecordingSignInAnalytics final : public ISignInAnalytics {
  public:
    void RecordSignUpView() override { events.push_back("view"); }
    void RecordSignUpEnsureEmailView() override { events.push_back("ensure"); }
    void RecordFirstSignUp() override { events.push_back("signup"); }
    void RecordPolicyAgreement() override { events.push_back("policy"); }
    std::vector<std::string> events;
};

// The platform's screens with account data, a recording account service and the asset
// folder's terms documents.
class SignIn : public ::testing::Test, public engine::testing::UiFixture {
  public:
    // The context hands the screens pointers to the fixture's own members, so a test can change
    // the account, the terms or the keyboard share after the build. The tutorial mark and the term
    // source are set before BuildPlatformUI, so the screens are built with both in place.
    SignIn() {
        // These tests start from the sign-in panels, past the tutorial of a first launch.
        account.user.SetUserViewingHowItWorks();
        settings = UISettings::FromTheme(theme);
        ui.SetTermSource(&terms);
        PlatformUIContext c;
        c.ui = &ui;
        c.theme = &theme;
        c.settings = &settings;
        c.assetFolder = NUMBRAWL_ASSET_DIR;
        c.userData = &account.user;
        c.account = &service;
        c.signInAnalytics = &funnel;
        // The callback captures the fixture and reads the field at each call. A test can therefore
        // raise or drop the keyboard in mid-test by assigning keyboardShare; a plain number copied
        // here would stay at its first value.
        c.keyboardShare = [this] { return keyboardShare; };
        parts = BuildPlatformUI(engine.GetScene(), nullptr, c);
        Frame();
    }
    // The UI root lives in the fixture base and is destroyed after this class's members, so the
    // pointer to the terms is taken back while they still exist.
    ~SignIn() { ui.SetTermSource(nullptr); }

    // The immediate transition leaves no slide to wait for, and two frames pass before the test
    // looks at the panel or taps on it.
    void Open(PanelTypes type) {
        parts.panelManager->OpenPanel(type, TransitionTypes::Immediate);
        Frame(2);
    }
    // The event system gets only a position, not the component. The tap therefore exercises hit
    // testing as well: a button that is covered or off the screen does not react just because a
    // test names it.
    void Tap(const engine::Component& c) {
        ui.Events().Tap(Centre(c));
        Frame();
    }
    // Taps the field, clears it and types `text` as a keyboard would.
    void Type(engine::InputField& field, const std::string& text) {
        // Emptying the field first lets a test type into the same field again without the previous
        // text staying in front of the new one.
        field.SetText("");
        ui.Events().Tap(Centre(field));
        ui.Events().SendText(text);
        Frame();
    }
    // The message kind shown, or NONE.
    POPUP_TYPE Shown() const {
        // Looks at the one-button message alone. An open two-button question or a form pop-up
        // still reads as NONE, and the tests that expect those ask the pop-up itself.
        return parts.oneButton->IsOpen() ? parts.oneButton->Kind() : POPUP_TYPE::NONE;
    }
    void DismissPopUps() {
        // Closes from the last opened pop-up back to the first. No frame runs inside the loop, so
        // it ends only because Close takes a pop-up off the open list at once; a close that waited
        // for an animation would spin here forever.
        while (parts.popUpManager->IsAnyPopUpOpen())
            parts.popUpManager->OpenPopUps().back()->Close();
        Frame();
    }

    engine::Theme theme;
    UISettings settings;
    // Filled by language and then by term, as in tables["en"]["some_term"]. The tests that check a
    // text set its entry before they open the panel.
    engine::testing::MemoryTerms terms;
    Account account;
    RecordingAccount service;
    RecordingSignInAnalytics funnel;
    // The on-screen keyboard's share of the screen's height while a field takes typing.
    float keyboardShare = 0.0f;
    PlatformUIParts parts;
};

// Two different rules meet here. A space is dropped wherever it stands, while other white space
// goes only from the ends: "pa ss\tword" loses its space but keeps the inner tab, and "\t pass \t"
// loses everything around the word. Text made of spaces alone becomes empty, which the panels then
// treat as missing input.
TEST(SignInInputCleaning, SpacesGoAnywhereAndWhiteSpaceAtTheEnds) {
    struct Case {
        const char* typed;
        const char* clean;
    } cases[] = {
        {" a@b.co ", "a@b.co"},        {"a @b. co", "a@b.co"},
        {"\ta@b.co\n", "a@b.co"},      {"   ", ""},
        {"pa ss\tword", "pass\tword"}, {"\t pass \t", "pass"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignInInput::Clean(c.typed), c.clean) << '"' << c.typed << '"';
}

// The cases walk through the checks on cleaned text. Three spaces count as a missing address and
// not as an invalid one, and the accepted address reaches the service without its outer spaces.
// The two last passwords sit on either side of the length limit: "four" with four characters is
// refused, "fives" with five goes through.
TEST_F(SignIn, SignInChecksWhatWasTypedBeforeAskingTheService) {
    struct Case {
        std::string email, password;
        POPUP_TYPE refused;  // NONE: the service is asked
    } cases[] = {
        {"", "secret", POPUP_TYPE::INPUT_EMAIL_MISSING},
        {"   ", "secret", POPUP_TYPE::INPUT_EMAIL_MISSING},
        {"ann@example.com", "", POPUP_TYPE::INPUT_PASSWORD_MISSING},
        {"ann@", "secret", POPUP_TYPE::INVALID_EMAIL},
        {" ann@example.com ", "four", POPUP_TYPE::INVALID_PASSWORD},
        {" ann@example.com ", "fives", POPUP_TYPE::NONE},
    };
    PanelLogin& login = *parts.login;
    Open(PanelTypes::Login);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email + "/" + c.password);
        // The recorder is shared by all the cases, so it is emptied before each one; otherwise the
        // check for no calls would see those of an earlier case.
        service.calls.clear();
        Type(login.GetView().inputFieldEmail->TextInput(), c.email);
        Type(login.GetView().inputFieldPassword->TextInput(), c.password);
        Tap(*login.GetView().login);
        EXPECT_EQ(Shown(), c.refused);
        if (c.refused == POPUP_TYPE::NONE) {
            // The comparison covers the whole list, so a second request from the same tap would
            // fail as well as a wrong one.
            EXPECT_EQ(service.calls, std::vector<std::string>{"signin:ann@example.com:fives"});
            EXPECT_TRUE(login.IsWaiting()) << "busy until the answer";
        } else {
            EXPECT_TRUE(service.calls.empty());
        }
        DismissPopUps();
    }
}

// Follows what the panel remembers from one attempt to the next. After "incorrect_password" the
// same address and password are refused on the spot, with no call. Changing to the second address
// empties that memory, and "user_not_found" adds nothing to it, so the repeated attempt there asks
// the service again.
TEST_F(SignIn, ARefusedPasswordIsAnsweredAtOnceUntilTheEmailChanges) {
    PanelLogin& login = *parts.login;
    Open(PanelTypes::Login);
    auto attempt = [&](const std::string& email) {
        // Each attempt starts from an empty list, so a size of 1 afterwards means that this
        // attempt reached the service and 0 that the panel answered by itself.
        service.calls.clear();
        Type(login.GetView().inputFieldEmail->TextInput(), email);
        Type(login.GetView().inputFieldPassword->TextInput(), "wrong1");
        Tap(*login.GetView().login);
    };
    attempt("ann@example.com");
    ASSERT_EQ(service.calls.size(), 1u);
    // Stands for the service's reply. The panel hears it through this static event and not through
    // the account object it asked.
    FirebaseManager::OnLoginFailed.Invoke("incorrect_password");
    Frame();
    EXPECT_FALSE(login.IsWaiting()) << "a failure ends the busy state";

    attempt("ann@example.com");
    EXPECT_TRUE(service.calls.empty());
    EXPECT_EQ(Shown(), POPUP_TYPE::INCORRECT_PASSWORD);
    DismissPopUps();

    attempt("bob@example.com");
    EXPECT_EQ(service.calls.size(), 1u) << "another address forgets the refused passwords";
    FirebaseManager::OnLoginFailed.Invoke("user_not_found");
    Frame();
    attempt("bob@example.com");
    EXPECT_EQ(service.calls.size(), 1u) << "only a wrong password is remembered";
}

// The old password is put into the field before the panel opens, so finding it empty afterwards
// shows that opening clears it. The address is taken from the user data at the same moment.
TEST_F(SignIn, LoginShowsTheLastEmailAndForgetsThePassword) {
    account.user.SetLastUserEmail("ann@example.com");
    PanelLogin& login = *parts.login;
    login.GetView().inputFieldPassword->TextInput().SetText("left over");
    Open(PanelTypes::Login);
    EXPECT_EQ(login.GetView().inputFieldEmail->TextInput().text(), "ann@example.com");
    EXPECT_EQ(login.GetView().inputFieldPassword->TextInput().text(), "");
}

// The login panel keeps the field being typed in above the on-screen keyboard, rests while a
// pop-up shows (its own field is typed in over the panel) and when the typing ends, and never
// moves without a keyboard (a desktop).
TEST_F(SignIn, LoginKeepsTheTypedFieldAboveTheKeyboardAndRestsUnderAPopUp) {
    const PanelLogin::View& v = parts.login->GetView();
    ASSERT_NE(v.keyboardSlide, nullptr);
    Open(PanelTypes::Login);
    // How far the sliding content has moved up from its resting place; 0 means at rest.
    const auto lift = [&] {
        return engine::RectTransform::Of(v.keyboardSlide->gameObject()).anchoredPosition().y;
    };
    // World y grows upwards, so the first corner gives the lower edge, which is the edge a
    // keyboard covers first.
    const auto bottom = [](const engine::Component& c) {
        return engine::RectTransform::Of(c.gameObject()).GetWorldCorners()[0].y;
    };
    const float screen = ui.ScreenSize().y;
    // The keyboard's top is given from the field's bottom at rest, in screen heights.
    const struct {
        const char* field;
        const engine::Component* input;
        float overField;
        bool rises;
    } cases[] = {
        {"e-mail covered", &v.inputFieldEmail->TextInput(), 0.1f, true},
        {"password covered", &v.inputFieldPassword->TextInput(), 0.25f, true},
        {"password clear of the keyboard", &v.inputFieldPassword->TextInput(), -0.1f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Places the keyboard's top relative to the field, so the case does not depend on the
        // layout. On a screen 2000 high with the field's bottom at 600, an overField of 0.1 gives
        // a share of 0.4 and a top at 800, so the field has to rise by 200 plus KeyboardOffset.
        // This works only while the content is at rest, which is why each case ends by bringing it
        // down again.
        keyboardShare = bottom(*c.input) / screen + c.overField;
        Tap(*c.input);
        // Gives the slide about a second to finish, since the checks below are on its end position
        // and not on the way there.
        Frame(64);
        if (c.rises) {
            EXPECT_GT(lift(), 0.0f);
            EXPECT_NEAR(bottom(*c.input), keyboardShare * screen + settings.KeyboardOffset, 2.0f);
        } else {
            // An exact zero is right here: content that has no reason to move has not left its
            // starting value, so no tolerance is needed.
            EXPECT_EQ(lift(), 0.0f);
        }
        // A tap beside the fields (on the title) ends the typing: the keyboard goes, the
        // content comes down.
        ui.Events().Tap({ui.ScreenSize().x / 2, screen - 100.0f});
        Frame(64);
        EXPECT_FALSE(ui.Events().WantsTextInput());
        EXPECT_EQ(lift(), 0.0f);
    }

    // No on-screen keyboard (a desktop): the field stays where it is.
    keyboardShare = 0.0f;
    Tap(v.inputFieldPassword->TextInput());
    Frame(64);
    EXPECT_EQ(lift(), 0.0f);

    // A keyboard over three quarters of the screen covers the password field, so the panel is
    // already lifted when the pop-up opens. The assertion on the lift stops the test early, as
    // coming to rest would prove nothing if the panel had not risen.
    keyboardShare = 0.75f;
    Tap(v.inputFieldPassword->TextInput());
    Frame(64);
    ASSERT_GT(lift(), 0.0f);
    Tap(*v.forgotPass);
    Frame(32);
    ASSERT_TRUE(parts.forgotPassword->IsOpen());
    Tap(parts.forgotPassword->GetView().inputFieldEmail->TextInput());
    Frame(64);
    // Shows that typing is still going on, now in the pop-up's field. The zero lift below is
    // therefore due to the pop-up and not to the keyboard having gone.
    ASSERT_TRUE(ui.Events().WantsTextInput());
    EXPECT_EQ(lift(), 0.0f) << "the panel rose under a pop-up";
    DismissPopUps();
    Tap(v.inputFieldPassword->TextInput());
    Frame(64);
    EXPECT_GT(lift(), 0.0f) << "the avoidance stayed off after the pop-up";
}

// The reminder about the address belongs to the end of editing and not to the sign-up button, so
// it appears even for "new@", which the button then refuses as invalid. It is used up by that
// first address: two later rounds with a valid one bring no message.
TEST_F(SignIn, SignUpChecksTheAddressAndRemindsAboutItOnce) {
    PanelRegister& reg = *parts.signUp;
    Open(PanelTypes::Register);
    engine::InputField& email = reg.GetView().inputFieldEmail->TextInput();
    engine::InputField& password = reg.GetView().inputFieldPassword->TextInput();

    Type(password, "secret");
    Tap(*reg.GetView().signUp);
    EXPECT_EQ(Shown(), POPUP_TYPE::INPUT_EMAIL_MISSING);
    DismissPopUps();
    Type(email, "new@");
    // Typing the password taps its field, which takes the focus from the address. That loss of
    // focus is what brings up the reminder checked on the next line.
    Type(password, "secret");
    EXPECT_EQ(Shown(), POPUP_TYPE::SIGNUP_ENSURE_EMAIL) << "the first address typed";
    DismissPopUps();
    Tap(*reg.GetView().signUp);
    EXPECT_EQ(Shown(), POPUP_TYPE::INVALID_EMAIL);
    DismissPopUps();

    for (int round = 0; round < 2; ++round) {
        Type(email, "new@example.com");
        Type(password, "secret");  // focus moves on: the address's editing ends
        EXPECT_EQ(Shown(), POPUP_TYPE::NONE) << "the reminder comes once";
        DismissPopUps();
    }
    Tap(*reg.GetView().signUp);
    EXPECT_EQ(service.calls, std::vector<std::string>{"signup:new@example.com:secret"});
    EXPECT_TRUE(reg.IsWaiting());
    // The waiting state is read straight after the event with no frame between, so the panel has
    // to leave it inside the handler itself.
    FirebaseManager::OnSignUpFailure.Invoke("email_in_use", "new@example.com", "");
    EXPECT_FALSE(reg.IsWaiting());
    // The whole sequence is compared, so each step must be recorded once, in this order, although
    // the address was edited three times and the button tapped three times.
    EXPECT_EQ(funnel.events, (std::vector<std::string>{"view", "ensure", "signup"}));
}

TEST_F(SignIn, TheVerificationMessageNamesTheAddressAndChecksAgain) {
    terms.tables["en"]["verfiy_email_message"] = "Link sent to {0}.";
    // The address has to be in the user data before the panel opens, as the message is expected to
    // have it in place of {0} as soon as it shows.
    account.user.SetUserData("token", "ann@example.com", "");
    PanelVerifyEmail& verify = *parts.verifyEmail;
    Open(PanelTypes::VerifyEmail);
    EXPECT_EQ(verify.GetView().message->DisplayedText(), "Link sent to ann@example.com.");
    Tap(*verify.GetView().checkAgain);
    EXPECT_EQ(service.calls, std::vector<std::string>{"check"});
    // A negative answer brings up a message and a positive one closes the panel. Both take effect
    // within the event, as no frame runs before the checks.
    FirebaseManager::OnEmailVerificationStatus.Invoke(false);
    EXPECT_EQ(Shown(), POPUP_TYPE::EMAIL_NOT_VERIFIED_YET);
    DismissPopUps();
    FirebaseManager::OnEmailVerificationStatus.Invoke(true);
    EXPECT_FALSE(verify.IsOpen());
}

TEST_F(SignIn, ThePrivacyLinkOpensTheReaderOnThePolicyAndBackReturns) {
    terms.tables["en"]["accept_terms_agreement"] =
        R"(Agree to <link="terms">TERMS</link> and <link="privacy">PRIVACY</link>)";
    PanelAcceptTerms& accept = *parts.acceptTerms;
    PanelTerms& reader = *parts.terms;
    Open(PanelTypes::AcceptTerms);
    engine::Text& agreement = *accept.GetView().textAgreement;
    // Link positions come from the laid-out text, so the layout is brought up to date before any
    // point is asked about.
    agreement.UpdateLayout();
    // Search the label's rectangle for a point on the privacy link, as a finger would land.
    const auto corners = engine::RectTransform::Of(agreement.gameObject()).GetWorldCorners();
    // A negative x marks that nothing has been found yet. Both loops stop on the first hit, and
    // the assertion after them turns a search without a hit into a clear failure instead of a tap
    // off the screen.
    engine::Vector2 at{-1, -1};
    for (float y = corners[0].y; y <= corners[2].y && at.x < 0; y += 4)
        for (float x = corners[0].x; x <= corners[2].x && at.x < 0; x += 4)
            if (agreement.FindLinkAt({x, y}) == "privacy")
                at = {x, y};
    ASSERT_GE(at.x, 0.0f) << "the privacy link is on screen";
    ui.Events().Tap(at);
    // Runs enough frames for the transition between the two panels to end, so that the open states
    // below are final.
    Frame(40);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.CurrentType(), TermTypes::PrivacyPolicy);
    EXPECT_TRUE(reader.PrivacyLabels().front()->gameObject().activeSelf());
    EXPECT_FALSE(reader.TermsLabels().front()->gameObject().activeSelf());
    Tap(*reader.GetView().back);
    Frame(40);
    EXPECT_TRUE(accept.IsOpen());
    EXPECT_FALSE(reader.IsOpen());
}

// Drives the send handler directly instead of tapping. A refusal must leave the form open so that
// the address can be corrected, and a valid address is sent without its spaces and closes the
// form.
TEST_F(SignIn, PasswordResetStaysOpenUntilTheAddressIsRight) {
    parts.popUpManager->OpenPopUp(PopUpTypes::ForgotPass);
    Frame();
    PopUpForgotPassword& reset = *parts.forgotPassword;
    engine::InputField& email = reset.GetView().inputFieldEmail->TextInput();
    for (auto [typed, refused] : {std::pair{"", POPUP_TYPE::INPUT_EMAIL_MISSING},
                                  std::pair{"ann@", POPUP_TYPE::INVALID_EMAIL}}) {
        email.SetText(typed);
        reset.ButtonPressedSend();
        EXPECT_EQ(Shown(), refused);
        EXPECT_TRUE(reset.IsOpen());
        // Closes just the message. DismissPopUps would close the reset form too, and the next case
        // needs it open.
        parts.oneButton->Close();
    }
    email.SetText(" ann@example.com");
    reset.ButtonPressedSend();
    EXPECT_EQ(service.calls, std::vector<std::string>{"reset:ann@example.com"});
    EXPECT_FALSE(reset.IsOpen());
}

// The same button does two things depending on the picture code's age. While the code is live it
// opens the warning; once the time has run out it fetches a new picture and opens nothing.
TEST_F(SignIn, AnExpiredPictureCodeIsRenewedInsteadOfAskingToDelete) {
    terms.tables["en"]["delete_code_timer"] = "New code in <time>";
    parts.popUpManager->OpenPopUp(PopUpTypes::DeleteAccount);
    Frame();
    PopUpDeleteAccount& del = *parts.deleteAccount;
    auto& events = *del.gameObject().GetComponent<PopUpDeletePlatformEvents>();
    EXPECT_EQ(events.CaptchaRequests(), 1) << "a picture is asked for as the pop-up shows";
    EXPECT_EQ(del.GetView().textTimer->DisplayedText(), "New code in 01:54");

    del.GetView().inputCode->SetText("ab12");
    Tap(*del.GetView().buttonDelete);
    ASSERT_TRUE(parts.twoButton->IsOpen()) << "a live code asks once more";
    EXPECT_EQ(parts.twoButton->Kind(), POPUP_TYPE::DELETE_ACCOUNT_WARNING);
    parts.twoButton->Close();

    // Runs 464 steps of a quarter second, 116 seconds in all, which is longer than the 01:54 (114
    // seconds) on the timer. The remaining time must then stand at zero and not below.
    for (int i = 0; i < 4 * 116; ++i)
        engine.StepFrame(0.25);
    EXPECT_EQ(del.timeUntilNextCode(), 0.0f);
    EXPECT_EQ(del.GetView().textTimer->DisplayedText(), "New code in 00:00");
    Tap(*del.GetView().buttonDelete);
    EXPECT_FALSE(parts.twoButton->IsOpen());
    // One request came with the opening, so a total of 2 means that running out and tapping the
    // button led to a single new picture between them.
    EXPECT_EQ(events.CaptchaRequests(), 2);
}

// With "1,000" on show, "1,500" starts the roll, its repeat is dropped as already waiting, and
// "12,000" joins the queue, which gives a count of 2. The count is read before any frame has run
// and includes the value about to be rolled in.
TEST_F(SignIn, TheTokenCounterRollsThroughEachNewValueOnceAndResetShowsTheLast) {
    ButtonOpenPlatform& counter = *parts.front->GetView().buttonPlatform;
    counter.Initialize();
    counter.UpdateTokens("1,000");
    EXPECT_EQ(counter.CurrentTokenValue(), "1,000") << "the first value shows at once";
    EXPECT_FALSE(counter.IsAnimating());

    counter.UpdateTokens("1,500");
    counter.UpdateTokens("1,500");  // already waiting
    counter.UpdateTokens("12,000");
    EXPECT_TRUE(counter.IsAnimating());
    EXPECT_EQ(counter.QueuedCount(), 2u);
    Frame(64 * 3);  // each value: widen, roll and narrow take about a second
    EXPECT_FALSE(counter.IsAnimating());
    EXPECT_EQ(counter.CurrentTokenValue(), "12,000");
    counter.UpdateTokens("12,000");
    EXPECT_FALSE(counter.IsAnimating()) << "the value shown is not rolled in again";

    counter.UpdateTokens("13,000");
    counter.UpdateTokens("14,000");
    // Four frames are far too few for one value, so the reset arrives in the middle of a roll with
    // another value behind it. It must jump to the last value given, "14,000", and not to the one
    // being rolled.
    Frame(4);
    counter.Reset();  // the overlay hides mid-roll
    EXPECT_FALSE(counter.IsAnimating());
    EXPECT_EQ(counter.QueuedCount(), 0u);
    EXPECT_EQ(counter.CurrentTokenValue(), "14,000");
}

// The product name and its dash are cut from the title, inner markup such as bold is dropped, and
// list items are numbered from 1 with an empty line between paragraphs. A title without the
// product name is kept as it is.
TEST(TermsDocument, ConvertsTheSubsetToATitleAndNumberedParagraphs) {
    auto doc = ConvertHTMLToString::Convert(
        "<html><body><h1>Numbrawl - Title</h1>Intro<br><ol><li>A</li><li><b>B</b></li></ol>"
        "</body></html>",
        "Numbrawl");
    ASSERT_TRUE(doc) << doc.Error();
    EXPECT_EQ(doc.Value().header(), "Title");
    EXPECT_EQ(doc.Value().body(), "Intro\n\n1. A\n\n2. B");

    auto listOnly = ConvertHTMLToString::Convert(
        "<body><h1>T</h1><ol><li>A</li><li>B</li></ol></body>", "Numbrawl");
    ASSERT_TRUE(listOnly);
    EXPECT_EQ(listOnly.Value().body(), "1. A\n\n2. B") << "a list at the start keeps number 1";

    // Three inputs the converter must refuse: text outside a body, a body that is not closed, and
    // a body without a title.
    for (const char* broken : {"<h1>T</h1>text", "<body><h1>T</h1>text", "<body>no title</body>"})
        EXPECT_FALSE(ConvertHTMLToString::Convert(broken, "Numbrawl")) << broken;
}

TEST(TermsDocument, LongDocumentsSplitAtLineEndsPastTheInterval) {
    std::string forty;
    // Builds 399 lines of 99 letters and a line end, then 100 letters without one: 40,000
    // characters. Chunks are cut at line ends, so the three expected pieces are two that reach the
    // interval and a shorter rest.
    for (int i = 0; i < 400; ++i)
        forty += std::string(99, 'x') + (i < 399 ? "\n" : "x");
    EXPECT_EQ(PanelTerms::SplitIntoChunks(forty, PanelTerms::CHARACTER_INTERVAL).size(), 3u);
    // Each line gets its line end back when the chunk is put together, so even a text without one
    // comes out as "short\n".
    EXPECT_EQ(PanelTerms::SplitIntoChunks("short", 15000), std::vector<std::string>{"short\n"});
    EXPECT_EQ(PanelTerms::SplitIntoChunks("a\n\nb", 15000), std::vector<std::string>{"a\n\nb\n"})
        << "empty lines are kept";
}

TEST(TermsDocument, EveryLanguageHasBothDocumentsAndNoCodeBecomesAPath) {
    for (const char* code :
         {"zh-CN", "zh-TW", "en", "fr", "de-DE", "it-IT", "ja", "ko", "pt", "ru", "es", "th"}) {
        for (TermTypes type : {TermTypes::TermsOfUse, TermTypes::PrivacyPolicy}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(static_cast<int>(type)));
            PanelTerms::Document doc = TermsDocuments::Load(NUMBRAWL_ASSET_DIR, code, type);
            EXPECT_FALSE(doc.title.empty());
            EXPECT_EQ(doc.title.find("Numbrawl"), std::string::npos) << doc.title;
            EXPECT_GT(doc.text.size(), 500u);
            // Finding a ninth number shows that the numbering ran on through the document, which a
            // check on the length alone would miss.
            EXPECT_NE(doc.text.find("9. "), std::string::npos);
            EXPECT_EQ(doc.text.find('<'), std::string::npos) << "no markup is left";
        }
    }
    // A code outside the known list gives an empty path and is not pasted into a file name. Load
    // then falls back to English, which the comparison of the two titles confirms for "../en".
    EXPECT_EQ(TermsDocuments::RelativePath("../../etc", TermTypes::TermsOfUse), "");
    EXPECT_EQ(TermsDocuments::Load(NUMBRAWL_ASSET_DIR, "../en", TermTypes::TermsOfUse).title,
              TermsDocuments::Load(NUMBRAWL_ASSET_DIR, "en", TermTypes::TermsOfUse).title)
        << "an unknown code reads English";
}

}  // namespace
}  // namespace kavo::testing
