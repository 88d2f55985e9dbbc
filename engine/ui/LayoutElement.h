#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Sizes set by hand for layout groups; they win over what the element's graphics would say.
// A negative value leaves that size to others. ignoreLayout takes the element out of its
// parent's layout group altogether.
class LayoutElement final : public Component, public ILayoutElement {
  public:
    void SetMinSize(float width, float height) {
        minWidth_ = width;
        minHeight_ = height;
    }
    void SetPreferredSize(float width, float height) {
        preferredWidth_ = width;
        preferredHeight_ = height;
    }
    void SetFlexible(float width, float height) {
        flexibleWidth_ = width;
        flexibleHeight_ = height;
    }
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return 1; }

  private:
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    bool ignoreLayout_ = false;
};

}  // namespace engine
