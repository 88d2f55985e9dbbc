#pragma once

#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class PanelMainMenu;

// The menu's handler: each row closes the menu to the left and opens its panel from the
// left, or opens its account pop-up; back (close) returns to the balance.
class PanelMainMenuPlatformEvents : public PanelPlatformEvents {
  public:
    // The panel must outlive the handler.
    explicit PanelMainMenuPlatformEvents(PanelMainMenu& panel) : _panel(panel) {}

    void ButtonPressedBack() override;

  protected:
    void Start() override;

  private:
    PanelMainMenu& _panel;
};

}  // namespace kavo
