/*
 * Turns presses on the sign-up panel into checks, pop-ups, panel changes and the request for a new
 * account. A valid form puts the panel into its busy state before the request goes out. The answer
 * comes back either through the Firebase failure event, heard only while this object is enabled,
 * or through the ISignInResponses methods; all of these end in EndBusy.
 */
#include "platform/ui/PanelRegisterPlatformEvents.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/DataHelper.h"
#include "platform/ui/IAccountService.h"
#include "platform/ui/ISignInAnalytics.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelRegister.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/SignInInput.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"

namespace kavo {

void PanelRegisterPlatformEvents::Start() {
    const PanelRegister::View& v = _panelRegister.GetView();
    if (v.back != nullptr)
        _panelRegister.Bind(*v.back, [this] { ButtonPressedBack(); });
    if (v.signUp != nullptr)
        _panelRegister.Bind(*v.signUp, [this] { ButtonPressedSignUp(); });
    if (v.switchToLogin != nullptr)
        _panelRegister.Bind(*v.switchToLogin, [this] { ButtonPressedShowLogin(); });
    if (v.inputFieldEmail != nullptr)
        v.inputFieldEmail->TextInput().onEndEdit().Subscribe(
            [this](const std::string& text) { OnEmailEndEdit(text); });
}

// The _listening flag keeps one subscription and one valid token, even if enabling happens twice
// without a disable between.
void PanelRegisterPlatformEvents::OnEnable() {
    if (!_listening) {
        // The three texts of the failure are ignored here: this subscription just frees the panel.
        _signUpFailure = FirebaseManager::OnSignUpFailure.Subscribe(
            [this](const std::string&, const std::string&, const std::string&) { EndBusy(); });
        _listening = true;
    }
    // The object is also active for a moment while the scene is built: only a shown panel
    // is a view.
    if (_analytics != nullptr && _panelRegister.IsOpen())
        _analytics->RecordSignUpView();
}

void PanelRegisterPlatformEvents::OnDisable() {
    if (_listening) {
        FirebaseManager::OnSignUpFailure.Unsubscribe(_signUpFailure);
        _listening = false;
    }
}

// An empty text returns before the flag is set, so leaving the field blank does not use up the
// single reminder. The flag is not reset on hide or show, so it holds for the handler's lifetime.
void PanelRegisterPlatformEvents::OnEmailEndEdit(const std::string& text) {
    if (text.empty() || _alreadyShownEmailEnsurePop)
        return;
    _alreadyShownEmailEnsurePop = true;
    if (_popUpManager != nullptr)
        _popUpManager->OpenPopUpOneButton(POPUP_TYPE::SIGNUP_ENSURE_EMAIL, {});
    if (_analytics != nullptr)
        _analytics->RecordSignUpEnsureEmailView();
}

// Checks run in a fixed order and the first failure ends the press with one pop-up: missing
// e-mail, missing password, invalid e-mail, invalid password. With both fields empty the player
// sees INPUT_EMAIL_MISSING alone.
void PanelRegisterPlatformEvents::ButtonPressedSignUp() {
    const PanelRegister::View& v = _panelRegister.GetView();
    if (_panelManager == nullptr || v.inputFieldEmail == nullptr || v.inputFieldPassword == nullptr)
        return;
    auto refuse = [this](POPUP_TYPE kind) {
        if (_popUpManager != nullptr)
            _popUpManager->OpenPopUpOneButton(kind, {});
    };
    // The raw texts first: a field of spaces is not missing, it is an invalid address.
    const std::string& rawEmail = v.inputFieldEmail->TextInput().text();
    const std::string& rawPassword = v.inputFieldPassword->TextInput().text();
    if (rawEmail.empty())
        return refuse(POPUP_TYPE::INPUT_EMAIL_MISSING);
    if (rawPassword.empty())
        return refuse(POPUP_TYPE::INPUT_PASSWORD_MISSING);
    // The cleaned copies are both what is validated and what is sent, so the account gets exactly
    // the texts that passed.
    const std::string email = SignInInput::Clean(rawEmail);
    const std::string password = SignInInput::Clean(rawPassword);
    if (!DataHelper::ValidateEmail(email))
        return refuse(POPUP_TYPE::INVALID_EMAIL);
    if (!DataHelper::ValidatePassword(password))
        return refuse(POPUP_TYPE::INVALID_PASSWORD);
    // Busy comes before the request: if the service reported a failure from inside the call,
    // setting it afterwards would leave the panel spinning with no further answer to stop it.
    _panelRegister.UpdateLoadingStatus(true);
    if (_account != nullptr)
        _account->CreateUserAccount(email, password);
    // Recorded once the request has been started, without waiting for its outcome.
    if (_analytics != nullptr)
        _analytics->RecordFirstSignUp();
}

// Both steps are immediate, so the two panels swap without a slide.
void PanelRegisterPlatformEvents::ButtonPressedShowLogin() {
    if (_panelManager == nullptr)
        return;
    _panelManager->ClosePanel(PanelTypes::Register, TransitionTypes::Immediate);
    _panelManager->OpenPanel(PanelTypes::Login, TransitionTypes::Immediate);
}

void PanelRegisterPlatformEvents::ButtonPressedBack() {
    if (_panelManager != nullptr)
        _panelManager->ClosePanel(PanelTypes::Register, TransitionTypes::Right);
}

bool PanelRegisterPlatformEvents::IsHandlerActive() const {
    return gameObject().activeInHierarchy();
}
// Success frees the panel too, so the spinner does not depend on the panel being closed.
void PanelRegisterPlatformEvents::OnGetUserDataSuccess() {
    EndBusy();
}
void PanelRegisterPlatformEvents::OnGetUserDataFailure() {
    EndBusy();
}
void PanelRegisterPlatformEvents::OnSignInFailure() {
    EndBusy();
}
void PanelRegisterPlatformEvents::EndBusy() {
    _panelRegister.UpdateLoadingStatus(false);
}

}  // namespace kavo
