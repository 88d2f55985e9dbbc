#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

namespace Numbrawl {

// The glow around a lit piece of the play screen: soft additive lights behind it whose
// brightness follows the intensity and whose tint is the glow's colour. Intensity 0 puts
// the lights out; 1 shows them at their full alpha, and more spreads them wider.
class Glow : public engine::Component {
  public:
    // A light of this glow; `fullAlpha` is its alpha at intensity 1. The image must be on
    // this object or below it.
    void AddLight(engine::Image& light, float fullAlpha);

    float intensity() const { return _intensity; }
    void SetIntensity(float intensity);
    engine::Color color() const { return _color; }
    void SetColor(engine::Color color);

    // The alpha a light with `fullAlpha` shows at `intensity`.
    static float LightAlpha(float intensity, float fullAlpha);

  private:
    struct Light {
        engine::Image* image;
        float fullAlpha;
    };
    void Apply();

    std::vector<Light> _lights;
    float _intensity = 0.0f;
    engine::Color _color = engine::Color::White();
};

}  // namespace Numbrawl
