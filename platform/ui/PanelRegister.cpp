/*
 * Builds the sign-up form and ties its spinner to the panel's waiting state. Build fills the view
 * once; the handler then binds presses to signUp, while the spinner is driven through
 * buttonSignUp. Showing the panel again clears the password and any wait left from before.
 */
#include "platform/ui/PanelRegister.h"

#include "engine/ui/Button.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/SignInFields.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/InputFieldPassword.h"

namespace kavo {

PanelRegister& PanelRegister::Build(PanelKit& k, const UISettings& settings) {
    auto [panel, body, header] =
        k.MakePanel<PanelRegister>("PanelRegister", {.titleTerm = "sign_up_title"});
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto& card = k.ui().Card(body);
    k.Body(card, "sign_up_message");
    v.inputFieldEmail = &SignInFields::Email(k, card);
    v.inputFieldPassword = &SignInFields::Password(k, card);
    k.Caption(card, "password_rule_caption");
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    v.buttonSignUp = &SignInFields::BusyAction(k, body, "sign_up_btn", settings, v.signUp);
    v.switchToLogin = &k.ui().Button(
        body, {.term = "have_account_sign_in_btn", .kind = engine::ButtonKind::Plain});
    return panel;
}

// Overrides the base so that whoever changes the waiting state also moves the spinner;
// UpdateLoadingStatus comes through here too.
void PanelRegister::SetIsWaiting(bool isWaiting) {
    Panel::SetIsWaiting(isWaiting);
    if (_view.buttonSignUp != nullptr)
        _view.buttonSignUp->SetLoading(isWaiting);
}

// The handles are still null if the panel is enabled before Build has filled them, hence the
// check.
void PanelRegister::OnEnable() {
    if (_view.inputFieldPassword != nullptr)
        _view.inputFieldPassword->Reset();
    SetIsWaiting(false);
}

}  // namespace kavo
