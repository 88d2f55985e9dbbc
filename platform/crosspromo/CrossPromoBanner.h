#pragma once

#include <functional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace kavo {

// The card of a cross-promotion window that slides up from below the screen's bottom edge.
// The player can drag it down and flick it away (or back up); a touch released without a
// drag is a tap. The banner's object must be anchored and pivoted at the bottom of its
// parent: its open position is where it was built, its closed one straight below its own
// bottom edge.
//
// States: closed (hidden) -> sliding in -> open -> sliding out -> closed. Where a slide ends
// decides the state: at the closed position the banner is closed (hidden, the closed
// callback runs), anywhere else it is open.
class CrossPromoBanner final : public engine::Component,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler,
                               public engine::IPointerClickHandler {
  public:
    static constexpr double kSlideDuration = 0.5;
    // Vertical movement of the last drag step, in UI units, that counts as a flick.
    static constexpr float kFlick = 2.0f;

    // `curve` eases every slide (the UI settings' ease-out).
    explicit CrossPromoBanner(engine::AnimationCurve curve) : _curve(std::move(curve)) {}

    // Slides in; from below the screen when `fromClosedPosition`. Nothing while sliding in.
    void Open(bool fromClosedPosition);
    // Slides out from wherever it is.
    void Close();
    void SetEventCallbacks(std::function<void()> onBannerClosed,
                           std::function<void()> onBannerClicked);
    // Whether its graphics (and those below it) catch touches.
    void SetInteractable(bool interactable);
    // The graphics that catch the banner's touches; the builder adds its own.
    void AddRaycastTarget(engine::Graphic& graphic) { _raycastObjs.push_back(&graphic); }

    bool IsOpen() const { return _isOpen; }
    bool IsSliding() const { return _isSliding; }
    float OpenHeight() const { return _openPosition.y; }
    float ClosedHeight() const { return _closedPosition.y; }
    float Height() const;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

  protected:
    void Awake() override;

  private:
    void SlideTo(engine::Vector2 target);
    void StopSlide();
    void SlideComplete();
    engine::Routine Slide(engine::Vector2 from, engine::Vector2 to);
    // Screen pixels per UI unit of the banner's canvas.
    float Scale() const;
    // A touch's height in UI units.
    float TouchHeight(const engine::PointerEventData& e) const;
    void PlaceAt(float y);

    engine::AnimationCurve _curve;
    engine::RectTransform* _rectTransform = nullptr;
    std::vector<engine::Graphic*> _raycastObjs;
    std::function<void()> _onBannerClosed = [] {};
    std::function<void()> _onBannerClicked = [] {};
    engine::Vector2 _openPosition;
    engine::Vector2 _closedPosition;
    engine::Vector2 _targetPosition;
    engine::RoutineHandle _slideRoutine{};
    bool _isOpen = false;
    bool _isSliding = false;
    bool _isDragging = false;
    float _dragOffset = 0.0f;
    float _dragDelta = 0.0f;
    bool _closedPosIsSet = false;
};

}  // namespace kavo
