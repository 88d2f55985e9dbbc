#include "platform/ui/PanelLogin.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/SignInFields.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"

namespace kavo {

PanelLogin& PanelLogin::Build(PanelKit& k, const UISettings& settings, UserAccountData* userData) {
    auto [panel, body, header] =
        k.MakePanel<PanelLogin>("PanelLogin", {.titleTerm = "sign_in_title"}, userData);
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto& card = k.ui().Card(body);
    k.Body(card, "sign_in_message");
    v.inputFieldEmail = &SignInFields::Email(k, card);
    v.inputFieldPassword = &SignInFields::Password(k, card);
    v.forgotPass =
        &k.ui().Button(card, {.term = "forgot_password_btn", .kind = engine::ButtonKind::Plain});
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    v.buttonLogin = &SignInFields::BusyAction(k, body, "sign_in_btn", settings, v.login);
    v.switchToSignUp =
        &k.ui().Button(body, {.term = "no_account_sign_up_btn", .kind = engine::ButtonKind::Plain});
    return panel;
}

void PanelLogin::SetIsWaiting(bool isWaiting) {
    Panel::SetIsWaiting(isWaiting);
    if (_view.buttonLogin != nullptr)
        _view.buttonLogin->SetLoading(isWaiting);
}

void PanelLogin::OnEnable() {
    if (_userData != nullptr && _view.inputFieldEmail != nullptr) {
        const std::string last = _userData->GetLastUsedEmail();
        if (!last.empty())
            _view.inputFieldEmail->TextInput().SetTextWithoutNotify(last);
    }
    if (_view.inputFieldPassword != nullptr)
        _view.inputFieldPassword->Reset();
    SetIsWaiting(false);
}

}  // namespace kavo
