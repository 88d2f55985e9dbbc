#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "game/GameKey.h"

namespace engine {
class EventSystem;
class GraphicRaycaster;
}  // namespace engine

namespace Numbrawl {

class GameManager;
class MenuGameOver;
class MenuPause;

// Lets a keyboard do what a finger does: a key presses a button only when a touch could
// press it now (the same layer takes input, the button is shown and clickable).
//
// Keys reach it as the UI's text input: while it takes the keyboard it keeps the event
// system's keyboard focus (taking it back after a tap moved it), so typed "1" to "6" and
// spaces, and the Enter and Escape keys, come to it. It lets go of the focus while the
// platform's panels are open, so that their fields get the keyboard. It must sit on an
// object under a canvas.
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

    // The keys as text: "1" to "6" answer, a space confirms; other characters do nothing.
    void OnTextInput(std::string_view utf8) override;
    // Enter confirms and Escape pauses.
    void OnEditKey(engine::EditKey key) override;

  protected:
    void Update() override;

  private:
    bool PressAnswer(int index);

    GameManager& _game;
    MenuGameOver& _menuGameOver;
    MenuPause& _menuPause;
    engine::GraphicRaycaster& _grGame;
    engine::GraphicRaycaster& _grUI;
    engine::EventSystem& _events;
    bool _takesKeyboard = false;
};

}  // namespace Numbrawl
