/*
 * Pointer handlers only record hover and press; CurrentState combines these flags with
 * interactability, and Update moves the shown tint towards that state's colour and applies the
 * press scale. Enabling and disabling go through ApplyStateNow, which skips the fade.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Otherwise a press held while interaction is switched off would show again once it is
    // switched back on.
    if (!on)
        pressed_ = false;
}

// The order of the tests is the priority. Leaving the object clears only the hover, so a held
// press still shows as Pressed.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable())
        return State::Disabled;
    if (pressed_)
        return State::Pressed;
    if (hovered_)
        return State::Highlighted;
    return State::Normal;
}

Color Selectable::TargetTint() const {
    switch (CurrentState()) {
        case State::Normal:
            return colors_.normal;
        case State::Highlighted:
            return colors_.highlighted;
        case State::Pressed:
            return colors_.pressed;
        case State::Disabled:
            return colors_.disabled;
    }
    return colors_.normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable())
        pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Selectable::OnEnable() {
    ApplyStateNow();
}

void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    // The flags are cleared first so that the graphic is not left with a hover or press tint.
    ApplyStateNow();
    if (scaled_) {
        RectTransform::Of(gameObject()).SetLocalScale(restScale_);
        scaled_ = false;
    }
}

void Selectable::ApplyStateNow() {
    shownTint_ = TargetTint();
    if (target_ != nullptr)
        target_->SetStateTint(shownTint_);
}

void Selectable::Update() {
    const Color goal = TargetTint();
    if (!(shownTint_ == goal)) {
        // Each channel moves at most its full range per fade duration.
        const float dt = static_cast<float>(Time().unscaledDeltaTime);
        // With a fade of 0.08 and a frame of 0.016 the step is 0.2, so alpha going from 1 to 0.5
        // passes 0.8 and 0.6.
        const float maxStep = colors_.fadeDuration > 0.0f ? dt / colors_.fadeDuration : 1.0f;
        auto step = [maxStep](float a, float b) {
            float d = b - a;
            // Landing exactly on the goal prevents overshoot and lets the equality test above end
            // the fade.
            return std::fabs(d) <= maxStep ? b : a + std::copysign(maxStep, d);
        };
        shownTint_ = {step(shownTint_.r, goal.r), step(shownTint_.g, goal.g),
                      step(shownTint_.b, goal.b), step(shownTint_.a, goal.a)};
    }
    if (target_ != nullptr)
        target_->SetStateTint(shownTint_);
    if (pressScale_ != 1.0f) {
        RectTransform& rt = RectTransform::Of(gameObject());
        // The flag limits scaling to once per press; without it the scale would multiply every
        // frame and the rest scale would be lost.
        if (pressed_ && !scaled_) {
            restScale_ = rt.localScale();
            rt.SetLocalScale(restScale_ * pressScale_);
            scaled_ = true;
        } else if (!pressed_ && scaled_) {
            rt.SetLocalScale(restScale_);
            scaled_ = false;
        }
    }
}

}  // namespace engine
