/*
 * Works in two stages per frame: first the keyboard's height is read and its changes reported,
 * then the content is stepped towards a lift computed from that height and the chosen target.
 * _lastRecordedHeight carries the keyboard state between frames: above 0 means an opening has been
 * noted.
 */
#include "platform/ui/widgets/KeyboardSlide.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "platform/rest/IAnalyticEvents.h"
#include "platform/ui/widgets/ISoftKeyboard.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

KeyboardSlide::KeyboardSlide(const UISettings& settings, const ISoftKeyboard& keyboard,
                             engine::RectTransform& content,
                             std::vector<engine::RectTransform*> targets)
    : _settings(settings),
      _keyboard(keyboard),
      _rectTransform(content),
      _rectsTarget(std::move(targets)) {}

void KeyboardSlide::OnDisable() {
    // No event is sent here; a keyboard still up when updates resume counts as a new opening.
    _lastRecordedHeight = 0.0f;
    _rectTransform.SetAnchoredPosition({0.0f, 0.0f});
}

void KeyboardSlide::Update() {
    if (_indexTarget < 0 || static_cast<size_t>(_indexTarget) >= _rectsTarget.size() ||
        _rectsTarget[static_cast<size_t>(_indexTarget)] == nullptr)
        return;
    const float contentHeight = _rectTransform.rect().height;
    float h = 0.0f;
    if (_keyboard.IsVisible()) {
        // The source gives a share of the height: 0.4 on 1000 units of content is 400.
        h = _keyboard.ViewportHeight(true) * contentHeight;
        // A keyboard visible at height 0 is not reported until its height rises above 0.
        if (h > 0.0f && _lastRecordedHeight <= 0.0f) {
            if (_analytics != nullptr)
                _analytics->RecordFirebasePlatformEvent("keyboard_open");
            _lastRecordedHeight = h;
        } else if (h > 0.0f) {
            _lastRecordedHeight = h;
        }
    } else {
        if (_lastRecordedHeight > 0.0f) {
            if (_analytics != nullptr)
                _analytics->RecordFirebasePlatformEvent("keyboard_closed");
            _lastRecordedHeight = 0.0f;
        }
    }

    // The target's bottom edge, measured up from the bottom of the content at rest. The
    // content's own lift is taken out, so the goal does not chase itself.
    engine::RectTransform& target = *_rectsTarget[static_cast<size_t>(_indexTarget)];
    const engine::Rect tr = target.rect();
    const engine::Vector3 world = target.TransformPoint({tr.center().x, tr.yMin(), 0.0f});
    const engine::Vector3 local = _rectTransform.InverseTransformPoint(world);
    float y = local.y - _rectTransform.rect().yMin() + _rectTransform.anchoredPosition().y;
    // With y at least KeyboardOffset, a hidden keyboard (h = 0) gives a goal of 0.
    y = std::max(y, _settings.KeyboardOffset);
    const float goal = std::max(_settings.KeyboardOffset + (h - y), 0.0f);

    const float step =
        _settings.KeyboardSpeed * static_cast<float>(Time().deltaTime) * contentHeight;
    const float now = _rectTransform.anchoredPosition().y;
    // min and max stop the step at the goal, so the content cannot swing past it.
    const float next = now < goal ? std::min(goal, now + step) : std::max(goal, now - step);
    _rectTransform.SetAnchoredPosition({0.0f, next});
}

}  // namespace kavo
