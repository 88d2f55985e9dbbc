/*
 * Measures the children of a row or column, then places them, one axis at a time. CalcAlongAxis
 * stores the summed requests in total_, and SetChildrenAlongAxis divides the real rectangle by
 * that entry, so an axis must be calculated before it is set. Both passes read the same child list
 * and per-child figures, which keeps the shares consistent with the sums.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Puts a child at `pos` from the parent's left (axis 0) or top (axis 1) edge, with `size`
// (or its own size when negative).
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 aMin = child.anchorMin(), aMax = child.anchorMax();
    Vector2 sd = child.sizeDelta();
    Vector2 ap = child.anchoredPosition();
    // With both anchors on one edge, sizeDelta is the size itself. Y points up, so distances from
    // the top turn negative: pos 10, height 40 and pivot y 0.5 give -(10 + 20) = -30.
    if (axis == 0) {
        aMin.x = aMax.x = 0.0f;
        if (size >= 0.0f)
            sd.x = size;
        ap.x = pos + sd.x * child.pivot().x;
    } else {
        aMin.y = aMax.y = 1.0f;
        if (size >= 0.0f)
            sd.y = size;
        ap.y = -(pos + sd.y * (1.0f - child.pivot().y));
    }
    child.SetAnchors(aMin, aMax);
    child.SetSizeDelta(sd);
    child.SetAnchoredPosition(ap);
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (GameObject* c : gameObject().Children()) {
        if (!c->activeInHierarchy())
            continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (rt != nullptr && !LayoutRebuilder::IgnoresLayout(*rt))
            out.push_back(rt);
    }
    return out;
}

void LayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                             float& flexible) const {
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    const bool expand = axis == 0 ? expandWidth_ : expandHeight_;
    // An uncontrolled child is rigid: min and preferred both equal its sizeDelta, so it is never
    // squeezed. Force-expand still raises its flexibility to 1, which widens its slot but not the
    // child.
    if (!control) {
        min = preferred = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
        flexible = 0.0f;
    } else {
        min = LayoutRebuilder::MinSize(child, axis);
        preferred = LayoutRebuilder::PreferredSize(child, axis);
        flexible = LayoutRebuilder::FlexibleSize(child, axis);
    }
    if (expand)
        flexible = std::max(flexible, 1.0f);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    Vector2 f = AnchorFractions(alignment_);
    return axis == 0 ? f.x : f.y;
}

// Width 200, padding 10 + 10, content 100 and alignment 0.5 give 10 + 80 * 0.5 = 50. Oversized
// content makes the surplus negative, and a positive alignment then starts it before the padding.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const float padding =
        axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    const RectTransform& rt = RectTransform::Of(gameObject());
    const float available = axis == 0 ? rt.rect().width : rt.rect().height;
    const float surplus = available - (requiredWithoutPadding + padding);
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::CalcAlongAxis(int axis) {
    const float padding =
        axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    // True on the cross axis: the width of a column or the height of a row.
    const bool alongOther = vertical_ ^ (axis == 1);
    Totals t{padding, padding, 0.0f};
    auto children = Children();
    for (RectTransform* child : children) {
        float min, pref, flex;
        ChildSizes(*child, axis, min, pref, flex);
        if (alongOther) {
            t.min = std::max(min + padding, t.min);
            t.preferred = std::max(pref + padding, t.preferred);
            t.flexible = std::max(flex, t.flexible);
        } else {
            t.min += min + spacing_;
            t.preferred += pref + spacing_;
            t.flexible += flex;
        }
    }
    // Takes back the gap after the last child. Padding 20, spacing 5 and children of 50 and 30
    // give 20 + 55 + 35 - 5 = 105; without children only the padding remains.
    if (!alongOther && !children.empty()) {
        t.min -= spacing_;
        t.preferred -= spacing_;
    }
    t.preferred = std::max(t.min, t.preferred);
    total_[axis] = t;
}

void LayoutGroup::SetChildrenAlongAxis(int axis) {
    const RectTransform& rt = RectTransform::Of(gameObject());
    const float size = axis == 0 ? rt.rect().width : rt.rect().height;
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOther = vertical_ ^ (axis == 1);
    const float padding =
        axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    auto children = Children();
    if (alongOther) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            float min, pref, flex;
            ChildSizes(*child, axis, min, pref, flex);
            // The upper bound is kept at or above min because std::clamp requires ordered bounds.
            // With inner 180, min 20 and preferred 100, a rigid child gets 100 and a flexible one
            // 180.
            float required =
                std::clamp(inner, min, flex > 0.0f ? std::max(min, size) : std::max(min, pref));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment, -1.0f);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexMultiplier = 0.0f;
    const Totals& t = total_[axis];
    const float surplus = size - t.preferred;
    if (surplus > 0.0f) {
        if (t.flexible == 0.0f) {
            // StartOffset adds the padding itself, so it is removed here to avoid counting it
            // twice.
            pos = StartOffset(axis, t.preferred - padding);
        } else {
            flexMultiplier = surplus / t.flexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. Min 100, preferred 200 and size 150 give 0.5, so each
    // child lands midway; below min the factor stays 0 and the children overflow.
    if (t.min != t.preferred)
        minMaxLerp = Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
    for (RectTransform* child : children) {
        float min, pref, flex;
        ChildSizes(*child, axis, min, pref, flex);
        float childSize = Mathf::LerpUnclamped(min, pref, minMaxLerp) + flex * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment, -1.0f);
        }
        // Advances by the slot, even when an uncontrolled child has another size.
        pos += childSize + spacing_;
    }
}

}  // namespace engine
