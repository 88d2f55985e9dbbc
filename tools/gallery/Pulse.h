#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

// Breathes: the graphic's alpha and the object's scale swing gently with a period.
class Pulse final : public Component {
  public:
    Pulse(Graphic& graphic, float period, float minAlpha, float maxAlpha, float scaleSwing)
        : graphic_(graphic),
          period_(period),
          minAlpha_(minAlpha),
          maxAlpha_(maxAlpha),
          swing_(scaleSwing) {}

  protected:
    void Update() override {
        const float t =
            static_cast<float>(std::fmod(Time().time, static_cast<double>(period_)) / period_);
        const float wave = 0.5f - 0.5f * std::cos(t * 2.0f * Mathf::kPi);
        graphic_.SetAlpha(minAlpha_ + (maxAlpha_ - minAlpha_) * wave);
        const float s = 1.0f + swing_ * wave;
        RectTransform::Of(gameObject()).SetLocalScale({s, s, 1.0f});
    }

  private:
    Graphic& graphic_;
    float period_, minAlpha_, maxAlpha_, swing_;
};

}  // namespace gallery
