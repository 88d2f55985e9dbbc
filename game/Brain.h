#pragma once

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/GlowingPiece.h"

namespace Numbrawl {

class Rotate;

// The glowing brain of the play screen. It turns while the game runs (a child with a Rotate),
// flashes on right answers, and on a wrong answer shakes, burns from its default colour to
// its explosion colour and dies down again.
class Brain final : public GlowingPiece {
  public:
    struct Settings {
        GlowPulseSettings pulse;
        engine::Color colorDefault = engine::Color::White();
        engine::Color colorExplode = engine::Color::White();
    };

    // `volume` holds the glow and `rotate` is on a child; both live as long as the brain.
    // `shakeUnit` is the length, in UI units, that the shake distance is measured in (the
    // brain's width). `random` chooses the shake and must outlive the brain.
    Brain(engine::GameObject& volume, Rotate& rotate, Settings settings, float shakeUnit,
          engine::Random& random);

    void StartRotate();
    void StopRotate();
    // Stops the explosion if one runs; the turning child back to its rest angle (0, -90, 0),
    // not turning; glow out in the default colour; the brain back where it started; no flash.
    void Reset();
    // Ends a flash, then shakes and burns for `duration` seconds and dies down over a quarter
    // of that.
    void Explode(float duration);

    bool IsExploding() const;
    // The rest angle of the turning child.
    static constexpr engine::Vector3 kRestEuler{0.0f, -90.0f, 0.0f};
    // The largest shake, in shake units.
    static constexpr float kShakeDistance = 0.1f;

  protected:
    void Awake() override;

  private:
    engine::Routine ExplodeRoutine(float duration);
    // The look of the explosion at strength p (0..1).
    void ApplyExplosion(float p);
    engine::Vector3 RandomOnUnitSphere();

    Rotate* _rotate;
    engine::Color _colorDefault;
    engine::Color _colorExplode;
    // Where the brain rests, from its anchor: a place that holds when the screen changes size.
    engine::Vector2 _initialLocalPosition;
    float _shakeUnit;
    engine::Random& _random;
    engine::RoutineHandle _explosion;
};

}  // namespace Numbrawl
