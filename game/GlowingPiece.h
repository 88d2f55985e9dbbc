#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Numbrawl {

class Glow;

// How a glowing piece flashes: the peak glow intensity and the intensity curve over a pulse
// (0..1 of its duration), set with the scene.
struct GlowPulseSettings {
    engine::AnimationCurve intensityCurve;
    float maxIntensity = 1.0f;
};

// Shared part of the brain, the clock and the check mark: a glow (on the object `volume`)
// that flashes once along a curve when asked to pulse.
class GlowingPiece : public engine::Component {
  public:
    // Starts a flash of `duration` seconds; a flash under way starts again from 0.
    void Pulsate(float duration);

    bool IsPulsing() const { return _pulsing; }
    // How far the flash has gone, 0..1.
    float PulsePercent() const { return _percent; }
    // The glow; null until the component awakes.
    Glow* Bloom() const { return _bloom; }

  protected:
    // `volume` holds the Glow and must live as long as this component.
    GlowingPiece(engine::GameObject& volume, GlowPulseSettings pulse);

    // Finds the glow on the volume. Derived classes that override it call it first.
    void Awake() override;
    // Steps the flash. Derived classes that override it call it.
    void Update() override;
    void StopPulse() { _pulsing = false; }

    engine::GameObject* _volume;
    Glow* _bloom = nullptr;
    engine::AnimationCurve _animCurveBloomIntensity;
    float _maxIntensity;
    float _percent = 0.0f;
    float _duration = 1.0f;

  private:
    bool _pulsing = false;
};

}  // namespace Numbrawl
