#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace Numbrawl {

// A short text ("+1", "+2") that rises from where it was placed and fades, then hides.
class FloatingText final : public engine::Component {
  public:
    struct Settings {
        float localMoveDistance = 100.0f;       // how far it rises, in UI units
        engine::AnimationCurve animCurvePosY;   // rise over 0..1 of its life, 0..1 of the distance
        engine::AnimationCurve animCurveAlpha;  // alpha over 0..1 of its life
    };

    // `text` is on this object or below it and lives as long as it does.
    FloatingText(engine::Text& text, Settings settings);

    // Shows the text at its starting place and starts its rise of `duration` seconds.
    void Spawn(float duration);
    void Despawn();
    // How far its life has gone, 0..1.
    float Percent() const { return _percent; }

  protected:
    // Captures the starting place and the colour.
    void Awake() override;
    void Update() override;

  private:
    engine::Text* _text;
    float _localMoveDistance;
    engine::AnimationCurve _animCurvePosY;
    engine::AnimationCurve _animCurveAlpha;
    // Where it starts, from its anchor: a place that holds when the screen changes size.
    engine::Vector2 _initialLocalPosition;
    engine::Color _color;
    float _percent = 0.0f;
    float _duration = 1.0f;
    bool _captured = false;
};

}  // namespace Numbrawl
