#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kavo {

// An element that bobs about where it was placed: on each axis whose cycle is longer than 0,
// amplitude x sin((time + offset) / cycle x 2 pi), in game time.
class Move final : public engine::Component {
  public:
    Move(engine::Vector2 cycleDuration, engine::Vector2 cycleAmplitude,
         engine::Vector2 cycleOffset = {});

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Vector2 _cycleDuration, _cycleAmplitude, _cycleOffset;
    engine::Vector3 _intialLocalPosition;
};

}  // namespace kavo
