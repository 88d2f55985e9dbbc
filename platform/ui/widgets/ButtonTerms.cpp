/*
 * Switches a tab's label colour and underline together; the owner must pair Select() on one tab
 * with Deselect() on the other.
 */
#include "platform/ui/widgets/ButtonTerms.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

ButtonTerms::ButtonTerms(engine::Text& text, engine::GameObject& line) : _text(text), _line(line) {}

void ButtonTerms::Initialize(const UISettings& settings) {
    _settings = &settings;
}

void ButtonTerms::Select() {
    _text.SetColor(engine::Color::White());
    _line.SetActive(true);
}

void ButtonTerms::Deselect() {
    // Before Initialize() the label keeps its colour and only the underline hides.
    if (_settings != nullptr)
        _text.SetColor(_settings->ColorTermsUnselected);
    _line.SetActive(false);
}

}  // namespace kavo
