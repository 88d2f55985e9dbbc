#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace kavo {

// The game's front overlay as the panel manager sees it: the platform button over the game,
// hidden while the platform is shown.
class IPanelFront {
  public:
    virtual ~IPanelFront() = default;

    // The overlay's object (made inactive while the platform is shown).
    virtual engine::GameObject& FrontObject() = 0;
    // Shows the current token count and balances.
    virtual void UpdateNumbers() = 0;
    virtual void ShowPauseButton() = 0;
    virtual void HidePauseButton() = 0;
    // Tints the platform button's backgrounds.
    virtual void SetPlatformButtonColor(engine::Color color) = 0;
};

}  // namespace kavo
