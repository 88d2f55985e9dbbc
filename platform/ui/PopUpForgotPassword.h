#pragma once

#include "platform/ui/PopUp.h"

namespace engine {
class Button;
}

namespace kavo {

class IAccountService;
class InputFieldEmail;
class PanelKit;

// Asks for the address to send the password-reset e-mail to. A missing or invalid address is
// answered by a message pop-up over this one, which stays open to be corrected.
class PopUpForgotPassword : public PopUp {
  public:
    struct View {
        InputFieldEmail* inputFieldEmail = nullptr;
        engine::Button* send = nullptr;
        engine::Button* close = nullptr;
    };

    PopUpTypes PopUpType() const override { return PopUpTypes::ForgotPass; }
    static PopUpForgotPassword& Build(PanelKit& k);
    const View& GetView() const { return _view; }
    // The service (may be null) must outlive the pop-up.
    void SetAccountService(IAccountService* account) { _account = account; }

    void ButtonPressedSend();

  private:
    View _view;
    IAccountService* _account = nullptr;
};

}  // namespace kavo
