#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

// Turns its object at a steady rate about each axis (degrees per second).
class Spin final : public Component {
  public:
    explicit Spin(Vector3 degreesPerSecond) : rate_(degreesPerSecond) {}

  protected:
    void Update() override {
        RectTransform& rt = RectTransform::Of(gameObject());
        const float dt = static_cast<float>(Time().deltaTime);
        Vector3 e = rt.localEulerAngles();
        rt.SetLocalEulerAngles({e.x + rate_.x * dt, e.y + rate_.y * dt, e.z + rate_.z * dt});
    }

  private:
    Vector3 rate_;
};

}  // namespace gallery
