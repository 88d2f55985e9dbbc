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
class UserAccountData;

// Signing in with an e-mail and a password. Each time it shows, the e-mail field holds the
// last e-mail used on this device, the password field is empty and masked, and the panel
// waits for nothing.
class PanelLogin : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* back = nullptr;
        InputFieldEmail* inputFieldEmail = nullptr;
        InputFieldPassword* inputFieldPassword = nullptr;
        engine::Button* login = nullptr;
        ButtonBlueWithSpinner* buttonLogin = nullptr;
        engine::Button* forgotPass = nullptr;
        engine::Button* switchToSignUp = nullptr;
    };

    // The account data (may be null) and the settings must outlive the panel.
    static PanelLogin& Build(PanelKit& k, const UISettings& settings, UserAccountData* userData);
    explicit PanelLogin(UserAccountData* userData) : _userData(userData) {}
    PanelTypes PanelType() const override { return PanelTypes::Login; }
    const View& GetView() const { return _view; }

    // The busy state: the panel blocks and its sign-in button spins.
    void UpdateLoadingStatus(bool loading) { SetIsWaiting(loading); }
    void SetIsWaiting(bool isWaiting) override;

  protected:
    void OnEnable() override;

  private:
    View _view;
    UserAccountData* _userData;
};

}  // namespace kavo
