#pragma once

#include "engine/core/Component.h"

namespace engine {
class Graphic;
class ScrollRect;
}  // namespace engine

namespace kavo {

// A scroll handle that shows only while its list moves: it fades in when the list scrolls
// faster than 0.1 units a second and out when it rests, a full fade taking 0.3 seconds. Both
// references must outlive it.
class ScrollHandleFade final : public engine::Component {
  public:
    ScrollHandleFade(engine::Graphic& image, engine::ScrollRect& scrollRect);

    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kMovingSpeed = 0.1f;

  protected:
    void Update() override;

  private:
    engine::Graphic& _image;
    engine::ScrollRect& _scrollRect;
};

}  // namespace kavo
