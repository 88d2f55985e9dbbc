/*
 * Passes a submitted line from the input field to the log and readies the field for another.
 */
#include "tools/console/ConsoleCommands.h"

#include "engine/core/Log.h"
#include "engine/ui/InputField.h"

namespace devtools {

void ConsoleCommands::RunCommand() {
    // Copied first, because the field is emptied before logging.
    const std::string text = _inputField.text();
    _inputField.SetTextWithoutNotify("");
    if (!text.empty())
        engine::Log::Info(text);
}

void ConsoleCommands::OnEditKey(engine::EditKey key) {
    if (key != engine::EditKey::Enter)
        return;
    RunCommand();
    _inputField.ActivateInputField();
}

}  // namespace devtools
