#include "game/Rotate.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Numbrawl {
namespace {

// Keeps an angle in (-360, 360), so that a long game does not lose precision.
float Wrap(float degrees) {
    return std::fmod(degrees, 360.0f);
}

}  // namespace

void Rotate::Update() {
    auto& rt = engine::RectTransform::Of(gameObject());
    const float dt = static_cast<float>(Time().deltaTime);
    engine::Vector3 e = rt.localEulerAngles();
    e = {Wrap(e.x + _degreesPerSecond.x * dt), Wrap(e.y + _degreesPerSecond.y * dt),
         Wrap(e.z + _degreesPerSecond.z * dt)};
    rt.SetLocalEulerAngles(e);
}

}  // namespace Numbrawl
