#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace kavo {

struct UISettings;

// A button that shows a turning spinner in place of its label while the request it started
// is on its way, and takes no taps meanwhile. Every reference must outlive it (the label,
// the button and the spinner are on its object or below it; the settings belong to the
// scene's wiring).
class ButtonBlueWithSpinner final : public engine::Component {
  public:
    ButtonBlueWithSpinner(const UISettings& settings, engine::Text& text, engine::Button& button,
                          engine::GameObject& spinner);

    // Loading: the label hides, the spinner shows and the button takes no taps.
    void SetLoading(bool loading);
    bool IsLoading() const { return _loading; }

  protected:
    // The spinner turns clockwise, LoadingSpinnerSpeed turns a second.
    void Update() override;

  private:
    const UISettings& _settings;
    engine::Text& _text;
    engine::Button& _button;
    engine::GameObject& _goSpinner;
    bool _loading = false;
};

}  // namespace kavo
