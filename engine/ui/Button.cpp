/*
 * Passes a click on to the onClick listeners only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        onClick_.Invoke();
}

}  // namespace engine
