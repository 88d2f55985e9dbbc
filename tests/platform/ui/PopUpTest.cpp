/*
 * Follows a pop-up from the request to its end: the manager fills the one-button, two-button or
 * update pop-up, a tap runs the button's callback and closes it, and analytics hears of it under
 * the name of its kind. The tests check the catalogue behind those names, the texts shown, the
 * order of callback and closing, and requests that find no pop-up. They step a frame between a
 * request and the tap that answers it.
 */
#include <gtest/gtest.h>

#include "UiRig.h"
#include "platform/ui/PopUpCatalogue.h"

namespace kavo::testing {
namespace {

using T = TransitionTypes;

TEST(PopUpCatalogueTable, HasOneRowPerKindInValueOrderAndParsesNames) {
    ASSERT_EQ(PopUpCatalogue::All().size(), static_cast<size_t>(kPopUpTypeCount));
    EXPECT_EQ(PopUpCatalogue::Parse("INCORRECT_CAPTCHA"), POPUP_TYPE::INCORRECT_CAPTCHA);
    // Names are matched exactly, with case; an unknown one gives no value and not a default kind.
    EXPECT_EQ(PopUpCatalogue::Parse("incorrect_captcha"), std::nullopt);
    // A value outside the table gets the NONE row, so a caller of Of still has a row to read.
    EXPECT_EQ(PopUpCatalogue::Of(static_cast<POPUP_TYPE>(500)).type, POPUP_TYPE::NONE);
}

// What each form shows and what analytics hears when it opens and closes.
TEST(PopUpForms, ShowTheirTermsAndReportUnderTheirKind) {
    struct Case {
        const char* name;
        std::function<void(PopUpManager&)> open;
        // The text is compared only in rows with an empty term. The event name is given without
        // the "open:" and "close:" that the check puts in front.
        std::string messageTerm, messageText, buttonTerm, eventName;
    };
    const std::vector<Case> cases{
        {"plain", [](PopUpManager& m) { m.OpenPopUpOneButton(POPUP_TYPE::INVALID_EMAIL, nullptr); },
         "invalid_email_msg", "", "ok_btn", "invalid_email"},
        {"plain captcha",
         [](PopUpManager& m) { m.OpenPopUpOneButton(POPUP_TYPE::INCORRECT_CAPTCHA, nullptr); },
         "incorrect_captcha", "", "ok_btn", "incorrect_captcha"},
        {"plain without a term",
         [](PopUpManager& m) { m.OpenPopUpOneButton(POPUP_TYPE::SUCCESS, nullptr); }, "", "",
         "ok_btn", "success"},
        {"text form",
         [](PopUpManager& m) {
             // The string_view passes finished text, not a term, so the label's term stays empty.
             // This form reports as "onebutton", not under its kind.
             m.OpenPopUpOneButton(POPUP_TYPE::SYSTEM_MESSAGE, std::string_view("Down for repairs"),
                                  "ok_btn", nullptr);
         },
         "", "Down for repairs", "ok_btn", "onebutton"},
        {"long kind",
         [](PopUpManager& m) {
             m.OpenPopUpOneButton(POPUP_TYPE::IOTA_WITHDRAWAL_INCORRECT_ADDRESS, nullptr);
         },
         "iota_withdrawal_incorrect_address", "", "ok_btn", "iota_withdrawal_incorrect_address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiRig rig;
        rig.Start();
        c.open(*rig.popUpManager);
        const auto& v = rig.oneButton->GetView();
        EXPECT_EQ(v.message->term(), c.messageTerm);
        if (c.messageTerm.empty()) {
            EXPECT_EQ(v.message->DisplayedText(), c.messageText);
        }
        EXPECT_EQ(v.buttonLabel->term(), c.buttonTerm);
        rig.Frame();
        rig.Tap(UiRig::kPopUpButton1);
        EXPECT_FALSE(rig.oneButton->IsOpen());
        EXPECT_EQ(rig.analytics.events,
                  (std::vector<std::string>{"open:" + c.eventName, "close:" + c.eventName}));
    }
}

TEST(PopUpForms, PlaceholdersAreFilledInTheShownTextAndEmptyOnesStay) {
    // Each {0} takes the same value, so "25" gives "Need 25, got 25". An empty value leaves the
    // marks standing and does not blank them out.
    for (auto [sub, shown] : {std::pair{"25", "Need 25, got 25"}, {"", "Need {0}, got {0}"}}) {
        UiRig rig;
        rig.terms.tables["en"]["need_msg"] = "Need {0}, got {0}";
        rig.Start();
        rig.popUpManager->OpenPopUpOneButton(POPUP_TYPE::IOTA_WITHDRAWAL_LESS_MINIMUM, "need_msg",
                                             {sub}, "ok_btn", nullptr);
        EXPECT_EQ(rig.oneButton->GetView().message->DisplayedText(), shown);
        // The two-button form fills its placeholders by the same rule, and opens here while the
        // one-button pop-up is still up.
        rig.popUpManager->OpenPopUpTwoButton(POPUP_TYPE::UNVERIFIED_WITHDRAW, "need_msg", {sub},
                                             "yes_btn", nullptr, nullptr);
        EXPECT_EQ(rig.twoButton->GetView().message->DisplayedText(), shown);
    }
}

TEST(PopUpButtons, RunTheirOwnCallbackWhileThePopUpIsStillShown) {
    UiRig rig;
    rig.Start();
    bool shownDuringCallback = false;
    rig.popUpManager->OpenPopUpOneButton(POPUP_TYPE::NO_INTERNET, [&](const std::string& s) {
        EXPECT_TRUE(s.empty());
        // Read inside the callback, because the pop-up closes after it returns; code in a callback
        // can count on the pop-up still being open.
        shownDuringCallback = rig.oneButton->IsOpen();
    });
    rig.Frame();
    rig.Tap(UiRig::kPopUpButton1);
    EXPECT_TRUE(shownDuringCallback);

    std::vector<int> pressed;
    rig.popUpManager->OpenPopUpTwoButton(
        POPUP_TYPE::DELETE_ACCOUNT_WARNING, "delete_account_pop_warning", "yes_btn",
        [&](const std::string&) { pressed.push_back(1); },
        [&](const std::string&) { pressed.push_back(2); });
    // The request names a label for the first button alone; the second one falls back to the
    // cancel term.
    EXPECT_EQ(rig.twoButton->GetView().closeLabel->term(), "cancel_btn");
    rig.Frame();
    rig.Tap(UiRig::kPopUpButton2);
    EXPECT_EQ(pressed, std::vector<int>{2});
    EXPECT_FALSE(rig.twoButton->IsOpen());
}

TEST(PopUpButtons, ARepeatedRequestReplacesTheCallbackAndOneCloseReleasesThePanels) {
    UiRig rig;
    rig.Start();
    TestPanel& panel = rig.PanelOf(PanelTypes::Balance);
    panel.Open(T::Immediate);
    std::vector<int> called;
    rig.popUpManager->OpenPopUpOneButton(POPUP_TYPE::NO_INTERNET,
                                         [&](const std::string&) { called.push_back(1); });
    // The same pop-up is asked for again while shown. It takes over the new callback and stays a
    // single entry in the open list.
    rig.popUpManager->OpenPopUpOneButton(POPUP_TYPE::SERVER_ERROR,
                                         [&](const std::string&) { called.push_back(2); });
    EXPECT_EQ(rig.popUpManager->OpenPopUps().size(), 1u);
    rig.Frame();
    rig.Tap(UiRig::kPopUpButton1);
    EXPECT_EQ(called, std::vector<int>{2});
    // Two requests but one closing: a block counted per request would still hold the panel here.
    EXPECT_FALSE(panel.IsInteractionBlocked());
}

TEST(PopUpButtons, AMessageAskedForByTheCallbackStaysShown) {
    UiRig rig;
    rig.Start();
    rig.popUpManager->OpenPopUpOneButton(
        POPUP_TYPE::CONVERSION_RATE_EXPIRED, [&](const std::string&) {
            // The callback reuses the pop-up whose button is being handled. The closing that
            // follows a callback must notice this, or it would take the new message away unread.
            rig.popUpManager->OpenPopUpOneButton(POPUP_TYPE::NO_INTERNET, nullptr);
        });
    rig.Frame();
    rig.Tap(UiRig::kPopUpButton1);
    EXPECT_TRUE(rig.oneButton->IsOpen());
    EXPECT_EQ(rig.oneButton->GetView().message->term(), "no_internet_msg");
    rig.Frame();
    rig.Tap(UiRig::kPopUpButton1);
    EXPECT_FALSE(rig.oneButton->IsOpen());
    EXPECT_TRUE(rig.popUpManager->OpenPopUps().empty());
}

TEST(PopUpUpdate, SendsNoOpeningEventButAClosingOne) {
    UiRig rig;
    rig.Start();
    int storeOpened = 0;
    // Counts the calls and returns true, since the count is already 1 at the first comparison.
    rig.updateApp->SetStoreOpener([&] { return ++storeOpened > 0; });
    rig.popUpManager->ShowUpgradePopUp();
    EXPECT_TRUE(rig.popUpManager->UpgradePopUpOpen());
    rig.Frame();
    rig.Tap(UiRig::kPopUpButton1);
    EXPECT_EQ(storeOpened, 1);
    // The whole list is compared, so an opening event in front of the closing one would fail the
    // test.
    EXPECT_EQ(rig.analytics.events, std::vector<std::string>{"close:updateapp"});
}

TEST(PopUpManagerSlots, MissingPopUpsMakeRequestsDoNothing) {
    UiRig rig;
    // The first slot is empty and there are just two, so the requests below meet an empty slot or
    // none at all, including the made-up value 40.
    rig.popUpManager->SetPopUps({nullptr, rig.updateApp});
    rig.Start();
    rig.popUpManager->OpenPopUpOneButton(POPUP_TYPE::NO_INTERNET, nullptr);
    rig.popUpManager->OpenPopUp(PopUpTypes::Logout);
    rig.popUpManager->OpenPopUp(static_cast<PopUpTypes>(40));
    rig.popUpManager->OpenPopUpConfirmWithdrawAddress("addr", "confirm_address_msg", nullptr);
    EXPECT_TRUE(rig.popUpManager->OpenPopUps().empty());
    EXPECT_TRUE(rig.analytics.events.empty());
}

}  // namespace
}  // namespace kavo::testing
