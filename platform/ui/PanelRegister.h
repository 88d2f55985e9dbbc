#pragma once

#include "platform/ui/Panel.h"

namespace engine {
class Button;
}

namespace kavo {

class ButtonBlueWithSpinner;
class InputFieldEmail;
class InputFieldPassword;
class PanelKit;

// Signing up with an e-mail and a password. Each time it shows, the password field is empty
// and masked and the panel waits for nothing.
class PanelRegister : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* back = nullptr;
        InputFieldEmail* inputFieldEmail = nullptr;
        InputFieldPassword* inputFieldPassword = nullptr;
        engine::Button* signUp = nullptr;
        ButtonBlueWithSpinner* buttonSignUp = nullptr;
        engine::Button* switchToLogin = nullptr;
    };

    // The settings must outlive the panel.
    static PanelRegister& Build(PanelKit& k, const UISettings& settings);
    PanelTypes PanelType() const override { return PanelTypes::Register; }
    const View& GetView() const { return _view; }

    // The busy state: the panel blocks and its sign-up button spins.
    void UpdateLoadingStatus(bool loading) { SetIsWaiting(loading); }
    void SetIsWaiting(bool isWaiting) override;

  protected:
    void OnEnable() override;

  private:
    View _view;
};

}  // namespace kavo
