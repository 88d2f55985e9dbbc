/*
 * Moves the image's own alpha towards 1 or 0 each frame; no other fade state is kept, so a change
 * of direction carries on from the current alpha.
 */
#include "platform/ui/widgets/ScrollHandleFade.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace kavo {

ScrollHandleFade::ScrollHandleFade(engine::Graphic& image, engine::ScrollRect& scrollRect)
    : _image(image), _scrollRect(scrollRect) {}

void ScrollHandleFade::Update() {
    const float target = std::fabs(_scrollRect.velocity().y) > kMovingSpeed ? 1.0f : 0.0f;
    // A frame of 0.03 seconds moves alpha by 0.1.
    const float step = static_cast<float>(Time().deltaTime) / kFadeSeconds;
    const float a = _image.color().a;
    const float next = a < target ? std::min(target, a + step) : std::max(target, a - step);
    _image.SetAlpha(std::clamp(next, 0.0f, 1.0f));
}

}  // namespace kavo
