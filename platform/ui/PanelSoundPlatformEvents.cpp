/*
 * Connects the sound panel's back button, if it was built, to the inherited back action.
 */
#include "platform/ui/PanelSoundPlatformEvents.h"

#include "platform/ui/PanelSound.h"

namespace kavo {

void PanelSoundPlatformEvents::Start() {
    if (_panel.GetView().back != nullptr)
        _panel.Bind(*_panel.GetView().back, [this] { ButtonPressedBack(); });
}

}  // namespace kavo
