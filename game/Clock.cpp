/*
 * Turns the hand on and off by enabling its Rotate component. StopRotate itself does not touch the
 * angle, so Reset sets it to zero as well.
 */
#include "game/Clock.h"

#include <utility>

#include "engine/ui/RectTransform.h"
#include "game/Rotate.h"

namespace Numbrawl {

Clock::Clock(engine::GameObject& volume, Rotate& rotate, GlowPulseSettings pulse)
    : GlowingPiece(volume, std::move(pulse)), _rotate(&rotate) {}

void Clock::StartRotate() {
    _rotate->SetEnabled(true);
}

void Clock::StopRotate() {
    _rotate->SetEnabled(false);
}

void Clock::Reset() {
    engine::RectTransform::Of(_rotate->gameObject()).SetLocalEulerAngles(engine::Vector3::Zero());
    StopRotate();
    StopPulse();
}

}  // namespace Numbrawl
