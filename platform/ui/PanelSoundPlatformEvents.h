#pragma once

#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class PanelSound;

// The sound panel's handler: its back button goes back to the panel it came from.
class PanelSoundPlatformEvents : public PanelPlatformEvents {
  public:
    // The panel must outlive the handler.
    explicit PanelSoundPlatformEvents(PanelSound& panel) : _panel(panel) {}

  protected:
    void Start() override;

  private:
    PanelSound& _panel;
};

}  // namespace kavo
