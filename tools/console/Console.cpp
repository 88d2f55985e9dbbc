/*
 * Moves a window by driving one number, _percent, between 0 and 1. ToggleWindow flips _isOpen and
 * restarts the Slide routine, which shifts _percent toward its target frame by frame and has Place
 * turn it into an offset. Since _percent outlives each routine, a reversal continues from the
 * current position.
 */
#include "tools/console/Console.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace devtools {

// The duration is held at 0.001 or more because Slide divides by it.
Console::Console(engine::RectTransform& rectWindow, engine::GameObject& goFps,
                 engine::Toggle& toggleFps, float slideDuration, engine::AnimationCurve slideCurve,
                 std::string keyCodeToggle)
    : _rectWindow(rectWindow),
      _goFps(goFps),
      _toggleFps(toggleFps),
      _slideDuration(std::max(0.001f, slideDuration)),
      _slideCurve(std::move(slideCurve)),
      _keyCodeToggle(std::move(keyCodeToggle)) {}

void Console::Awake() {
    // Set before subscribing and without notifying, so matching the switch to the display does not
    // run TogglePressedFps.
    _toggleFps.SetIsOnWithoutNotify(_goFps.activeSelf());
    _toggleFps.onValueChanged().Subscribe([this](bool on) { TogglePressedFps(on); });
    engine::Log::Info("Console.Console.Awake()");
}

void Console::Start() {
    // Hidden unless it was opened before its first frame (a run that starts with it open).
    if (!_isOpen)
        _rectWindow.gameObject().SetActive(false);
    Place();
}

void Console::ToggleWindow() {
    _isOpen = !_isOpen;
    // Two running slides would both change _percent in one frame.
    StopRoutine(_slide);
    _slide = StartRoutine(Slide());
}

void Console::TogglePressedFps(bool isOn) {
    engine::Log::Info("Console.Console.TogglePressedFps()");
    _goFps.SetActive(isOn);
}

void Console::Place() {
    const float height = _rectWindow.rect().height;
    _rectWindow.SetAnchoredPosition({0, _slideCurve.Evaluate(1 - _percent) * height});
}

engine::Routine Console::Slide() {
    if (_isOpen)
        _rectWindow.gameObject().SetActive(true);
    const float target = _isOpen ? 1.0f : 0.0f;
    while (true) {
        // Exact equality works because the clamps below land on the target itself.
        if (_percent == target) {
            if (!_isOpen)
                _rectWindow.gameObject().SetActive(false);
            co_return;
        }
        // Unscaled time keeps the slide independent of game speed. With a duration of 0.5, a 0.016
        // frame adds 0.032.
        const float step = static_cast<float>(Time().unscaledDeltaTime) / _slideDuration;
        _percent = target > _percent ? std::min(target, _percent + step)
                                     : std::max(target, _percent - step);
        Place();
        co_await engine::NextFrame();
    }
}

}  // namespace devtools
