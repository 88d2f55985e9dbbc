#include "platform/ui/Soon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/core/ComingSoonMusic.h"

namespace kavo {

namespace {
constexpr double kMoonRiseSeconds = 3.0;
constexpr double kStarsSeconds = 2.0;
// Scene units from the eye to the picture (about the scene's height).
constexpr float kFocal = 900.0f;
// How far each layer stands in front of the camera at rest.
constexpr float kHillsDepth = 1200.0f;
constexpr float kMoonDepth = 5000.0f;
constexpr float kStarsNearDepth = 2600.0f;
constexpr float kStarsFarDepth = 3600.0f;
// The rest pose, and the pose the camera starts from: a little closer, higher, to the right
// and turned toward the right, so that it glides back and round as the moon comes up.
constexpr engine::Vector3 kRestMove{0, 0, 0};
constexpr engine::Vector3 kRestLook{0, 0, 4000};
constexpr engine::Vector3 kStartMove{50, 50, 150};
constexpr engine::Vector3 kStartLook{200, 50, 4000};
// Scene units within which the camera counts as arrived.
constexpr float kSettledTolerance = 0.01f;

engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

Soon::Soon(Parts parts)
    : _parts(std::move(parts)),
      _initialPositionMove(kStartMove),
      _initialPositionLook(kStartLook),
      _camera({kRestMove, kRestLook}, kFocal, _smoothVelocity, _smoothRotation) {}

void Soon::Awake() {
    if (_parts.moon != nullptr)
        _moonWidth = _parts.moon->sizeDelta().x;
    auto add = [this](engine::RectTransform* rect, float depth) {
        if (rect != nullptr)
            _layers.push_back({rect, depth, rect->anchoredPosition()});
    };
    add(_parts.hills, kHillsDepth);
    add(_parts.moon, kMoonDepth);
    // The stars stand at two depths, so that they do not move as one sheet.
    for (size_t i = 0; i < _parts.stars.size(); ++i)
        add(&_parts.stars[i]->rectTransform(), i % 2 == 0 ? kStarsNearDepth : kStarsFarDepth);
}

void Soon::OnEnable() {
    _isComplete = false;
    if (_parts.moon != nullptr)
        _parts.moon->SetSizeDelta({0, _parts.moon->sizeDelta().y});
    if (_parts.mask != nullptr)
        _parts.mask->gameObject().SetActive(true);
    for (engine::Image* star : _parts.stars)
        star->SetAlpha(0);
    _targetMove = _initialPositionMove;
    _targetLook = _initialPositionLook;
    _camera.Snap({_initialPositionMove, _initialPositionLook});
    _cameraSettled = false;
    ApplyCamera();
    StartRoutine(Animate());
}

engine::Routine Soon::Animate() {
    if (_parts.music != nullptr)
        _parts.music->Begin();
    const double start = Time().time;
    for (;;) {
        const double t = Time().time - start;
        const float moon = static_cast<float>(std::clamp(t / kMoonRiseSeconds, 0.0, 1.0));
        if (_parts.moon != nullptr)
            _parts.moon->SetSizeDelta({_moonWidth * moon, _parts.moon->sizeDelta().y});
        // The stars come out one after the other while the moon rises.
        for (size_t i = 0; i < _parts.stars.size(); ++i) {
            const double at = kStarsSeconds * static_cast<double>(i) /
                              static_cast<double>(std::max<size_t>(1, _parts.stars.size()));
            _parts.stars[i]->SetAlpha(static_cast<float>(std::clamp((t - at) / 0.6, 0.0, 1.0)));
        }
        // The targets glide to the rest pose with the rise, easing in and out.
        const float eased = moon * moon * (3.0f - 2.0f * moon);
        _targetMove = Lerp(_initialPositionMove, kRestMove, eased);
        _targetLook = Lerp(_initialPositionLook, kRestLook, eased);
        if (t >= std::max(kMoonRiseSeconds, kStarsSeconds + 0.6))
            break;
        co_await engine::NextFrame();
    }
    _isComplete = true;
}

void Soon::Finish() {
    StopAllRoutines();
    if (_parts.moon != nullptr)
        _parts.moon->SetSizeDelta({_moonWidth, _parts.moon->sizeDelta().y});
    for (engine::Image* star : _parts.stars)
        star->SetAlpha(1);
    _targetMove = kRestMove;
    _targetLook = kRestLook;
    _camera.Snap({kRestMove, kRestLook});
    ApplyCamera();
    _cameraSettled = true;
    _isComplete = true;
}

float Soon::MoonWidth() const {
    return _parts.moon != nullptr ? _parts.moon->sizeDelta().x : 0.0f;
}

void Soon::LateUpdate() {
    // A still scene changes nothing, so nothing is drawn again for it.
    if (_cameraSettled)
        return;
    const SoonCamera::Pose target{_targetMove, _targetLook};
    _camera.Follow(target, static_cast<float>(Time().deltaTime));
    if (_isComplete && _camera.Settled(target, kSettledTolerance)) {
        _camera.Snap(target);
        _cameraSettled = true;
    }
    ApplyCamera();
}

void Soon::ApplyCamera() {
    for (const Layer& layer : _layers) {
        const SoonCamera::Projection seen = _camera.Project(layer.depth);
        layer.rect->SetAnchoredPosition(layer.home + seen.offset);
        layer.rect->SetLocalScale({seen.scale, seen.scale, 1.0f});
    }
}

void Soon::SetTransitionPercent(float percent, bool isOpen) {
    const float p = std::clamp(percent, 0.0f, 1.0f);
    if (_parts.mask != nullptr) {
        _parts.mask->gameObject().SetActive(true);
        auto& rt = engine::RectTransform::Of(_parts.mask->gameObject());
        const float w = rt.Size().x;
        const float a = isOpen ? 0.0f : -w;
        const float b = isOpen ? -w : 0.0f;
        rt.SetAnchoredPosition({a + (b - a) * p, 0});
    }
    if (_parts.music != nullptr)
        _parts.music->SetTransitionPercent(p, isOpen);
}

}  // namespace kavo
