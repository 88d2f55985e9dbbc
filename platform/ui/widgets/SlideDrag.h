#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace kavo {

class Slide;

// Hands the drags of the pointer on this object to the nearest slider above it (or on it),
// found at creation (or at the first drag, for a slider added later); without one the drags
// go nowhere.
class SlideDrag final : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
  public:
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    Slide* Target() const { return _slide; }

  protected:
    void Awake() override;

  private:
    void Find();

    Slide* _slide = nullptr;
};

}  // namespace kavo
