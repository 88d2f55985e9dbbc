#pragma once

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace Numbrawl {

class BoxCollider2D;

// Keeps a box collider the size of a user-interface element as layout changes it.
class MatchColliderToRect final : public engine::Component {
  public:
    // Either may be null (the component then does nothing); set ones must outlive it.
    MatchColliderToRect(BoxCollider2D* collider, engine::RectTransform* rect)
        : _collider(collider), _rect(rect) {}

  protected:
    void Update() override;

  private:
    BoxCollider2D* _collider;
    engine::RectTransform* _rect;
};

}  // namespace Numbrawl
