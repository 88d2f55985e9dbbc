#pragma once

#include "engine/core/Component.h"

namespace engine {
class EventSystem;
}

namespace kavo {

// Switches the input drag threshold while the platform is shown over the game, so that a
// tap on a platform button tolerates some finger movement, and gives the game its own value
// back when the platform closes.
class EventSystemController : public engine::Component {
  public:
    static constexpr int _platformDragThreshold = 10;

    // Remembers the event system's threshold, then uses the platform's. Null: nothing.
    void SwitchToPlatformEventSystemSettings(engine::EventSystem* eventSystem);
    // Gives back the remembered threshold. Null: nothing.
    void SwitchToGameEventSystemSettings(engine::EventSystem* eventSystem);

  private:
    int _gameDragThreshold = _platformDragThreshold;
};

}  // namespace kavo
