#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}

namespace Numbrawl {

// The pause menu: resume the game or give it up for a new one.
class MenuPause final : public engine::Component {
  public:
    // Both buttons are on this object or below it, and live as long as it does.
    MenuPause(engine::Button& resume, engine::Button& newGame);

    engine::Event<> HandlerResume;
    engine::Event<> HandlerNewGame;

    // Bound to the two buttons.
    void ButtonPressedResume();
    void ButtonPressedNewGame();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Button* _resume;
    engine::Button* _newGame;
    engine::EventToken _resumeToken = 0;
    engine::EventToken _newGameToken = 0;
};

}  // namespace Numbrawl
