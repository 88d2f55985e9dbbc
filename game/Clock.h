#pragma once

#include "game/GlowingPiece.h"

namespace Numbrawl {

class Rotate;

// The glowing clock of the play screen: its hand (a child with a Rotate) sweeps while the
// game runs, and the clock flashes when a right answer adds time.
class Clock final : public GlowingPiece {
  public:
    // `volume` holds the glow and `rotate` is on a child; both live as long as the clock.
    Clock(engine::GameObject& volume, Rotate& rotate, GlowPulseSettings pulse);

    void StartRotate();
    void StopRotate();
    // The hand back to its rest angle (no turn), not turning; no flash.
    void Reset();

  private:
    Rotate* _rotate;
};

}  // namespace Numbrawl
