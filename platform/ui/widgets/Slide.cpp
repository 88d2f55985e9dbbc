/*
 * Moves one rectangle, either after the pointer or through a routine that eases it to a target.
 * Initialize comes first, since it finds the rectangles the rest works on; subclasses fill
 * _targetPositions, and choose _targetIndex when a drag ends, before calling StartSlide. BeginDrag
 * stops a running slide, and _sliding together with _slideRoutine records whether there is one to
 * stop.
 */
#include "platform/ui/widgets/Slide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

void Slide::Initialize(const UISettings& settings) {
    _settings = &settings;
    _rectTransform = &engine::RectTransform::Of(gameObject());
    if (_rectPanel == nullptr)
        _rectPanel =
            _rectTransform->Parent() != nullptr ? _rectTransform->Parent() : _rectTransform;
}

engine::RectTransform& Slide::Panel() const {
    return *_rectPanel;
}

engine::Vector2 Slide::Position() const {
    const engine::Vector3 p = _rectTransform->localPosition();
    return {p.x, p.y};
}

void Slide::SetPosition(engine::Vector2 p) {
    _rectTransform->SetLocalPosition({p.x, p.y, 0.0f});
}

float Slide::FrameTime() const {
    return static_cast<float>(Time().deltaTime);
}

void Slide::StartSlide() {
    StopSlide();
    if (_rectTransform == nullptr || _targetPositions.empty() || !gameObject().activeInHierarchy())
        return;
    // Set before the routine starts, because a routine that completes inside StartRoutine clears
    // it; set afterwards, it would mark a finished slide as running.
    _sliding = true;
    const engine::RoutineHandle handle = StartRoutine(SlideRoutine());
    // A slide that began on its target has completed already, inside StartRoutine.
    if (_sliding)
        _slideRoutine = handle;
}

void Slide::StopSlide() {
    if (_sliding)
        StopRoutine(_slideRoutine);
    _slideRoutine = {};
    _sliding = false;
}

void Slide::SlideComplete() {
    _slideRoutine = {};
    _sliding = false;
}

void Slide::OnDisable() {
    StopSlide();
}

engine::Routine Slide::SlideRoutine() {
    const engine::Vector2 start = Position();
    const size_t index = static_cast<size_t>(
        std::clamp(_targetIndex, 0, static_cast<int>(_targetPositions.size()) - 1));
    // Copied, so refilling _targetPositions during the slide does not redirect it.
    const engine::Vector2 end = _targetPositions[index];
    const float distance = engine::Vector2::Distance(end, start);
    const float reference = DistanceReference();
    // The negated tests also catch NaN; a panel without size makes the content jump to the target.
    if (!(distance > 0.0f) || !(reference > 0.0f)) {
        SetPosition(end);
        SlideComplete();
        co_return;
    }
    // Half the reference distance at a full duration of 0.4 seconds takes 0.2.
    const double duration = static_cast<double>(distance / reference * FullDuration());
    const double began = Time().time;
    while (true) {
        const double elapsed = Time().time - began;
        const float p =
            duration > 0.0 ? static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0)) : 1.0f;
        const float e = std::clamp(Curve().Evaluate(p), 0.0f, 1.0f);
        SetPosition(start + (end - start) * e);
        co_await engine::NextFrame();
        if (p >= 1.0f)
            break;
    }
    SlideComplete();
}

engine::Vector2 Slide::PointerInPanelUnits(const engine::PointerEventData& e) const {
    engine::Vector2 screen{1, 1};
    for (engine::GameObject* o = &gameObject(); o != nullptr; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<engine::Canvas>()) {
            screen = canvas->Root().ScreenSize();
            break;
        }
    }
    const engine::Vector2 size = _rectPanel->Size();
    // Pointer x 540 on a screen 1080 wide, with a panel 400 wide, becomes 200.
    return {e.position.x / screen.x * size.x, e.position.y / screen.y * size.y};
}

void Slide::BeginDrag(const engine::PointerEventData& e) {
    if (_isInteractionBlocked || _rectTransform == nullptr)
        return;
    _isDragging = true;
    StopSlide();
    const engine::Vector2 pointer = PointerInPanelUnits(e);
    // Keeps the grabbed point under the finger: content at -400 and pointer at 300 give -700, so a
    // pointer at 250 puts the content at -450.
    _dragOffset = Position() - pointer;
    _dragPositionPrevious = Position();
    _dragDelta = {};
    _onIsDraggingToggled.Invoke(true);
}

void Slide::Drag(const engine::PointerEventData& e) {
    if (!_isDragging || _targetPositions.empty())
        return;
    engine::Vector2 p = PointerInPanelUnits(e) + _dragOffset;
    const engine::Vector2 a = _targetPositions.front(), b = _targetPositions.back();
    // Targets may run downwards, as from 0 to -800, so the bounds are sorted for each axis first.
    p.x = std::clamp(p.x, std::min(a.x, b.x), std::max(a.x, b.x));
    p.y = std::clamp(p.y, std::min(a.y, b.y), std::max(a.y, b.y));
    SetPosition(p);
    // Taken after the clamp: pushing against an end gives 0, hence no release speed.
    _dragDelta = p - _dragPositionPrevious;
    _dragPositionPrevious = p;
}

bool Slide::FinishDrag() {
    if (!_isDragging)
        return false;
    // Cleared first, so listeners already see IsDragging as false.
    _isDragging = false;
    _onIsDraggingToggled.Invoke(false);
    return true;
}

void Slide::EndDrag(const engine::PointerEventData&) {
    FinishDrag();
}

}  // namespace kavo
