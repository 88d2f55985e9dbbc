/*
 * Moves the content by its anchored position from three sources: the pointer during a drag, the
 * wheel, and a per-frame step that springs or coasts. CalculateOffset tells them how far a
 * proposed move leaves the view short of content, and SetContentPosition writes the result while
 * holding any disabled axis still. LateUpdate moves first, then measures drag speed and raises the
 * change event against the position stored by an earlier frame, so the drag and wheel handlers
 * raise nothing themselves.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// How far an elastic overshoot shows while dragging: less and less as it grows.
float RubberDelta(float overStretching, float viewSize) {
    // A view without size would make the division below meaningless, so no overshoot is shown.
    if (viewSize <= 0.0f)
        return 0.0f;
    // The result keeps the sign of the overshoot and approaches the view size without reaching it.
    // In a view of 100, an overshoot of 100 shows as about 35.5 and one of 200 as about 52.4.
    return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

RectTransform& ScrollRect::Viewport() const {
    return viewport_ != nullptr ? *viewport_ : RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewBounds() const {
    return Viewport().rect();
}

Rect ScrollRect::ContentBounds() const {
    if (content_ == nullptr)
        return {};
    RectTransform& view = Viewport();
    // The limits start inverted so that the first corner replaces them. Going through world
    // corners takes the content's scale and rotation into account; the result is the upright box
    // around them.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vector3& corner : content_->GetWorldCorners()) {
        Vector3 p = view.InverseTransformPoint(corner);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Rect bounds = Rect::MinMax(x0, y0, x1, y1);
    // Content smaller than the view is treated as view-sized around its pivot.
    const Rect v = ViewBounds();
    // Content 60 wide with pivot 0.5 in a view of 100 moves its left bound by 20 and becomes 100
    // wide. Without this step, small content would leave a gap at both ends and CalculateOffset
    // could not settle it.
    if (bounds.width < v.width) {
        bounds.x -= (v.width - bounds.width) * content_->pivot().x;
        bounds.width = v.width;
    }
    if (bounds.height < v.height) {
        bounds.y -= (v.height - bounds.height) * content_->pivot().y;
        bounds.height = v.height;
    }
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movement_ == MovementType::Unrestricted || content_ == nullptr)
        return offset;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    const Vector2 min = c.min() + delta, max = c.max() + delta;
    if (horizontal_) {
        // With the view at 0 to 100 and the content moved to 10 to 210, the gap on the left is 10
        // and the offset is -10. Content bounds are at least view-sized, so one end at most needs
        // correcting.
        if (min.x > v.xMin()) {
            offset.x = v.xMin() - min.x;
        } else if (max.x < v.xMax()) {
            offset.x = v.xMax() - max.x;
        }
    }
    if (vertical_) {
        if (max.y < v.yMax()) {
            offset.y = v.yMax() - max.y;
        } else if (min.y > v.yMin()) {
            offset.y = v.yMin() - min.y;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    if (content_ == nullptr)
        return;
    Vector2 p = content_->anchoredPosition();
    if (horizontal_)
        p.x = position.x;
    if (vertical_)
        p.y = position.y;
    content_->SetAnchoredPosition(p);
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (content_ == nullptr)
        return 0.0f;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    // The length that does not fit the view. With content of 300, a view of 100 and the content
    // starting 50 before the view, the position is 50 / 200 = 0.25; overshoot gives values outside
    // 0 to 1.
    const float hidden = Axis(c.size(), axis) - Axis(v.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is one end or the other.
    if (hidden <= 0.0f)
        return Axis(v.min(), axis) > Axis(c.min(), axis) ? 1.0f : 0.0f;
    return (Axis(v.min(), axis) - Axis(c.min(), axis)) / hidden;
}

void ScrollRect::SetNormalized(float value, int axis) {
    if (content_ == nullptr)
        return;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    const float hidden = Axis(c.size(), axis) - Axis(v.size(), axis);
    // Where the content's lower edge must lie in the view's space. For value 0.25, 200 hidden and
    // a view starting at 0 that is -50; content now at -20 therefore moves by -30.
    const float minPosition = Axis(v.min(), axis) - value * hidden;
    Vector2 p = content_->anchoredPosition();
    const float target = Axis(p, axis) + minPosition - Axis(c.min(), axis);
    // A difference this small is not applied, so asking for the current position again does not
    // stop a running fling.
    if (std::fabs(Axis(p, axis) - target) > 0.01f) {
        SetAxis(p, axis, target);
        content_->SetAnchoredPosition(p);
        SetAxis(velocity_, axis, 0.0f);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (content_ == nullptr)
        return;
    // The press position, not the current one, is the origin, so the distance travelled before the
    // drag began is not lost.
    Viewport().ScreenPointToLocal(e.pressPosition, pointerStart_);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || content_ == nullptr)
        return;
    Vector2 local;
    if (!Viewport().ScreenPointToLocal(e.position, local))
        return;
    // Worked out from the start of the drag and not from the last event, so rounding and rubber
    // banding do not accumulate.
    Vector2 position = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    // The full offset has put the content at its limit; here part of the overshoot is given back.
    // An offset of -100 in a view of 100 ends about 35.5 past the limit. Clamped movement stays at
    // the limit.
    if (movement_ == MovementType::Elastic) {
        const Rect v = ViewBounds();
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (content_ == nullptr)
        return;
    Vector2 delta = e.scrollDelta;
    // A list with one direction takes the stronger of the two wheel axes, so a sideways wheel also
    // scrolls a vertical list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Wheel up shows what is above: the content moves down.
    Vector2 position = content_->anchoredPosition() + Vector2(delta.x, -delta.y) * sensitivity_;
    // Elastic content is held to its limits here too: the wheel does not overshoot.
    if (movement_ == MovementType::Clamped || movement_ == MovementType::Elastic) {
        position += CalculateOffset(position - content_->anchoredPosition());
    }
    SetContentPosition(position);
    velocity_ = {};
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Forgetting the position keeps a move made while disabled from being reported, or measured as
    // speed, in the next LateUpdate.
    havePrevious_ = false;
}

void ScrollRect::LateUpdate() {
    if (content_ == nullptr)
        return;
    const float dt = static_cast<float>(Time().unscaledDeltaTime);
    // The measured drag speed divides by this time, so a frame without time is skipped.
    if (dt <= 0.0f)
        return;
    const Vector2 start = content_->anchoredPosition();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = start;
        for (int axis = 0; axis < 2; ++axis) {
            float v = Axis(velocity_, axis);
            // An axis past its limit springs back even with inertia off, and v carries the
            // spring's speed into the next frame.
            if (movement_ == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                float p = Mathf::SmoothDamp(Axis(position, axis),
                                            Axis(position, axis) + Axis(offset, axis), v,
                                            elasticity_, dt);
                if (std::fabs(v) < 1.0f)
                    v = 0.0f;
                SetAxis(position, axis, p);
            } else if (inertia_) {
                // The power makes decay independent of the frame rate: at 0.135, two steps of half
                // a second keep about 0.367 each, together 0.135. Speeds under 1 are cut to zero
                // because decay alone would never end.
                v *= std::pow(deceleration_, dt);
                if (std::fabs(v) < 1.0f)
                    v = 0.0f;
                SetAxis(position, axis, Axis(position, axis) + v * dt);
            } else {
                v = 0.0f;
            }
            SetAxis(velocity_, axis, v);
        }
        // SetContentPosition ignores a disabled axis, so its speed is dropped rather than kept
        // alive without effect.
        if (!horizontal_)
            velocity_.x = 0.0f;
        if (!vertical_)
            velocity_.y = 0.0f;
        if (movement_ == MovementType::Clamped)
            position += CalculateOffset(position - start);
        SetContentPosition(position);
    }
    if (dragging_ && inertia_ && havePrevious_) {
        Vector2 measured = (content_->anchoredPosition() - previousPosition_) / dt;
        // Blending smooths uneven pointer steps: a 0.02 second frame takes over 20% of the new
        // speed. What is left at release becomes the fling.
        velocity_ = Vector2::Lerp(velocity_, measured, dt * 10.0f);
    }
    // The first pass only records the position. The stored value is read again after the event, so
    // a move made by a listener is not reported a second time.
    if (!havePrevious_ || content_->anchoredPosition() != previousPosition_) {
        if (havePrevious_)
            onValueChanged_.Invoke(normalizedPosition());
        previousPosition_ = content_->anchoredPosition();
        havePrevious_ = true;
    }
}

}  // namespace engine
