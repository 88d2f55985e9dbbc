/*
 * Sets up the borrowed input once, in Awake; after that the component only hands out the reference
 * it holds.
 */
#include "platform/ui/widgets/InputFieldEmail.h"

#include "engine/ui/InputField.h"

namespace kavo {

InputFieldEmail::InputFieldEmail(engine::InputField& input) : _textInput(input) {}

void InputFieldEmail::Awake() {
    _textInput.SetContentType(engine::InputField::ContentType::EmailAddress);
    _textInput.SetInputType(engine::InputField::InputType::Standard);
}

}  // namespace kavo
