#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Numbrawl {

// One answer button: a number on a filled, bordered button. A press reports the number.
class ButtonAnswer final : public engine::Component {
  public:
    // The parts live on this object or below it, as long as it does.
    ButtonAnswer(engine::Text& text, engine::Button& button, engine::Image& imageFill,
                 engine::Image& imageBorder);

    // Called with the button's number when it is pressed.
    engine::Event<int32_t> HandlerButtonPressed;

    // The number the button stands for, shown in decimal.
    void SetNumber(int32_t num);
    int32_t Number() const { return _number; }
    // Clickable and fully opaque again.
    void Reset();
    // The alpha of the fill, the border and the label; their colours stay as they are.
    void SetAlpha(float alpha);
    // Bound to the button's click: reports the number.
    void ButtonPressed();
    // After a wrong answer: no longer clickable, and gone unless it holds the right answer.
    void ShowCorrectAnswer(bool isCorrect);
    // Whether a press counts now.
    bool IsClickable() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Text* _text;
    engine::Button* _button;
    engine::Image* _imageFill;
    engine::Image* _imageBorder;
    int32_t _number = 0;
    engine::EventToken _clickToken = 0;
};

}  // namespace Numbrawl
