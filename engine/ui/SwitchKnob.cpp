/*
 * Moves an eased position between off and on each frame and drives both the knob's place and the
 * track's colour from it, so the two stay in step.
 */
#include "engine/ui/SwitchKnob.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine {

SwitchKnob::SwitchKnob(Toggle& toggle, Image& track, RectTransform& knob, float travel, Color on,
                       Color off)
    : _toggle(toggle), _track(track), _knob(knob), _travel(travel), _on(on), _off(off) {}

void SwitchKnob::Update() {
    const float goal = _toggle.isOn() ? 1.0f : 0.0f;
    // At 8 per second a full slide takes 0.125 s.
    const float step = static_cast<float>(Time().unscaledDeltaTime) * 8.0f;
    _t = _t < goal ? std::min(goal, _t + step) : std::max(goal, _t - step);
    if (!_started) {
        // The first frame shows the switch where it is, without a slide.
        _t = goal;
        _started = true;
    }
    // Smoothstep, slow at both ends: 0.25 becomes 0.15625.
    const float e = _t * _t * (3.0f - 2.0f * _t);
    _knob.SetAnchoredPosition({-_travel * 0.5f + _travel * e, 0.0f});
    _track.SetColor(Color::Lerp(_off, _on, e));
}

}  // namespace engine
