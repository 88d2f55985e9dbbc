#pragma once

#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class PanelComingSoon;

// The coming-soon panel's handler: its back button goes back.
class PanelComingSoonPlatformEvents : public PanelPlatformEvents {
  public:
    // The panel must outlive the handler.
    explicit PanelComingSoonPlatformEvents(PanelComingSoon& panel) : _panel(panel) {}

  protected:
    void Start() override;

  private:
    PanelComingSoon& _panel;
};

}  // namespace kavo
