#pragma once

#include "engine/core/Component.h"
#include "game/GameKey.h"

namespace engine {
class GraphicRaycaster;
}

namespace Numbrawl {

class GameManager;
class MenuGameOver;
class MenuPause;

// Lets a keyboard do what a finger does: a key presses a button only when a touch could
// press it now (the same layer takes input, the button is shown and clickable).
class KeyboardControls final : public engine::Component {
public:
    // All belong to the same scene and live as long as this does.
    KeyboardControls(GameManager& game, MenuGameOver& menuGameOver, MenuPause& menuPause,
                     engine::GraphicRaycaster& grGame, engine::GraphicRaycaster& grUI);

    // Acts on a key; false when it did nothing.
    bool Press(GameKey key);

private:
    bool PressAnswer(int index);

    GameManager& _game;
    MenuGameOver& _menuGameOver;
    MenuPause& _menuPause;
    engine::GraphicRaycaster& _grGame;
    engine::GraphicRaycaster& _grUI;
};

}  // namespace Numbrawl
