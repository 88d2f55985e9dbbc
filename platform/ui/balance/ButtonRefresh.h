#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace kavo {

// The transaction list's refresh button: a press turns its icon once clockwise over one
// second, and the button takes no press meanwhile, so one tap asks for one page.
class ButtonRefresh final : public engine::Component {
  public:
    static constexpr float kSpinSeconds = 1.0F;
    // Both live on this object or below it.
    ButtonRefresh(engine::Button& button, engine::RectTransform& icon)
        : _button(button), _icon(icon) {}
    void Spin();
    bool Spinning() const { return _spinning; }
    engine::Button& GetButton() const { return _button; }

  protected:
    void OnDisable() override;

  private:
    engine::Routine SpinRoutine();
    engine::Button& _button;
    engine::RectTransform& _icon;
    bool _spinning = false;
};

}  // namespace kavo
