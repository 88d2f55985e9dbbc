#pragma once

#include "engine/core/Math.h"
#include "game/GlowingPiece.h"

namespace Numbrawl {

// The glowing badge that answers the player: a tick that flashes on right answers, turned
// into a cross on a wrong one.
class Checkmark final : public GlowingPiece {
  public:
    struct Settings {
        GlowPulseSettings pulse;
        engine::Color colorCheckmark = engine::Color::White();
        engine::Color colorX = engine::Color::White();
    };

    // `volume` holds the glow; `goCheckmark` and `goX` are the tick and the cross. All live
    // as long as the badge.
    Checkmark(engine::GameObject& volume, engine::GameObject& goCheckmark, engine::GameObject& goX,
              Settings settings);

    // No flash; the tick shown, the cross hidden; the glow in the tick's colour.
    void Reset();
    // The cross shown instead of the tick; the glow in the cross's colour.
    void IncorrectAnswer();

  private:
    engine::GameObject* _goCheckmark;
    engine::GameObject* _goX;
    engine::Color _colorCheckmark;
    engine::Color _colorX;
};

}  // namespace Numbrawl
