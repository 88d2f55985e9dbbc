/*
 * Animates a text through one life: Spawn puts it at its captured place and restarts the life at
 * 0, Update moves and fades it along the two curves, and the update that reaches 1 hides it.
 */
#include "game/FloatingText.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Numbrawl {

FloatingText::FloatingText(engine::Text& text, Settings settings)
    : _text(&text),
      _localMoveDistance(settings.localMoveDistance),
      _animCurvePosY(std::move(settings.animCurvePosY)),
      _animCurveAlpha(std::move(settings.animCurveAlpha)) {}

void FloatingText::Awake() {
    // Spawn calls this each time, so only the first call may capture; a later one would take a
    // raised position and a faded colour as the start.
    if (_captured)
        return;
    _captured = true;
    _initialLocalPosition = engine::RectTransform::Of(gameObject()).anchoredPosition();
    _color = _text->color();
}

void FloatingText::Spawn(float duration) {
    gameObject().SetActive(true);
    Awake();  // an object built hidden captures its place on its first spawn
    engine::RectTransform::Of(gameObject()).SetAnchoredPosition(_initialLocalPosition);
    _text->SetColor(_color.WithAlpha(_color.a * _animCurveAlpha.Evaluate(0.0f)));
    _percent = 0.0f;
    _duration = duration;
}

void FloatingText::Despawn() {
    gameObject().SetActive(false);
}

void FloatingText::Update() {
    // With a duration of 2 and a frame of 0.5 seconds the step is 0.25; a duration of 0 ends the
    // life in one update.
    const float step = _duration > 0.0f ? static_cast<float>(Time().deltaTime) / _duration : 1.0f;
    _percent = engine::Mathf::Clamp01(_percent + step);
    const float t = engine::Mathf::Clamp01(_animCurvePosY.Evaluate(_percent));
    engine::Vector2 position = _initialLocalPosition;
    position.y += _localMoveDistance * t;
    engine::RectTransform::Of(gameObject()).SetAnchoredPosition(position);
    _text->SetColor(_color.WithAlpha(_color.a * _animCurveAlpha.Evaluate(_percent)));
    if (_percent >= 1.0f)
        Despawn();
}

}  // namespace Numbrawl
