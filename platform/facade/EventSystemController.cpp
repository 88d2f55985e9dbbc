/*
 * Swaps the drag threshold between the game's value and the platform's; each switch to the
 * platform should be followed by one back.
 */
#include "platform/facade/EventSystemController.h"

#include "engine/ui/EventSystem.h"

namespace kavo {

void EventSystemController::SwitchToPlatformEventSystemSettings(engine::EventSystem* eventSystem) {
    if (eventSystem == nullptr)
        return;
    // Read before the next line overwrites it.
    _gameDragThreshold = eventSystem->pixelDragThreshold();
    eventSystem->SetPixelDragThreshold(_platformDragThreshold);
}

void EventSystemController::SwitchToGameEventSystemSettings(engine::EventSystem* eventSystem) {
    if (eventSystem == nullptr)
        return;
    eventSystem->SetPixelDragThreshold(_gameDragThreshold);
}

}  // namespace kavo
