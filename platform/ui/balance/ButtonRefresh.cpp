/*
 * Times the icon's turn in a routine, with _spinning as the latch that makes Spin ignore further
 * calls.
 */
#include "platform/ui/balance/ButtonRefresh.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace kavo {

void ButtonRefresh::Spin() {
    if (_spinning)
        return;
    StartRoutine(SpinRoutine());
}

engine::Routine ButtonRefresh::SpinRoutine() {
    _spinning = true;
    _button.SetInteractable(false);
    float elapsed = 0.0F;
    while (elapsed < kSpinSeconds) {
        co_await engine::NextFrame();
        elapsed += static_cast<float>(Time().deltaTime);
        // A quarter second in, the angle is -90; the cap stops a long frame turning past -360.
        _icon.SetLocalEulerAngles({0, 0, -360.0F * std::min(elapsed / kSpinSeconds, 1.0F)});
    }
    _icon.SetLocalEulerAngles({0, 0, 0});
    _button.SetInteractable(true);
    _spinning = false;
}

// Without this reset, a spin cut short would leave _spinning set and block later ones.
void ButtonRefresh::OnDisable() {
    _icon.SetLocalEulerAngles({0, 0, 0});
    _button.SetInteractable(true);
    _spinning = false;
}

}  // namespace kavo
