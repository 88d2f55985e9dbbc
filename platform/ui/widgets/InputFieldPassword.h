#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class InputField;
}  // namespace engine

namespace kavo {

// A password field with its reveal and hide buttons: masked at creation and after Reset;
// revealed only while the player asks for it. The input and both buttons' objects are on its
// object or below it.
class InputFieldPassword final : public engine::Component {
  public:
    InputFieldPassword(engine::InputField& input, engine::GameObject& buttonShow,
                       engine::GameObject& buttonHide);
    engine::InputField& TextInput() const { return _textInput; }

    // Empty and masked, whatever it was before: the reveal button shows, the hide one not.
    void Reset();
    // Readable; the hide button takes the reveal button's place.
    void ButtonPressedShowPassword();
    // Masked again.
    void ButtonPressedHidePassword();

  protected:
    void Awake() override;

  private:
    void Mask(bool masked);

    engine::InputField& _textInput;
    engine::GameObject& _buttonShow;
    engine::GameObject& _buttonHide;
};

}  // namespace kavo
