#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Sizes its own rectangle to what its content asks for (a text's preferred size, a layout
// group's total), axis by axis.
class ContentSizeFitter final : public Component, public ILayoutController {
  public:
    enum class Fit : uint8_t { Unconstrained, MinSize, PreferredSize };

    void SetFit(Fit horizontal, Fit vertical) {
        fit_[0] = horizontal;
        fit_[1] = vertical;
    }

    void SetLayoutHorizontal(const LayoutContext&) override { Apply(0); }
    void SetLayoutVertical(const LayoutContext&) override { Apply(1); }
    bool SizesItself() const override { return true; }

  private:
    void Apply(int axis);
    Fit fit_[2] = {Fit::Unconstrained, Fit::Unconstrained};
};

}  // namespace engine
