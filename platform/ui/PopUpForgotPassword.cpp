/*
 * Builds a pop-up with an e-mail field and turns its send button into a reset request. The typed
 * text is cleaned, then checked, and only a valid address reaches the account service, after which
 * the pop-up closes.
 */
#include "platform/ui/PopUpForgotPassword.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/core/DataHelper.h"
#include "platform/ui/IAccountService.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/SignInFields.h"
#include "platform/ui/SignInInput.h"
#include "platform/ui/widgets/InputFieldEmail.h"

namespace kavo {

PopUpForgotPassword& PopUpForgotPassword::Build(PanelKit& k) {
    auto [popUp, card] = k.MakePopUp<PopUpForgotPassword>("PopUpForgotPassword",
                                                          {.titleTerm = "forgot_password_title"});
    View& v = popUp._view;
    k.Body(card, "forgot_password_msg");
    v.inputFieldEmail = &SignInFields::Email(k, card);
    auto& row = k.ButtonRow(card);
    v.close = &k.ui().Button(row, {.term = "cancel_btn", .size = {360, -1}});
    v.send = &k.ui().Button(
        row, {.term = "send_btn", .kind = engine::ButtonKind::Main, .size = {360, -1}});
    // The handlers capture this plain pointer, so they must not be called after the pop-up is
    // destroyed.
    PopUpForgotPassword* p = &popUp;
    v.send->onClick().Subscribe([p] { p->ButtonPressedSend(); });
    v.close->onClick().Subscribe([p] { p->Close(); });
    popUp.gameObject().SetActive(false);
    return popUp;
}

void PopUpForgotPassword::ButtonPressedSend() {
    if (!IsOpen() || _view.inputFieldEmail == nullptr)
        return;
    const std::string email = SignInInput::Clean(_view.inputFieldEmail->TextInput().text());
    // Emptiness is judged after cleaning and decides the message: an empty text gives
    // INPUT_EMAIL_MISSING, any other text that ValidateEmail refuses gives INVALID_EMAIL.
    if (email.empty() || !DataHelper::ValidateEmail(email)) {
        if (_popUpManager != nullptr)
            _popUpManager->OpenPopUpOneButton(
                email.empty() ? POPUP_TYPE::INPUT_EMAIL_MISSING : POPUP_TYPE::INVALID_EMAIL, {});
        return;
    }
    if (_account != nullptr)
        _account->SendForgotPasswordEmail(email);
    // Closes without waiting for an outcome of the request; without a service nothing is sent and
    // it closes all the same.
    Close();
}

}  // namespace kavo
