#pragma once

#include "engine/core/Component.h"

namespace engine {
class InputField;
}

namespace kavo {

// An e-mail address field: at creation its input takes e-mail addresses, shown as typed. The
// input is on its object or below it.
class InputFieldEmail final : public engine::Component {
  public:
    explicit InputFieldEmail(engine::InputField& input);
    engine::InputField& TextInput() const { return _textInput; }

  protected:
    void Awake() override;

  private:
    engine::InputField& _textInput;
};

}  // namespace kavo
