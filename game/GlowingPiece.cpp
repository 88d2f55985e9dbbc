/*
 * Runs a single flash: Pulsate resets the progress, and Update advances it and sets the glow from
 * the curve until it reaches 1.
 */
#include "game/GlowingPiece.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/Glow.h"

namespace Numbrawl {

GlowingPiece::GlowingPiece(engine::GameObject& volume, GlowPulseSettings pulse)
    : _volume(&volume),
      _animCurveBloomIntensity(std::move(pulse.intensityCurve)),
      _maxIntensity(pulse.maxIntensity) {}

void GlowingPiece::Awake() {
    _bloom = _volume->GetComponent<Glow>();
    if (_bloom == nullptr)
        throw std::logic_error("a glowing piece needs a Glow on " + _volume->Path());
}

void GlowingPiece::Pulsate(float duration) {
    _duration = duration;
    _percent = 0.0f;
    _pulsing = true;
}

void GlowingPiece::Update() {
    if (!_pulsing || _bloom == nullptr)
        return;
    // A frame of 0.1 s in a flash of 0.5 s adds 0.2. A duration of 0 or less finishes in one
    // frame, without a division by zero.
    const float step = _duration > 0.0f ? static_cast<float>(Time().deltaTime) / _duration : 1.0f;
    _percent = engine::Mathf::Clamp01(_percent + step);
    // Set before the flag is cleared, so the glow ends on the curve's value at 1.
    _bloom->SetIntensity(_maxIntensity * _animCurveBloomIntensity.Evaluate(_percent));
    if (_percent >= 1.0f)
        _pulsing = false;
}

}  // namespace Numbrawl
