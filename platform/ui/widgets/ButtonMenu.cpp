/*
 * Colours a menu row from two inputs, the chosen flag and the pointer. Both end in Show(), and the
 * pointer handlers defer to the flag.
 */
#include "platform/ui/widgets/ButtonMenu.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

ButtonMenu::ButtonMenu(const UISettings& settings, engine::Graphic* image, engine::Text* text)
    : _image(image), _text(text), _settings(settings) {
    // Sets the normal colours at once, before any pointer event arrives.
    Show(false);
}

void ButtonMenu::SetButtonAsChosen(bool chosen) {
    // The pointer's position is not remembered: a row unchosen under the pointer stays normal
    // until the pointer enters again.
    _chosen = chosen;
    Show(chosen);
}

void ButtonMenu::OnPointerEnter(engine::PointerEventData&) {
    if (!_chosen)
        Show(true);
}

void ButtonMenu::OnPointerExit(engine::PointerEventData&) {
    if (!_chosen)
        Show(false);
}

void ButtonMenu::Show(bool highlighted) {
    if (_image != nullptr)
        _image->SetColor(highlighted ? _settings.ColourIconHighlight : _settings.ColourIconNormal);
    if (_text != nullptr)
        _text->SetColor(highlighted ? _settings.ColourTextHighlight : _settings.ColourTextNormal);
}

}  // namespace kavo
