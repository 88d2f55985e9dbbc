#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace kavo {

struct UISettings;

// A row of the menu: its icon and label light up while a pointer is over it, and stay lit
// while it is the chosen one. The icon and the label may be missing; those present are on its
// object or below it.
class ButtonMenu final : public engine::Component,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler {
  public:
    ButtonMenu(const UISettings& settings, engine::Graphic* image, engine::Text* text);

    // Chosen: highlighted whatever the pointer does; not chosen: normal colours.
    void SetButtonAsChosen(bool chosen);
    bool IsChosen() const { return _chosen; }

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

  private:
    void Show(bool highlighted);

    engine::Graphic* _image;
    engine::Text* _text;
    const UISettings& _settings;
    bool _chosen = false;
};

}  // namespace kavo
