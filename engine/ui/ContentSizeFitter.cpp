/*
 * Resizes the object's own rectangle, one axis per call, to the minimum or preferred size measured
 * by LayoutRebuilder.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Apply(int axis) {
    // An unconstrained axis keeps its current size.
    if (fit_[axis] == Fit::Unconstrained)
        return;
    RectTransform& rt = RectTransform::Of(gameObject());
    float size = fit_[axis] == Fit::MinSize ? LayoutRebuilder::MinSize(rt, axis)
                                            : LayoutRebuilder::PreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
