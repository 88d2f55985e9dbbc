#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image;
class RectTransform;
class Toggle;

// The moving part of a switch: slides the knob to the side its toggle is on and colours the
// track, easing over a short time. The toggle, the track and the knob must be on this object
// or below it (they go with it).
class SwitchKnob final : public Component {
  public:
    SwitchKnob(Toggle& toggle, Image& track, RectTransform& knob, float travel, Color on,
               Color off);

  protected:
    void Update() override;

  private:
    Toggle& _toggle;
    Image& _track;
    RectTransform& _knob;
    float _travel;
    Color _on, _off;
    float _t = 0.0f;
    bool _started = false;
};

}  // namespace engine
