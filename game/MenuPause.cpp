/*
 * Turns clicks on the two buttons into two events for the game to handle. Awake keeps the
 * subscription tokens and OnDestroy gives them back, because the subscribed lambdas hold a pointer
 * to this component.
 */
#include "game/MenuPause.h"

#include "engine/ui/Button.h"

namespace Numbrawl {

MenuPause::MenuPause(engine::Button& resume, engine::Button& newGame)
    : _resume(&resume), _newGame(&newGame) {}

void MenuPause::Awake() {
    _resumeToken = _resume->onClick().Subscribe([this] { ButtonPressedResume(); });
    _newGameToken = _newGame->onClick().Subscribe([this] { ButtonPressedNewGame(); });
}

void MenuPause::OnDestroy() {
    _resume->onClick().Unsubscribe(_resumeToken);
    _newGame->onClick().Unsubscribe(_newGameToken);
}

void MenuPause::ButtonPressedResume() {
    HandlerResume.Invoke();
}

void MenuPause::ButtonPressedNewGame() {
    HandlerNewGame.Invoke();
}

}  // namespace Numbrawl
