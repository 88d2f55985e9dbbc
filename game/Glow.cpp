#include "game/Glow.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Numbrawl {
namespace {

// How much wider a light grows per unit of intensity above 0, so that a strong flash
// spreads rather than only brightening.
constexpr float kSpreadPerIntensity = 0.18f;
constexpr float kMaxSpread = 1.6f;

}  // namespace

void Glow::AddLight(engine::Image& light, float fullAlpha) {
    _lights.push_back({&light, fullAlpha});
    Apply();
}

void Glow::SetIntensity(float intensity) {
    _intensity = std::max(0.0f, intensity);
    Apply();
}

void Glow::SetColor(engine::Color color) {
    _color = color;
    Apply();
}

float Glow::LightAlpha(float intensity, float fullAlpha) {
    return engine::Mathf::Clamp01(intensity) * fullAlpha;
}

void Glow::Apply() {
    const float spread = std::min(kMaxSpread, 1.0f + kSpreadPerIntensity * _intensity);
    for (const Light& light : _lights) {
        light.image->SetColor(_color.WithAlpha(_color.a * LightAlpha(_intensity, light.fullAlpha)));
        engine::RectTransform::Of(light.image->gameObject()).SetLocalScale({spread, spread, 1.0f});
    }
}

}  // namespace Numbrawl
