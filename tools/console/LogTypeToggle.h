#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "tools/console/ConsoleSettings.h"
#include "tools/console/LogType.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace devtools {

// The filter chip of one log type: its name in the type's colour, a switch that shows or
// hides the type's lines, and a button that writes a sample line of the type. The label, the
// toggle and the button live on this object or below (their handlers go with them); the
// settings outlive it.
class LogTypeToggle final : public engine::Component {
  public:
    using DelegateToggle = std::function<void(LogType logType, bool isOn)>;

    LogTypeToggle(LogType logType, const ConsoleSettings& settings, engine::Text& text,
                  engine::Toggle& toggle, engine::Button* sample);

    LogType Type() const { return _logType; }
    bool IsOn() const;

    // Raised when the switch changes; does nothing until someone sets it.
    DelegateToggle OnToggle = [](LogType, bool) {};

    // Raises OnToggle with the switch's state.
    void TogglePressed();
    // Writes "Console.LogTypeToggle::ButtonPressed::" and the type's name as a line of the
    // type (Exception: an empty exception; Assert: nothing).
    void ButtonPressed();

  protected:
    void Awake() override;

  private:
    LogType _logType;
    const ConsoleSettings& _settings;
    engine::Text& _text;
    engine::Toggle& _toggle;
    engine::Button* _sample;
};

}  // namespace devtools
