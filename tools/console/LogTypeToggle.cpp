/*
 * Binds a filter's label, switch and optional sample button to one log type. Awake dresses the
 * label and subscribes the handlers, so a switch change then reaches OnToggle through
 * TogglePressed, while a button press goes straight to the log and leaves the filter alone.
 */
#include "tools/console/LogTypeToggle.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace devtools {

LogTypeToggle::LogTypeToggle(LogType logType, const ConsoleSettings& settings, engine::Text& text,
                             engine::Toggle& toggle, engine::Button* sample)
    : _logType(logType), _settings(settings), _text(text), _toggle(toggle), _sample(sample) {}

bool LogTypeToggle::IsOn() const {
    return _toggle.isOn();
}

void LogTypeToggle::Awake() {
    _text.SetTerm(std::string(LogTypeTerm(_logType)));
    _text.SetColor(_settings.ConvertLogTypeToColor(_logType));
    // The bool passed in is dropped; TogglePressed reads the toggle itself, so a direct call
    // reports the same state.
    _toggle.onValueChanged().Subscribe([this](bool) { TogglePressed(); });
    // A null sample means the chip has no sample button.
    if (_sample != nullptr)
        _sample->onClick().Subscribe([this] { ButtonPressed(); });
}

void LogTypeToggle::TogglePressed() {
    OnToggle(_logType, _toggle.isOn());
}

void LogTypeToggle::ButtonPressed() {
    const std::string line =
        std::string("Console.LogTypeToggle::ButtonPressed::") + std::string(LogTypeName(_logType));
    switch (_logType) {
        case LogType::Error:
            engine::Log::Error(line);
            break;
        case LogType::Warning:
            engine::Log::Warning(line);
            break;
        case LogType::Log:
            engine::Log::Info(line);
            break;
        case LogType::Exception:
            engine::Log::Exception(std::exception().what());
            break;
        case LogType::Assert:
            break;
    }
}

}  // namespace devtools
