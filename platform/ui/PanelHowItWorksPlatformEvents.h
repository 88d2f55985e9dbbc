#pragma once

#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class PanelHowItWorks;

// The tutorial's handler: skip and get-started record that the tutorial was seen, then go
// back to the menu when the menu opened it, or on to sign-up otherwise (first launch, the
// front overlay).
class PanelHowItWorksPlatformEvents : public PanelPlatformEvents {
  public:
    // The panel must outlive the handler.
    explicit PanelHowItWorksPlatformEvents(PanelHowItWorks& panel) : _panel(panel) {}

    void ButtonPressedDone();

  protected:
    void Start() override;

  private:
    PanelHowItWorks& _panel;
};

}  // namespace kavo
