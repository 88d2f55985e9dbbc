/*
 * Drives the brain's turning, shake and burn. Explode ends a pulse and any earlier explosion, then
 * starts ExplodeRoutine, which on each frame turns elapsed time into a strength and passes it to
 * ApplyExplosion. Each shaken position is set from the resting place captured in Awake, so offsets
 * never add up. Reset stops the motion and restores the resting look.
 */
#include "game/Brain.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/Glow.h"
#include "game/Rotate.h"

namespace Numbrawl {

Brain::Brain(engine::GameObject& volume, Rotate& rotate, Settings settings, float shakeUnit,
             engine::Random& random)
    : GlowingPiece(volume, std::move(settings.pulse)),
      _rotate(&rotate),
      _colorDefault(settings.colorDefault),
      _colorExplode(settings.colorExplode),
      _shakeUnit(shakeUnit),
      _random(random) {}

void Brain::Awake() {
    GlowingPiece::Awake();
    _initialLocalPosition = engine::RectTransform::Of(gameObject()).anchoredPosition();
}

void Brain::StartRotate() {
    _rotate->SetEnabled(true);
}

void Brain::StopRotate() {
    _rotate->SetEnabled(false);
}

void Brain::Reset() {
    // The routine has to end first, or its next frame would shake and colour the brain again after
    // the reset.
    StopAllRoutines();
    _explosion = {};
    engine::RectTransform::Of(_rotate->gameObject()).SetLocalEulerAngles(kRestEuler);
    StopRotate();
    if (_bloom != nullptr) {
        _bloom->SetIntensity(0.0f);
        _bloom->SetColor(_colorDefault);
    }
    engine::RectTransform::Of(gameObject()).SetAnchoredPosition(_initialLocalPosition);
    StopPulse();
}

void Brain::Explode(float duration) {
    StopPulse();
    StopRoutine(_explosion);
    _explosion = StartRoutine(ExplodeRoutine(duration));
}

bool Brain::IsExploding() const {
    return scene().Routines().IsRunning(_explosion);
}

engine::Vector3 Brain::RandomOnUnitSphere() {
    // Uniform on the sphere: z uniform in [-1, 1], the angle around z uniform.
    const float z = _random.Range(-1.0f, 1.0f);
    const float angle = _random.Range(0.0f, 2.0f * engine::Mathf::kPi);
    // Radius of the circle at height z, which gives the vector length 1: z = 0.6 gives 0.8.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

void Brain::ApplyExplosion(float p) {
    // The shake's depth does not show on a flat screen; its other two axes move the brain.
    const engine::Vector3 shake = RandomOnUnitSphere() * (kShakeDistance * _shakeUnit * p);
    // With a shake unit of 200 and p = 0.5 the vector is 10 units long; without its depth, the
    // offset on screen is 10 at most.
    engine::RectTransform::Of(gameObject()).SetAnchoredPosition(_initialLocalPosition + shake.xy());
    if (_bloom != nullptr) {
        _bloom->SetIntensity(p * _maxIntensity);
        _bloom->SetColor(engine::Color::Lerp(_colorDefault, _colorExplode, p));
    }
}

engine::Routine Brain::ExplodeRoutine(float duration) {
    // Rise: the shake, the glow and the colour grow over the whole duration.
    double start = Time().time;
    while (true) {
        const float p =
            duration > 0.0f
                ? engine::Mathf::Clamp01(static_cast<float>((Time().time - start) / duration))
                : 1.0f;
        ApplyExplosion(p);
        co_await engine::NextFrame();
        // Checked after the wait, so full strength stays up for a frame before the fall begins,
        // even with a duration of 0.
        if (p >= 1.0f)
            break;
    }
    // Fall: the same backwards over a quarter of the time, ending at rest.
    const float fall = duration * 0.25f;
    start = Time().time;
    while (true) {
        const float p =
            fall > 0.0f ? engine::Mathf::Clamp01(static_cast<float>((Time().time - start) / fall))
                        : 1.0f;
        ApplyExplosion(1.0f - p);
        // Checked before the wait: strength 0 has just been applied, so the routine ends at rest
        // without another frame.
        if (p >= 1.0f)
            break;
        co_await engine::NextFrame();
    }
}

}  // namespace Numbrawl
