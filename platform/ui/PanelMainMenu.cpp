/*
 * Builds the main menu's rows and sets their state when the menu opens or is enabled. Build first
 * lets MenuList create the buttons and write them into the view, then gives each button a
 * ButtonMenu, and the handler binds to the same view. Open resets what changes with use, the marks
 * and the scroll position, while OnEnable decides from the account data whether the verification
 * row is part of the list.
 */
#include "platform/ui/PanelMainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/widgets/ButtonMenu.h"

namespace kavo {

namespace {
// Material icon font glyphs.
constexpr const char* kIconVerify = "\xee\x85\x98";    // U+E158 mail
constexpr const char* kIconHelp = "\xee\xa3\xbd";      // U+E8FD help_outline
constexpr const char* kIconLanguage = "\xee\xa2\x94";  // U+E894 language
constexpr const char* kIconSound = "\xee\x81\x90";     // U+E050 volume_up
constexpr const char* kIconReferral = "\xee\x9f\xbe";  // U+E7FE person_add
constexpr const char* kIconSchool = "\xee\xa0\x8c";    // U+E80C school
constexpr const char* kIconHub = "\xee\x8c\xb5";       // U+E335 device_hub
constexpr const char* kIconWallet = "\xee\xa1\x90";    // U+E850 account_balance_wallet
constexpr const char* kIconTerms = "\xee\xa1\xb3";     // U+E873 description
constexpr const char* kIconKey = "\xee\x83\x9a";       // U+E0DA vpn_key
constexpr const char* kIconLogout = "\xee\xa6\xba";    // U+E9BA logout
constexpr const char* kIconDelete = "\xee\xa1\xb2";    // U+E872 delete
}  // namespace

PanelMainMenu& PanelMainMenu::Build(PanelKit& k, const UISettings& settings,
                                    UserAccountData* userData) {
    auto [panel, body, header] =
        k.MakePanel<PanelMainMenu>("PanelMainMenu", {.titleTerm = "menu_title"}, userData);
    View& v = panel._view;
    v.buttonClose = &k.BackButton(header);
    auto [scroll, content] = k.ScrollColumn(body);
    v.scroll = &scroll;
    // Each entry passes the address of its view field, which MenuList fills with the button it
    // makes. v refers to the panel's own view, so the handles outlive Build. A new row needs an
    // entry here, a field in View and a place in the loop below.
    k.MenuList(content, {
                            {kIconVerify, "menu_verify_account", &v.buttonVerifyAccount},
                            {kIconHelp, "menu_faq", &v.buttonFAQ},
                            {kIconSchool, "menu_how_it_works", &v.buttonHowItWorks},
                            {kIconReferral, "menu_referral", &v.buttonReferral},
                            {kIconHub, "menu_what_is_iota", &v.buttonWhatIsIOTA},
                            {kIconWallet, "menu_how_to_withdraw", &v.buttonHowToWithdraw},
                            {kIconLanguage, "menu_language", &v.buttonLanguage},
                            {kIconSound, "menu_sound", &v.buttonSound},
                            {kIconTerms, "menu_terms", &v.buttonTerms},
                            {kIconKey, "menu_forgot_password", &v.buttonForgotPassword},
                            {kIconLogout, "menu_logout", &v.buttonLogout},
                            {kIconDelete, "menu_delete_account", &v.buttonDeleteAccount},
                        });
    // This loop dereferences the buttons, so it must follow MenuList. It repeats the order of the
    // entries above, which is what keeps buttonsMenu in the order of the rows.
    for (engine::Button* b :
         {v.buttonVerifyAccount, v.buttonFAQ, v.buttonHowItWorks, v.buttonReferral,
          v.buttonWhatIsIOTA, v.buttonHowToWithdraw, v.buttonLanguage, v.buttonSound, v.buttonTerms,
          v.buttonForgotPassword, v.buttonLogout, v.buttonDeleteAccount})
        v.buttonsMenu.push_back(&b->gameObject().AddComponent<ButtonMenu>(
            settings, nullptr, engine::UIBuilder::ButtonLabel(*b)));
    return panel;
}

void PanelMainMenu::Open(TransitionTypes type) {
    Panel::Open(type);
    for (ButtonMenu* b : _view.buttonsMenu)
        b->SetButtonAsChosen(false);
    _view.scroll->SetVerticalNormalizedPosition(1);
}

void PanelMainMenu::OnEnable() {
    if (_view.buttonVerifyAccount == nullptr)
        return;  // enabled while it is being built
    // Without account data verified is false, so the row shows; a verified e-mail hides it, and
    // the other eleven rows are untouched.
    const bool verified = _userData != nullptr && _userData->EmailIsVerified();
    _view.buttonVerifyAccount->gameObject().SetActive(!verified);
}

}  // namespace kavo
