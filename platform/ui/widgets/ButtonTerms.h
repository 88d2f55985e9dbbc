#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace kavo {

struct UISettings;

// One of the two tabs of the terms reader: selected, its label is white and underlined;
// not selected, its label takes the unselected colour. The label and the underline are on its
// object or below it.
class ButtonTerms final : public engine::Component {
  public:
    ButtonTerms(engine::Text& text, engine::GameObject& line);

    // The settings must outlive the tab.
    void Initialize(const UISettings& settings);
    void Select();
    void Deselect();

  private:
    engine::Text& _text;
    engine::GameObject& _line;
    const UISettings* _settings = nullptr;
};

}  // namespace kavo
