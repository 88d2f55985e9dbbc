/*
 * Treats target 0 as closed and target 1 as open, with _targetIndex naming the state being headed
 * for. Buttons and releases choose an index and slide; when a slide to 0 ends, SlideComplete calls
 * Close(true), which also decides whether the object stays active.
 */
#include "platform/ui/widgets/SlideVertical.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

SlideVertical::SlideVertical(bool headerRemainsVisible, engine::RectTransform* header)
    : _headerRemainsVisible(headerRemainsVisible), _rectTransformHeader(header) {}

float SlideVertical::HeaderHeight() const {
    return _rectTransformHeader != nullptr ? _rectTransformHeader->Size().y : 0.0f;
}

void SlideVertical::UpdateTargetPositions() {
    if (_rectTransform == nullptr)
        return;
    const float closed = _headerRemainsVisible ? HeaderHeight() : 0.0f;
    // With a header of 80 and content 600 high, closed is y 80 and open y 600; when the header
    // does not stay visible, closed is 0.
    _targetPositions = {{0.0f, closed}, {0.0f, _rectTransform->Size().y}};
    SetPosition(_targetPositions[static_cast<size_t>(_targetIndex == 1 ? 1 : 0)]);
}

void SlideVertical::OnEnable() {
    UpdateTargetPositions();
}

void SlideVertical::Initialize(const UISettings& settings) {
    Slide::Initialize(settings);
    UpdateTargetPositions();
    Close(true);
}

void SlideVertical::SlideTo(int index) {
    _targetIndex = index;
    StartSlide();
}

void SlideVertical::Close(bool immediate) {
    _targetIndex = 0;
    if (!immediate) {
        StartSlide();
        return;
    }
    StopSlide();
    if (!_targetPositions.empty())
        SetPosition(_targetPositions[0]);
    gameObject().SetActive(_headerRemainsVisible);
}

void SlideVertical::Open(bool immediate) {
    // Activated before the index changes: StartSlide refuses an inactive object, and OnEnable
    // places the content by _targetIndex, so the slide starts from the closed position.
    gameObject().SetActive(true);
    _targetIndex = 1;
    if (!immediate) {
        StartSlide();
        return;
    }
    StopSlide();
    if (_targetPositions.size() > 1)
        SetPosition(_targetPositions[1]);
}

void SlideVertical::EndDrag(const engine::PointerEventData&) {
    if (!FinishDrag() || _targetPositions.size() < 2)
        return;
    const float dt = FrameTime();
    const float y = Position().y;
    const float projected =
        dt > 0.0f ? y + _dragDelta.y / dt * _settings->SlideDragReleaseScaler : y;
    const float d = HeaderHeight();
    // Either test is enough: closed at 80 with a header of 80, a release opens if its projection
    // passes 160 or the last move went up.
    if (_targetIndex == 0) {
        if (projected > _targetPositions[0].y + d || _dragDelta.y > 0.0f)
            Open(false);
        else
            SlideTo(0);
    } else {
        if (projected < _targetPositions[1].y - d || _dragDelta.y < 0.0f)
            SlideTo(0);
        else
            SlideTo(1);
    }
}

void SlideVertical::SlideComplete() {
    // The base goes first to clear _sliding; otherwise Close would stop the routine that is
    // calling it.
    Slide::SlideComplete();
    if (_targetIndex == 0)
        Close(true);
}

void SlideVertical::ButtonPressedHeader() {
    if (IsDragging() || IsInteractionBlocked())
        return;
    // A press during an opening slide finds index 1 and turns it back.
    if (_targetIndex == 0)
        Open(false);
    else
        SlideTo(0);
}

void SlideVertical::ButtonPressedClose() {
    if (IsDragging() || IsInteractionBlocked())
        return;
    SlideTo(0);
}

float SlideVertical::DistanceReference() const {
    return Panel().Size().y;
}

float SlideVertical::FullDuration() const {
    return _settings->SlideVerticalDuration;
}

const engine::AnimationCurve& SlideVertical::Curve() const {
    return _settings->CurveEaseOut;
}

}  // namespace kavo
