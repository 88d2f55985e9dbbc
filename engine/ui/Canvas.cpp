/*
 * Fits a canvas to the window and keeps it registered with its UIRoot while enabled. The setters
 * store a setting and re-apply the layout at once; ApplyScreenSize takes the scale from
 * ComputeScaleFactor and drives the RectTransform with it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"

namespace engine {

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    // A disabled canvas is not registered with the root, so its new order is just stored.
    if (isActiveAndEnabled())
        root_.SortCanvases();
}

void Canvas::SetReferenceResolution(Vector2 r) {
    // A size that is not positive is ignored and the former reference stays.
    if (r.x > 0 && r.y > 0)
        reference_ = r;
    ApplyScreenSize();
}

void Canvas::SetMatchMode(ScreenMatchMode mode, float matchWidthOrHeight) {
    mode_ = mode;
    match_ = Mathf::Clamp01(matchWidthOrHeight);
    ApplyScreenSize();
}

float Canvas::ComputeScaleFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                                 float match) {
    // Returns 1 for an empty window or reference, so callers can divide by the result.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1.0f;
    const float sx = screen.x / reference.x;
    const float sy = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms treats doubling and halving as equal steps: factors 2 and 0.5 at match
    // 0.5 give 1, where a plain average gives 1.25.
    float logW = std::log2(sx), logH = std::log2(sy);
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
    return ComputeScaleFactor(root_.ScreenSize(), reference_, mode_, match_);
}

RectTransform& Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

void Canvas::ApplyScreenSize() {
    RectTransform& rt = rectTransform();
    const Vector2 screen = root_.ScreenSize();
    const float s = scaleFactor();
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Dividing by s here and scaling by s below makes the canvas cover the window exactly. A 1080
    // x 2400 window with the default reference and Expand has factors 1 and 1.25, so s is 1 and
    // the canvas is 1080 x 2400 units.
    rt.SetSizeDelta(screen / s);
    rt.SetAnchoredPosition(screen * 0.5f);
    rt.SetLocalEulerAngles({});
    rt.SetLocalScale({s, s, 1.0f});
}

void Canvas::Awake() {
    ApplyScreenSize();
}

void Canvas::OnEnable() {
    // The window may have changed while the canvas was disabled and unregistered, so it is fitted
    // again before it joins the root.
    ApplyScreenSize();
    root_.Register(this);
}

void Canvas::OnDisable() {
    root_.Unregister(this);
}

}  // namespace engine
