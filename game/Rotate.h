#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Numbrawl {

// Turns its object every frame, while enabled, by _degreesPerSecond (Euler degrees about
// x, y and z) times the frame's duration. The turn is added to the object's Euler angles,
// which is a turn in its own axes for the turns the scene makes: about one axis at a time.
class Rotate : public engine::Component {
  public:
    explicit Rotate(engine::Vector3 degreesPerSecond) : _degreesPerSecond(degreesPerSecond) {}

    engine::Vector3 degreesPerSecond() const { return _degreesPerSecond; }
    void SetDegreesPerSecond(engine::Vector3 degrees) { _degreesPerSecond = degrees; }

  protected:
    void Update() override;

  private:
    engine::Vector3 _degreesPerSecond;
};

}  // namespace Numbrawl
