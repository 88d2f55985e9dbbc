#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A pressable widget: raises onClick on a click (press and release on it without a drag),
// only while interactable.
class Button final : public Selectable, public IPointerClickHandler {
  public:
    Event<>& onClick() { return onClick_; }
    void OnPointerClick(PointerEventData& e) override;

  private:
    Event<> onClick_;
};

}  // namespace engine
