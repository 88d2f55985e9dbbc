/*
 * Binds the back button to the inherited ButtonPressedBack, under the panel's blocking rule.
 */
#include "platform/ui/PanelComingSoonPlatformEvents.h"

#include "platform/ui/PanelComingSoon.h"

namespace kavo {

void PanelComingSoonPlatformEvents::Start() {
    _panel.Bind(*_panel.GetView().buttonBack, [this] { ButtonPressedBack(); });
}

}  // namespace kavo
