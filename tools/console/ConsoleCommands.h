#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class InputField;
}

namespace devtools {

// The console's input line: Enter (or the send button) writes what was typed to the engine's
// log, as an information line, and empties the field for the next line. There is no command
// interpreter. Sits on the field's own object, which outlives it.
class ConsoleCommands final : public engine::Component, public engine::ITextInputHandler {
  public:
    explicit ConsoleCommands(engine::InputField& inputField) : _inputField(inputField) {}

    // Writes the field's text to the log (an empty field writes nothing) and clears it.
    void RunCommand();

    void OnTextInput(std::string_view) override {}
    // Enter runs the line and keeps the field focused for the next one.
    void OnEditKey(engine::EditKey key) override;

  private:
    engine::InputField& _inputField;
};

}  // namespace devtools
