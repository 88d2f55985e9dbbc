#pragma once

#include <string>

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace kavo {

class ButtonBlueWithSpinner;
class InputFieldEmail;
class InputFieldPassword;
class PanelKit;
struct UISettings;

// The parts the sign-in and sign-up panels share, declared once: the e-mail field, the
// password field with its reveal and hide buttons, and the main action that turns into a
// spinner while its request is on its way. Everything made belongs to the scene.
class SignInFields {
  public:
    static InputFieldEmail& Email(PanelKit& k, engine::RectTransform& parent);
    static InputFieldPassword& Password(PanelKit& k, engine::RectTransform& parent);
    // The settings must outlive the button.
    static ButtonBlueWithSpinner& BusyAction(PanelKit& k, engine::RectTransform& parent,
                                             const std::string& term, const UISettings& settings,
                                             engine::Button*& button);
};

}  // namespace kavo
