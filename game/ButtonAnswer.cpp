/*
 * Ties a number to a button: Awake subscribes to the click, and a press invokes
 * HandlerButtonPressed with the stored number, not the label's text. ShowCorrectAnswer locks the
 * button and hides a wrong one, and Reset undoes both while keeping the number.
 */
#include "game/ButtonAnswer.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Numbrawl {

ButtonAnswer::ButtonAnswer(engine::Text& text, engine::Button& button, engine::Image& imageFill,
                           engine::Image& imageBorder)
    : _text(&text), _button(&button), _imageFill(&imageFill), _imageBorder(&imageBorder) {}

void ButtonAnswer::Awake() {
    _clickToken = _button->onClick().Subscribe([this] { ButtonPressed(); });
}

void ButtonAnswer::OnDestroy() {
    // The subscription captures this, so it has to go before the object does; a later click would
    // call into a dead object.
    _button->onClick().Unsubscribe(_clickToken);
}

void ButtonAnswer::SetNumber(int32_t num) {
    _number = num;
    _text->SetText(std::to_string(num));
}

void ButtonAnswer::Reset() {
    _button->SetInteractable(true);
    SetAlpha(1.0f);
}

void ButtonAnswer::SetAlpha(float alpha) {
    _imageFill->SetAlpha(alpha);
    _imageBorder->SetAlpha(alpha);
    _text->SetAlpha(alpha);
}

void ButtonAnswer::ButtonPressed() {
    HandlerButtonPressed.Invoke(_number);
}

void ButtonAnswer::ShowCorrectAnswer(bool isCorrect) {
    _button->SetInteractable(false);
    if (!isCorrect)
        SetAlpha(0.0f);
}

bool ButtonAnswer::IsClickable() const {
    return _button->IsInteractable();
}

}  // namespace Numbrawl
