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

// Critically damped approach of `current` to `target` taking about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    const float omega = 2.0f / std::max(0.0001f, smoothTime);
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    return target + (change + temp) * e;
}
}  // namespace

void Soon::Awake() {
    if (_parts.moon != nullptr)
        _moonWidth = _parts.moon->sizeDelta().x;
    if (_parts.hills != nullptr)
        _hillsHome = _parts.hills->anchoredPosition();
}

void Soon::OnEnable() {
    _isComplete = false;
    if (_parts.moon != nullptr)
        _parts.moon->SetSizeDelta({0, _parts.moon->sizeDelta().y});
    if (_parts.mask != nullptr)
        _parts.mask->gameObject().SetActive(true);
    for (engine::Image* star : _parts.stars)
        star->SetAlpha(0);
    _hillsVelocity = {};
    if (_parts.hills != nullptr)
        _parts.hills->SetAnchoredPosition(_hillsHome);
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
    _isComplete = true;
}

float Soon::MoonWidth() const {
    return _parts.moon != nullptr ? _parts.moon->sizeDelta().x : 0.0f;
}

void Soon::LateUpdate() {
    if (_parts.hills == nullptr)
        return;
    // A target that wanders slowly, so the scene never stands quite still.
    const float t = static_cast<float>(Time().time);
    const engine::Vector2 target{_hillsHome.x + 40.0f * std::sin(t * 0.35f),
                                 _hillsHome.y + 12.0f * std::sin(t * 0.6f)};
    const float dt = static_cast<float>(Time().deltaTime);
    const engine::Vector2 now = _parts.hills->anchoredPosition();
    _parts.hills->SetAnchoredPosition(
        {SmoothDamp(now.x, target.x, _hillsVelocity.x, _smoothVelocity, dt),
         SmoothDamp(now.y, target.y, _hillsVelocity.y, _smoothVelocity, dt)});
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
