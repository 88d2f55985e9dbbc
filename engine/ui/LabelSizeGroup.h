#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// On a row of buttons: the labels of the buttons among its active children share one type
// size, the smallest at which every one of them fits its pill, so that a short word next to
// a long one ("Cancel" beside "Send the code") is not set larger than its neighbour. Runs in
// the layout pass, after the row has sized its buttons, so the first frame drawn matches.
// Holds no references: the buttons are looked up each pass.
class LabelSizeGroup final : public Component, public ILayoutController {
  public:
    void SetLayoutHorizontal(const LayoutContext&) override {}
    void SetLayoutVertical(const LayoutContext&) override { Apply(); }

    // Caps every label at the smallest size any of them fits at alone.
    void Apply();
};

}  // namespace engine
