#pragma once

#include <functional>

#include "platform/economy/MoneyPopUp.h"

namespace kavo {

class PanelBalance;

// The base of the drawers' controllers (convert, withdraw IOTA, withdraw cash): a controller
// owns its flow's model, takes the taps of its content's buttons and puts the pop-ups its
// model asks for on the screen through the panel's pop-up manager.
//
// The panel is borrowed and outlives the controller. Main thread only.
class LayerPlatformEvents {
  public:
    explicit LayerPlatformEvents(PanelBalance& panel) : _panel(panel) {}
    virtual ~LayerPlatformEvents() = default;
    LayerPlatformEvents(const LayerPlatformEvents&) = delete;
    LayerPlatformEvents& operator=(const LayerPlatformEvents&) = delete;

    // Shows a pop-up its flow asked for; its (first) button runs `onButton` when given.
    virtual void ShowPopUp(const MoneyPopUp& popUp, std::function<void()> onButton);

  protected:
    PanelBalance& _panel;
};

}  // namespace kavo
