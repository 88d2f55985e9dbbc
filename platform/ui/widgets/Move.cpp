/*
 * Records the resting place in Start and in each Update writes that place plus a fresh offset, so
 * rounding errors do not add up from frame to frame.
 */
#include "platform/ui/widgets/Move.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace kavo {

Move::Move(engine::Vector2 cycleDuration, engine::Vector2 cycleAmplitude,
           engine::Vector2 cycleOffset)
    : _cycleDuration(cycleDuration), _cycleAmplitude(cycleAmplitude), _cycleOffset(cycleOffset) {}

void Move::Start() {
    _intialLocalPosition = engine::RectTransform::Of(gameObject()).localPosition();
}

void Move::Update() {
    const float t = static_cast<float>(Time().time);
    auto axis = [t](float duration, float amplitude, float offset) {
        // Guards the division; such an axis stays at rest.
        if (duration <= 0.0f)
            return 0.0f;
        // Cycle 2, amplitude 10, offset 0: at 0.5 seconds the sine is 1 and the shift 10.
        return amplitude * std::sin((t + offset) / duration * 2.0f * engine::Mathf::kPi);
    };
    const float x = axis(_cycleDuration.x, _cycleAmplitude.x, _cycleOffset.x);
    const float y = axis(_cycleDuration.y, _cycleAmplitude.y, _cycleOffset.y);
    engine::RectTransform::Of(gameObject())
        .SetLocalPosition({_intialLocalPosition.x + x, _intialLocalPosition.y + y, 0.0f});
}

}  // namespace kavo
