/*
 * Moves the banner between two anchored positions, either by a timed routine or by the player's
 * finger. Open, Close and the end of a drag go through SlideTo, which replaces a running slide;
 * SlideComplete then settles the state from the target reached. Open clears _isOpen for the length
 * of its slide and Close sets it, so the two flags together tell an opening banner from a closing
 * one. A drag stops the slide and moves the banner directly until it is released.
 */
#include "platform/crosspromo/CrossPromoBanner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace kavo {

// The position at this moment becomes the open one, so the layout must be set before Awake runs.
void CrossPromoBanner::Awake() {
    _rectTransform = gameObject().GetComponent<engine::RectTransform>();
    if (_rectTransform != nullptr)
        _openPosition = _rectTransform->anchoredPosition();
}

float CrossPromoBanner::Height() const {
    return _rectTransform != nullptr ? _rectTransform->rect().height : 0.0f;
}

void CrossPromoBanner::SetEventCallbacks(std::function<void()> onBannerClosed,
                                         std::function<void()> onBannerClicked) {
    // An empty std::function throws when called; a no-op in its place lets the callers skip the
    // test.
    _onBannerClosed = onBannerClosed ? std::move(onBannerClosed) : [] {};
    _onBannerClicked = onBannerClicked ? std::move(onBannerClicked) : [] {};
}

void CrossPromoBanner::SetInteractable(bool interactable) {
    for (engine::Graphic* graphic : _raycastObjs)
        graphic->SetRaycastTarget(interactable);
}

void CrossPromoBanner::Open(bool fromClosedPosition) {
    // A banner that is closing passes this test, so Open can turn it round halfway.
    if (_isSliding && !_isOpen)
        return;
    gameObject().SetActive(true);
    if (_rectTransform == nullptr)
        return;
    if (fromClosedPosition) {
        // With the pivot at the bottom, y = -300 puts a banner 300 high just below the edge; up to
        // an open y of 24 it travels 324 units.
        _closedPosition = {_openPosition.x, -Height()};
        _closedPosIsSet = true;
        _rectTransform->SetAnchoredPosition(_closedPosition);
    }
    // Sliding in counts as not open yet: a second open meanwhile changes nothing.
    _isOpen = false;
    SlideTo(_openPosition);
}

void CrossPromoBanner::Close() {
    if (_rectTransform == nullptr || !gameObject().activeSelf())
        return;
    if (!_closedPosIsSet)
        _closedPosition = {_openPosition.x, -Height()};
    // Also while it slides in: a new game that starts at once must not find it on screen.
    _isOpen = true;
    // As _isOpen is set, IsOpen stays true until SlideComplete has hidden the banner.
    SlideTo(_closedPosition);
}

void CrossPromoBanner::SlideTo(engine::Vector2 target) {
    // Two running slides would both write the position, so the old one ends first. Target and flag
    // are set before the new routine starts because SlideComplete reads them.
    StopSlide();
    _targetPosition = target;
    _isSliding = true;
    _slideRoutine = StartRoutine(Slide(_rectTransform->anchoredPosition(), target));
}

void CrossPromoBanner::StopSlide() {
    if (_isSliding)
        StopRoutine(_slideRoutine);
    _isSliding = false;
}

engine::Routine CrossPromoBanner::Slide(engine::Vector2 from, engine::Vector2 to) {
    double elapsed = 0.0;
    // A slide that starts at its target skips the loop and completes directly.
    while (from != to && elapsed < kSlideDuration) {
        const float p = static_cast<float>(elapsed / kSlideDuration);
        // The clamp keeps a curve that overshoots from carrying the banner past its target.
        // Halfway, at 0.25 s, a curve value of 0.8 puts a slide from -300 to 24 at -40.8.
        const float e = std::clamp(_curve.Evaluate(p), 0.0f, 1.0f);
        _rectTransform->SetAnchoredPosition(from + (to - from) * e);
        co_await engine::NextFrame();
        elapsed += Time().deltaTime;
    }
    // Lands exactly on the target: OnEndDrag later compares the position with the open one for
    // equality.
    _rectTransform->SetAnchoredPosition(to);
    SlideComplete();
}

void CrossPromoBanner::SlideComplete() {
    _isSliding = false;
    if (_targetPosition == _closedPosition) {
        _isOpen = false;
        SetInteractable(true);
        gameObject().SetActive(false);
        // Runs last, with the flags settled and the object hidden, so the callback finds a closed
        // banner.
        _onBannerClosed();
    } else {
        _isOpen = true;
    }
}

// The nearest canvas counts, beginning with the banner's own object. A scale of zero or less
// becomes 1, because callers divide by it.
float CrossPromoBanner::Scale() const {
    for (const engine::GameObject* o = &gameObject(); o != nullptr; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<engine::Canvas>(); canvas != nullptr)
            return canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    }
    return 1.0f;
}

float CrossPromoBanner::TouchHeight(const engine::PointerEventData& e) const {
    return e.position.y / Scale();
}

void CrossPromoBanner::PlaceAt(float y) {
    // std::clamp needs its bounds in order, whichever of the two positions is higher.
    const float low = std::min(_closedPosition.y, _openPosition.y);
    const float high = std::max(_closedPosition.y, _openPosition.y);
    _rectTransform->SetAnchoredPosition({_openPosition.x, std::clamp(y, low, high)});
}

void CrossPromoBanner::OnBeginDrag(engine::PointerEventData& e) {
    if (_rectTransform == nullptr || !gameObject().activeInHierarchy())
        return;
    StopSlide();
    if (!_closedPosIsSet)
        _closedPosition = {_openPosition.x, -Height()};
    _isDragging = true;
    _dragDelta = 0.0f;
    // Keeps the grabbed point under the finger. At scale 2, a touch at 400 px is 200 units; with
    // the banner at 24 the offset is -176, so moving to 300 px places it at 150 - 176 = -26.
    _dragOffset = _rectTransform->anchoredPosition().y - TouchHeight(e);
}

void CrossPromoBanner::OnDrag(engine::PointerEventData& e) {
    if (!_isDragging)
        return;
    // Overwritten by each step, so only the speed at the end counts, not the whole distance.
    _dragDelta = e.delta.y / Scale();
    PlaceAt(TouchHeight(e) + _dragOffset);
}

void CrossPromoBanner::OnEndDrag(engine::PointerEventData&) {
    if (!_isDragging)
        return;
    _isDragging = false;
    _isOpen = true;
    // At scale 2, a last step of 3 px is 1.5 units and no flick; the position then decides.
    // Released exactly at the open position, the banner stays there without a slide.
    if (_dragDelta >= kFlick) {
        SlideTo(_openPosition);
    } else if (_dragDelta <= -kFlick || _rectTransform->anchoredPosition() != _openPosition) {
        // A flick down, or let go part of the way down: the player wants it gone.
        SlideTo(_closedPosition);
    }
}

void CrossPromoBanner::OnPointerClick(engine::PointerEventData&) {
    if (_isOpen && !_isSliding)
        _onBannerClicked();
}

}  // namespace kavo
