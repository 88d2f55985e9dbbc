#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Places its active children in a row or a column, each at its preferred size (between min
// and preferred when space is short, plus a share of the surplus by flexibility), with
// padding and spacing. Children it controls get top-left anchors.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
  public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    void SetPadding(Padding p) { padding_ = p; }
    void SetPadding(float all) { padding_ = {all, all, all, all}; }
    void SetSpacing(float s) { spacing_ = s; }
    void SetChildAlignment(TextAnchor a) { alignment_ = a; }
    // Whether the group sets its children's width / height (else it only places them).
    void SetChildControlSize(bool width, bool height) {
        controlWidth_ = width;
        controlHeight_ = height;
    }
    // Whether children take a share of the surplus even without flexibility of their own.
    void SetChildForceExpand(bool width, bool height) {
        expandWidth_ = width;
        expandHeight_ = height;
    }

    void CalculateLayoutInputHorizontal(const LayoutContext&) override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical(const LayoutContext&) override { CalcAlongAxis(1); }
    void SetLayoutHorizontal(const LayoutContext&) override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical(const LayoutContext&) override { SetChildrenAlongAxis(1); }

    float minWidth() const override { return total_[0].min; }
    float preferredWidth() const override { return total_[0].preferred; }
    float flexibleWidth() const override { return total_[0].flexible; }
    float minHeight() const override { return total_[1].min; }
    float preferredHeight() const override { return total_[1].preferred; }
    float flexibleHeight() const override { return total_[1].flexible; }

  protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    std::vector<RectTransform*> Children() const;
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                    float& flexible) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    float StartOffset(int axis, float requiredWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;

    bool vertical_;
    Padding padding_;
    float spacing_ = 0.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool controlWidth_ = true, controlHeight_ = true;
    bool expandWidth_ = true, expandHeight_ = true;
    Totals total_[2];
};

}  // namespace engine
