/*
 * Handles the presses on the verification panel and reacts to the answer about the address. A
 * check is only started by a press; its result arrives later through the Firebase status event,
 * which is heard while this object is enabled. A verified address loads the user's data and closes
 * the panel, and an unverified one leaves it open under a pop-up.
 */
#include "platform/ui/PanelVerifyEmailPlatformEvents.h"

#include "engine/core/Log.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/ui/IAccountService.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelVerifyEmail.h"
#include "platform/ui/PopUpManager.h"

namespace kavo {

void PanelVerifyEmailPlatformEvents::Start() {
    const PanelVerifyEmail::View& v = _panelVerify.GetView();
    if (v.close != nullptr)
        _panelVerify.Bind(*v.close, [this] { ButtonPressedBack(); });
    if (v.signUpNewUser != nullptr)
        _panelVerify.Bind(*v.signUpNewUser, [this] { ButtonPressedSignUpNewUser(); });
    if (v.resend != nullptr)
        _panelVerify.Bind(*v.resend, [this] { ButtonPressedResend(); });
    if (v.checkAgain != nullptr)
        _panelVerify.Bind(*v.checkAgain, [this] { ButtonPressedCheckAgain(); });
}

void PanelVerifyEmailPlatformEvents::OnEnable() {
    if (!_listening) {
        _status = FirebaseManager::OnEmailVerificationStatus.Subscribe(
            [this](bool verified) { OnEmailVerificationStatus(verified); });
        _listening = true;
    }
}

// Unsubscribing on hide means a status that arrives later no longer reaches this handler.
void PanelVerifyEmailPlatformEvents::OnDisable() {
    if (_listening) {
        FirebaseManager::OnEmailVerificationStatus.Unsubscribe(_status);
        _listening = false;
    }
}

// Leaves the current account through the logout callback, naming the sign-up panel as its
// argument; without a callback the press does nothing.
void PanelVerifyEmailPlatformEvents::ButtonPressedSignUpNewUser() {
    if (_logout)
        _logout(PanelTypes::Register);
}

void PanelVerifyEmailPlatformEvents::ButtonPressedResend() {
    if (_account != nullptr)
        _account->SendVerificationEmail();
    if (_panelManager == nullptr)
        return;
    // Read before closing, because ClosePanel may change what the manager reports as the previous
    // panel.
    const PanelTypes previous = _panelManager->PreviousPanelType();
    _panelManager->ClosePanel(PanelTypes::VerifyEmail, TransitionTypes::Right);
    _panelManager->OpenPanel(previous, TransitionTypes::Right);
}

void PanelVerifyEmailPlatformEvents::ButtonPressedCheckAgain() {
    if (_account != nullptr)
        _account->CheckEmailVerification();
}

// Starts one more check on the way out, then goes back at once without waiting for its answer.
void PanelVerifyEmailPlatformEvents::ButtonPressedBack() {
    if (_account != nullptr)
        _account->CheckEmailVerification();
    PanelPlatformEvents::ButtonPressedBack();
}

void PanelVerifyEmailPlatformEvents::OnEmailVerificationStatus(bool verified) {
    // The explicit std::string makes + join texts; two plain literals could not be added.
    engine::Log::Info(std::string("PanelVerifyEmail OnEmailVerificationStatus verified ") +
                      (verified ? "True" : "False"));
    if (verified) {
        if (_restAPI != nullptr)
            _restAPI->GetUserData();
        if (_panelManager != nullptr)
            _panelManager->ClosePanel(PanelTypes::VerifyEmail, TransitionTypes::Right);
    } else if (_popUpManager != nullptr) {
        _popUpManager->OpenPopUpOneButton(POPUP_TYPE::EMAIL_NOT_VERIFIED_YET, {});
    }
}

}  // namespace kavo
