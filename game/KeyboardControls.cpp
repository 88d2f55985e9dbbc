#include "game/KeyboardControls.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/ButtonAnswer.h"
#include "game/GameManager.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"

namespace Numbrawl {

KeyboardControls::KeyboardControls(GameManager& game, MenuGameOver& menuGameOver,
                                   MenuPause& menuPause, engine::GraphicRaycaster& grGame,
                                   engine::GraphicRaycaster& grUI, engine::EventSystem& events)
    : _game(game),
      _menuGameOver(menuGameOver),
      _menuPause(menuPause),
      _grGame(grGame),
      _grUI(grUI),
      _events(events) {}

void KeyboardControls::Update() {
    if (!_takesKeyboard)
        return;
    engine::GameObject* focus = _events.currentSelected();
    if (_game.IsPlatformOpen()) {
        if (focus == &gameObject())
            _events.SetSelected(nullptr);
        return;
    }
    if (focus != &gameObject())
        _events.SetSelected(&gameObject());
}

void KeyboardControls::OnTextInput(std::string_view utf8) {
    for (char c : utf8) {
        if (c >= '1' && c <= '6')
            Press(static_cast<GameKey>(static_cast<int>(GameKey::Answer1) + (c - '1')));
        else if (c == ' ')
            Press(GameKey::Confirm);
    }
}

void KeyboardControls::OnEditKey(engine::EditKey key) {
    if (key == engine::EditKey::Enter)
        Press(GameKey::Confirm);
    else if (key == engine::EditKey::Escape)
        Press(GameKey::Pause);
}

bool KeyboardControls::Press(GameKey key) {
    switch (key) {
        case GameKey::Answer1:
        case GameKey::Answer2:
        case GameKey::Answer3:
        case GameKey::Answer4:
        case GameKey::Answer5:
        case GameKey::Answer6:
            return PressAnswer(static_cast<int>(key) - static_cast<int>(GameKey::Answer1));
        case GameKey::Pause:
            // The platform's panels take the keyboard while they are open, and a game that is
            // over has its own menu.
            if (_game.IsPlatformOpen() || _game.IsGameOver())
                return false;
            _game.OnPauseButtonClicked();
            return true;
        case GameKey::Confirm:
            if (!_grUI.isActiveAndEnabled())
                return false;
            if (_menuGameOver.CanTryAgain()) {
                _menuGameOver.ClickedTryAgain();
                return true;
            }
            if (_menuPause.gameObject().activeInHierarchy()) {
                _menuPause.ButtonPressedResume();
                return true;
            }
            return false;
    }
    return false;
}

bool KeyboardControls::PressAnswer(int index) {
    const auto& buttons = _game.Buttons();
    if (index < 0 || index >= static_cast<int>(buttons.size()))
        return false;
    ButtonAnswer* button = buttons[static_cast<size_t>(index)];
    if (!_grGame.isActiveAndEnabled() || !button->gameObject().activeInHierarchy() ||
        !button->IsClickable())
        return false;
    button->ButtonPressed();
    return true;
}

}  // namespace Numbrawl
