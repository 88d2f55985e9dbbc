#pragma once

#include "platform/ui/Panel.h"

namespace engine {
class Button;
}

namespace kavo {

class ButtonBlueWithSpinner;
class ISoftKeyboard;
class InputFieldEmail;
class InputFieldPassword;
class KeyboardSlide;
class PanelKit;
class UserAccountData;

// Signing in with an e-mail and a password. Each time it shows, the e-mail field holds the
// last e-mail used on this device, the password field is empty and masked, and the panel
// waits for nothing. While an on-screen keyboard shows, the panel's content rises to keep the
// field being typed in above it; while a pop-up shows, it stays at rest.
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
        // Lifts the content above the on-screen keyboard; null without a keyboard source.
        KeyboardSlide* keyboardSlide = nullptr;
    };

    // The account data (may be null), the settings and the keyboard (null: the content never
    // moves) must outlive the panel.
    static PanelLogin& Build(PanelKit& k, const UISettings& settings, UserAccountData* userData,
                             const ISoftKeyboard* keyboard = nullptr);
    explicit PanelLogin(UserAccountData* userData) : _userData(userData) {}
    PanelTypes PanelType() const override { return PanelTypes::Login; }
    const View& GetView() const { return _view; }

    // The busy state: the panel blocks and its sign-in button spins.
    void UpdateLoadingStatus(bool loading) { SetIsWaiting(loading); }
    void SetIsWaiting(bool isWaiting) override;
    void SetIsAnyPopUpOpen(bool isAnyPopUpOpen) override;

  protected:
    void OnEnable() override;
    // The keyboard avoidance keeps the field that has the focus in sight.
    void Update() override;

  private:
    View _view;
    UserAccountData* _userData;
};

}  // namespace kavo
