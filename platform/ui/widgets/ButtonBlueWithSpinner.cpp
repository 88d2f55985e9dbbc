/*
 * Switches a button between its label and a spinner, and turns the spinner from Update() while it
 * is active in the scene. SetLoading() changes all the parts together, so they cannot disagree.
 */
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

ButtonBlueWithSpinner::ButtonBlueWithSpinner(const UISettings& settings, engine::Text& text,
                                             engine::Button& button, engine::GameObject& spinner)
    : _settings(settings), _text(text), _button(button), _goSpinner(spinner) {
    // Brings the scene objects into the idle state, whatever they were set to before.
    SetLoading(false);
}

void ButtonBlueWithSpinner::SetLoading(bool loading) {
    _loading = loading;
    _button.SetInteractable(!loading);
    _text.gameObject().SetActive(!loading);
    _goSpinner.SetActive(loading);
}

void ButtonBlueWithSpinner::Update() {
    if (!_goSpinner.activeInHierarchy())
        return;
    auto& rt = engine::RectTransform::Of(_goSpinner);
    engine::Vector3 e = rt.localEulerAngles();
    // At a speed of 0.5, a frame of 0.1 seconds turns it by -18 degrees.
    e.z += -360.0f * _settings.LoadingSpinnerSpeed * static_cast<float>(Time().deltaTime);
    // Keeps the angle within one turn without a visible jump: -370 becomes -10.
    if (e.z <= -360.0f || e.z >= 360.0f)
        e.z = std::fmod(e.z, 360.0f);
    rt.SetLocalEulerAngles(e);
}

}  // namespace kavo
