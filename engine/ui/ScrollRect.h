#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Scrolls a content rectangle inside a viewport by dragging, flinging and the wheel.
// Normalised position 0 is the left / bottom end of the content and 1 the right / top end.
// The velocity is in UI units per second of real time; it decays with the deceleration rate
// (the fraction kept per second) once the drag ends. Elastic movement lets the content go past
// its ends while dragged and springs it back.
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
  public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    // Not owned: the content must be a child of the viewport (null viewport: this object).
    void SetContent(RectTransform* content) { content_ = content; }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    RectTransform* content() const { return content_; }
    void SetDirections(bool horizontal, bool vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    void SetMovementType(MovementType type) { movement_ = type; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    void SetInertia(bool on) { inertia_ = on; }
    void SetDecelerationRate(float rate) { deceleration_ = Mathf::Clamp01(rate); }
    // UI units scrolled per wheel step.
    void SetScrollSensitivity(float units) { sensitivity_ = units; }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetNormalizedPosition(Vector2 p) {
        SetNormalized(p.x, 0);
        SetNormalized(p.y, 1);
    }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

    // Raised with the normalised position whenever the content moved.
    Event<Vector2>& onValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

  protected:
    void OnDisable() override;
    void LateUpdate() override;

  private:
    RectTransform& Viewport() const;
    // The viewport's rectangle and the content's bounds, both in viewport space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    // How far the content must move (in viewport space) to sit within its limits after moving
    // by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalized(float value, int axis);

    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    bool horizontal_ = false;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 60.0f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    bool havePrevious_ = false;
    Event<Vector2> onValueChanged_;
};

}  // namespace engine
