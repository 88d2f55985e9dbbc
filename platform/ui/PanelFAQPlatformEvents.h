#pragma once

#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class PanelFAQ;

// The questions panel's handler: the rows unfold and fold their answers; back returns to the
// menu, whichever panel opened the questions.
class PanelFAQPlatformEvents : public PanelPlatformEvents {
  public:
    // The panel must outlive the handler.
    explicit PanelFAQPlatformEvents(PanelFAQ& panel) : _panel(panel) {}

    void ButtonPressedBack() override;

  protected:
    void Start() override;

  private:
    PanelFAQ& _panel;
};

}  // namespace kavo
