#pragma once

#include "platform/ui/Panel.h"

namespace kavo {

class PanelKit;

// The backdrop behind every panel: the game's ground, dimmed. It follows the first panel in
// and the last panel out with their transitions, keeps its authored alpha while it slides,
// and is never counted among the open panels.
class PanelBackground : public Panel {
  public:
    PanelTypes PanelType() const override { return PanelTypes::Background; }
    void SetFade(float /*alpha*/) override {}
    static PanelBackground& Build(PanelKit& k);
};

}  // namespace kavo
