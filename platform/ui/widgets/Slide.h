#pragma once

#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
struct PointerEventData;
}  // namespace engine

namespace kavo {

struct UISettings;

// Content that is dragged by a finger and then slides, eased, to one of its target positions:
// the base of the horizontal pages and the vertical drawer. The content is this object's
// rectangle; distances are measured against a reference panel rectangle (set with
// SetPanelRect, else the parent's). A slide takes FullDuration over DistanceReference and
// proportionally less over less; it completes one frame after the content reached its target.
//
// While dragged the content follows the pointer (in panel units), held between the first and
// the last target on each axis; OnIsDraggingToggled tells the panel, which blocks its buttons
// meanwhile. A blocked slider ignores new drags. Becoming inactive stops a slide.
class Slide : public engine::Component {
  public:
    // The panel's SetIsDragging, typically. Raised with true when a drag begins and false when
    // it ends.
    engine::Event<bool>& OnIsDraggingToggled() { return _onIsDraggingToggled; }

    const std::vector<engine::Vector2>& TargetPositions() const { return _targetPositions; }
    int TargetIndex() const { return _targetIndex; }
    bool IsDragging() const { return _isDragging; }
    bool IsSliding() const { return _sliding; }
    bool IsInteractionBlocked() const { return _isInteractionBlocked; }

    // The rectangle distances are measured against; null: the parent's.
    void SetPanelRect(engine::RectTransform* panel) { _rectPanel = panel; }
    // Stores the settings (which must outlive the slider) and finds the rectangles.
    virtual void Initialize(const UISettings& settings);
    // Stops a running slide and slides to the target of TargetIndex, when active.
    virtual void StartSlide();
    void StopSlide();

    void BeginDrag(const engine::PointerEventData& e);
    void Drag(const engine::PointerEventData& e);
    virtual void EndDrag(const engine::PointerEventData& e);
    void SetIsInteractionBlocked(bool blocked) { _isInteractionBlocked = blocked; }

  protected:
    virtual float DistanceReference() const = 0;
    virtual float FullDuration() const = 0;
    virtual const engine::AnimationCurve& Curve() const = 0;
    // Called when a slide reaches its target (one frame later) or starts on it.
    virtual void SlideComplete();

    void OnDisable() override;

    // Ends the drag and tells the panel; false when there was no drag.
    bool FinishDrag();
    // The content's position in its parent (x, y).
    engine::Vector2 Position() const;
    void SetPosition(engine::Vector2 p);
    engine::RectTransform& Panel() const;
    // The frame's duration, for flings; 0 before the first frame.
    float FrameTime() const;

    const UISettings* _settings = nullptr;
    engine::RectTransform* _rectTransform = nullptr;
    engine::RectTransform* _rectPanel = nullptr;
    std::vector<engine::Vector2> _targetPositions;
    int _targetIndex = 0;
    engine::Vector2 _dragDelta;

  private:
    engine::Routine SlideRoutine();
    engine::Vector2 PointerInPanelUnits(const engine::PointerEventData& e) const;

    bool _isDragging = false;
    engine::Vector2 _dragOffset;
    engine::Vector2 _dragPositionPrevious;
    engine::RoutineHandle _slideRoutine{};
    bool _sliding = false;
    bool _isInteractionBlocked = false;
    engine::Event<bool> _onIsDraggingToggled;
};

}  // namespace kavo
