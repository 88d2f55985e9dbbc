#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "game/GameKey.h"

namespace engine {
class EventSystem;
class GraphicRaycaster;
}  // namespace engine

namespace Numbrawl {

class ButtonAnswer;
class GameManager;
class MenuGameOver;
class MenuPause;

// Lets a keyboard do what a finger does: a key presses a button only when a touch could
// press it now (the same layer takes input, the button is shown and clickable).
//
// The player types the answer itself, as it reads on a button (digits, and a leading minus).
// The button whose number is the only one that starts with what was typed is pressed at
// once; while several still match (1 and 12, 3 and 30), Enter presses the one whose number
// is exactly what was typed. The buttons that no longer match are dimmed as the player types.
// A digit that leaves no button matching starts a new answer with itself, Backspace takes
// the last character back, and what was typed is forgotten when the buttons change (a new
// question, a pause, the end of the game). Keys that stood for button positions would not
// match what the buttons show.
//
// Keys reach it as the UI's text input: while it takes the keyboard it keeps the event
// system's keyboard focus (taking it back after a tap moved it), so typed characters and the
// Enter, Backspace and Escape keys come to it. It lets go of the focus while the platform's
// panels are open, so that their fields get the keyboard. It must sit on an object under a
// canvas.
class KeyboardControls final : public engine::Component, public engine::ITextInputHandler {
  public:
    // All belong to the same scene and live as long as this does; `events` as long as the UI.
    KeyboardControls(GameManager& game, MenuGameOver& menuGameOver, MenuPause& menuPause,
                     engine::GraphicRaycaster& grGame, engine::GraphicRaycaster& grUI,
                     engine::EventSystem& events);

    // Whether it takes the keyboard focus (a desktop has a keyboard; a phone would show its
    // on-screen keyboard, so it leaves this off). Off at first.
    void SetTakesKeyboard(bool on) { _takesKeyboard = on; }
    bool TakesKeyboard() const { return _takesKeyboard; }

    // Acts on a key; false when it did nothing.
    bool Press(GameKey key);

    // Digits and a minus type an answer, a space confirms; other characters do nothing.
    void OnTextInput(std::string_view utf8) override;
    // Enter presses the typed answer (or confirms when nothing is typed), Backspace takes a
    // typed character back and Escape pauses.
    void OnEditKey(engine::EditKey key) override;

    // What has been typed of an answer so far.
    const std::string& Typed() const { return _typed; }
    // The alpha of an answer button that does not match what was typed.
    static constexpr float kDimmedAlpha = 0.3f;

  protected:
    void Update() override;

  private:
    // The answer buttons a press would reach now (empty while the play layer takes no input).
    std::vector<ButtonAnswer*> Pressable() const;
    // Adds a typed character and presses the one button left matching, if any.
    void Type(char c);
    // Presses the button whose number is exactly what was typed; false without one.
    bool PressTyped();
    // Forgets what was typed and undoes the dimming.
    void ClearTyped();
    // Dims the buttons that do not match what was typed.
    void ShowMatches();
    // The numbers on the buttons, to notice a new question.
    std::vector<int32_t> ShownNumbers() const;

    GameManager& _game;
    MenuGameOver& _menuGameOver;
    MenuPause& _menuPause;
    engine::GraphicRaycaster& _grGame;
    engine::GraphicRaycaster& _grUI;
    engine::EventSystem& _events;
    bool _takesKeyboard = false;
    std::string _typed;
    // The buttons' numbers when typing began, and which buttons were dimmed.
    std::vector<int32_t> _typedFor;
    std::vector<bool> _dimmed;
};

}  // namespace Numbrawl
