#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

namespace Numbrawl {

// Swings an image's colour between two colours, one way per _lerpLength seconds.
class BackgroundFiller final : public engine::Component {
  public:
    // `image` lives as long as the filler.
    BackgroundFiller(engine::Image& image, engine::Color start, engine::Color end,
                     float lerpLength = 0.3f);

    engine::Color startColor;
    engine::Color endColor;

    bool StartToEnd() const { return _startToEnd; }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Image* _imageComponent;
    float _lerpLength;
    float _currentLerp = 0.0f;
    bool _startToEnd = true;
};

}  // namespace Numbrawl
