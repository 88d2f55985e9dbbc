/*
 * Shows one of two objects, the tick or the cross, and gives the glow the matching colour. Reset
 * selects the tick and IncorrectAnswer the cross.
 */
#include "game/Checkmark.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/Glow.h"

namespace Numbrawl {

Checkmark::Checkmark(engine::GameObject& volume, engine::GameObject& goCheckmark,
                     engine::GameObject& goX, Settings settings)
    : GlowingPiece(volume, std::move(settings.pulse)),
      _goCheckmark(&goCheckmark),
      _goX(&goX),
      _colorCheckmark(settings.colorCheckmark),
      _colorX(settings.colorX) {}

void Checkmark::Reset() {
    StopPulse();
    _goCheckmark->SetActive(true);
    _goX->SetActive(false);
    // Without a bloom the shapes still swap; only the colour is skipped.
    if (_bloom != nullptr)
        _bloom->SetColor(_colorCheckmark);
}

void Checkmark::IncorrectAnswer() {
    _goCheckmark->SetActive(false);
    _goX->SetActive(true);
    if (_bloom != nullptr)
        _bloom->SetColor(_colorX);
}

}  // namespace Numbrawl
