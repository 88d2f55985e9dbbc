/*
 * Takes a sign-in attempt from the button to its answer. ButtonPressedLogin checks the typed text,
 * sets the panel busy and calls the account service; the answer comes back through the
 * OnLoginFailed event or one of the ISignInResponses calls, which end the busy state. The digest
 * in _passwordUsed links the two halves: it is set before the attempt starts and joins the refused
 * list if the answer is a wrong password. The event is listened to only between OnEnable and
 * OnDisable.
 */
#include "platform/ui/PanelLoginPlatformEvents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/DataHelper.h"
#include "platform/rest/CryptoSHAHashHelper.h"
#include "platform/ui/IAccountService.h"
#include "platform/ui/PanelLogin.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/SignInInput.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"

namespace kavo {

void PanelLoginPlatformEvents::Start() {
    const PanelLogin::View& v = _panelLogin.GetView();
    if (v.back != nullptr)
        _panelLogin.Bind(*v.back, [this] { ButtonPressedBack(); });
    if (v.login != nullptr)
        _panelLogin.Bind(*v.login, [this] { ButtonPressedLogin(); });
    if (v.forgotPass != nullptr)
        _panelLogin.Bind(*v.forgotPass, [this] { ButtonPressedForgotPassword(); });
    if (v.switchToSignUp != nullptr)
        _panelLogin.Bind(*v.switchToSignUp, [this] { ButtonPressedShowSignUp(); });
}

void PanelLoginPlatformEvents::OnEnable() {
    _incorrectPasswords.clear();
    // The flag keeps one subscription at a time, so one failure is not handled twice.
    if (!_listening) {
        _loginFailed = FirebaseManager::OnLoginFailed.Subscribe(
            [this](const std::string& reason) { OnLoginFailed(reason); });
        _listening = true;
    }
}

void PanelLoginPlatformEvents::OnDisable() {
    _incorrectPasswords.clear();
    _passwordUsed.clear();
    if (_listening) {
        FirebaseManager::OnLoginFailed.Unsubscribe(_loginFailed);
        _listening = false;
    }
}

void PanelLoginPlatformEvents::ButtonPressedLogin() {
    const PanelLogin::View& v = _panelLogin.GetView();
    if (_panelManager == nullptr || v.inputFieldEmail == nullptr || v.inputFieldPassword == nullptr)
        return;
    const std::string email = SignInInput::Clean(v.inputFieldEmail->TextInput().text());
    const std::string password = SignInInput::Clean(v.inputFieldPassword->TextInput().text());
    auto refuse = [this](POPUP_TYPE kind) {
        if (_popUpManager != nullptr)
            _popUpManager->OpenPopUpOneButton(kind, {});
    };
    // Missing input is reported before malformed input, and both fields are tested after cleaning,
    // so text that Clean reduces to nothing counts as missing.
    if (email.empty())
        return refuse(POPUP_TYPE::INPUT_EMAIL_MISSING);
    if (password.empty())
        return refuse(POPUP_TYPE::INPUT_PASSWORD_MISSING);
    if (!DataHelper::ValidateEmail(email))
        return refuse(POPUP_TYPE::INVALID_EMAIL);
    if (!DataHelper::ValidatePassword(password))
        return refuse(POPUP_TYPE::INVALID_PASSWORD);

    _passwordUsed = CryptoSHAHashHelper::getHashSha256(password);
    // _emailUsed still names the e-mail of the last attempt here. Say a first password was refused
    // for one address: the same pair typed again stops at the pop-up, a second password goes to
    // the service, and another address empties the list before its attempt.
    if (email != _emailUsed) {
        _incorrectPasswords.clear();
    } else if (std::ranges::find(_incorrectPasswords, _passwordUsed) != _incorrectPasswords.end()) {
        return refuse(POPUP_TYPE::INCORRECT_PASSWORD);
    }
    _panelLogin.UpdateLoadingStatus(true);
    _emailUsed = email;
    if (_account != nullptr)
        _account->SignInUser(email, password);
}

void PanelLoginPlatformEvents::OnLoginFailed(const std::string& reasonType) {
    // The digest is cleared after each failure, so a repeated event for the same attempt adds
    // nothing to the list.
    if (reasonType == "incorrect_password" && !_passwordUsed.empty())
        _incorrectPasswords.push_back(_passwordUsed);
    _passwordUsed.clear();
    EndBusy();
}

void PanelLoginPlatformEvents::ButtonPressedForgotPassword() {
    if (_popUpManager != nullptr)
        _popUpManager->OpenPopUp(PopUpTypes::ForgotPass);
}

void PanelLoginPlatformEvents::ButtonPressedShowSignUp() {
    if (_panelManager == nullptr)
        return;
    // Login closes before Register opens, which leaves Login as the manager's previous panel and
    // Register as its current one.
    _panelManager->ClosePanel(PanelTypes::Login, TransitionTypes::Immediate);
    _panelManager->OpenPanel(PanelTypes::Register, TransitionTypes::Immediate);
}

void PanelLoginPlatformEvents::ButtonPressedBack() {
    if (_panelManager != nullptr)
        _panelManager->ClosePanel(PanelTypes::Login, TransitionTypes::Right);
}

bool PanelLoginPlatformEvents::IsHandlerActive() const {
    return gameObject().activeInHierarchy();
}
void PanelLoginPlatformEvents::OnGetUserDataSuccess() {
    EndBusy();
}
void PanelLoginPlatformEvents::OnGetUserDataFailure() {
    EndBusy();
}
void PanelLoginPlatformEvents::OnSignInFailure() {
    EndBusy();
}
void PanelLoginPlatformEvents::EndBusy() {
    _panelLogin.UpdateLoadingStatus(false);
}

}  // namespace kavo
