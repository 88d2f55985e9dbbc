#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine::gallery {

// The moving part of a switch: slides the knob to the side its toggle is on and colours the
// track, easing over a short time.
class SwitchKnob final : public Component {
  public:
    SwitchKnob(Toggle& toggle, Image& track, RectTransform& knob, float travel, Color on, Color off)
        : toggle_(toggle), track_(track), knob_(knob), travel_(travel), on_(on), off_(off) {}

  protected:
    void Update() override {
        const float goal = toggle_.isOn() ? 1.0f : 0.0f;
        const float step = static_cast<float>(Time().unscaledDeltaTime) * 8.0f;
        t_ = t_ < goal ? std::min(goal, t_ + step) : std::max(goal, t_ - step);
        if (!started_) {
            t_ = goal;
            started_ = true;
        }
        const float e = t_ * t_ * (3.0f - 2.0f * t_);
        knob_.SetAnchoredPosition({-travel_ * 0.5f + travel_ * e, 0.0f});
        track_.SetColor(Color::Lerp(off_, on_, e));
    }

  private:
    Toggle& toggle_;
    Image& track_;
    RectTransform& knob_;
    float travel_;
    Color on_, off_;
    float t_ = 0.0f;
    bool started_ = false;
};

}  // namespace engine::gallery
