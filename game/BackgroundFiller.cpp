/*
 * Fades an image back and forth between two colours: each update adds the frame time, blends by
 * the elapsed share of the leg, and turns round when the leg is done.
 */
#include "game/BackgroundFiller.h"

#include "engine/ui/Image.h"

namespace Numbrawl {

BackgroundFiller::BackgroundFiller(engine::Image& image, engine::Color start, engine::Color end,
                                   float lerpLength)
    : startColor(start), endColor(end), _imageComponent(&image), _lerpLength(lerpLength) {}

void BackgroundFiller::Start() {
    _imageComponent->SetColor(startColor);
    _startToEnd = true;
    _currentLerp = 0.0f;
}

void BackgroundFiller::Update() {
    _currentLerp += static_cast<float>(Time().deltaTime);
    // A length of zero or less finishes the leg at once, so the colour flips on every update.
    const float ratio = _lerpLength > 0.0f ? _currentLerp / _lerpLength : 1.0f;
    const float t = engine::Mathf::Clamp01(ratio);
    _imageComponent->SetColor(_startToEnd ? engine::Color::Lerp(startColor, endColor, t)
                                          : engine::Color::Lerp(endColor, startColor, t));
    if (ratio >= 1.0f) {
        _startToEnd = !_startToEnd;
        _currentLerp = 0.0f;
    }
}

}  // namespace Numbrawl
