/*
 * Routes Awake, Reset and both button handlers through Mask, which changes the input type and the
 * two buttons together, so after each of these calls one button is set active and the other is
 * not.
 */
#include "platform/ui/widgets/InputFieldPassword.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

namespace kavo {

InputFieldPassword::InputFieldPassword(engine::InputField& input, engine::GameObject& buttonShow,
                                       engine::GameObject& buttonHide)
    : _textInput(input), _buttonShow(buttonShow), _buttonHide(buttonHide) {}

void InputFieldPassword::Awake() {
    _textInput.SetContentType(engine::InputField::ContentType::Password);
    Mask(true);
}

void InputFieldPassword::Reset() {
    _textInput.SetText("");
    Mask(true);
}

void InputFieldPassword::ButtonPressedShowPassword() {
    Mask(false);
}

void InputFieldPassword::ButtonPressedHidePassword() {
    Mask(true);
}

void InputFieldPassword::Mask(bool masked) {
    _textInput.SetInputType(masked ? engine::InputField::InputType::Password
                                   : engine::InputField::InputType::Standard);
    // Redraws the label now, so that text already typed takes the new input type.
    _textInput.ForceLabelUpdate();
    _buttonShow.SetActive(masked);
    _buttonHide.SetActive(!masked);
}

}  // namespace kavo
