#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace kavo {

// The screen behind a cross-promotion banner: a touch anywhere on it reaches the window
// (which collapses or closes), so the game below never gets it while the banner is up.
class CrossPromoUnderlay final : public engine::Component, public engine::IPointerDownHandler {
  public:
    void SetOnTouchDown(std::function<void()> onTouchDown) {
        _onTouchDown = onTouchDown ? std::move(onTouchDown) : [] {};
    }
    void OnPointerDown(engine::PointerEventData&) override { _onTouchDown(); }

  private:
    std::function<void()> _onTouchDown = [] {};
};

}  // namespace kavo
