#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Random;
}  // namespace engine

namespace kavo {

// Blocks that swap now and then: at random intervals one shown block hides and one hidden
// block shows, the two trading places between the lists. The images and the random source
// must outlive it.
class BlockStack final : public engine::Component {
  public:
    BlockStack(std::vector<engine::Image*> active, std::vector<engine::Image*> inactive,
               engine::Vector2 limitsInterval, engine::Random& random);

    const std::vector<engine::Image*>& Active() const { return _imagesFillActive; }
    const std::vector<engine::Image*>& Inactive() const { return _imagesFillInactive; }

  protected:
    void Start() override;
    void Update() override;

  private:
    std::vector<engine::Image*> _imagesFillActive;
    std::vector<engine::Image*> _imagesFillInactive;
    engine::Vector2 _limitsInterval;  // seconds, (min, max)
    engine::Random& _random;
    float _elapsedTime = 0.0f;
    float _targetTime = 0.0f;
};

}  // namespace kavo
