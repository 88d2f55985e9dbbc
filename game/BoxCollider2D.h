#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Numbrawl {

// A rectangular area of an object in its own units, centred on its pivot plus an offset:
// the box that touches and effects test against.
class BoxCollider2D final : public engine::Component {
  public:
    engine::Vector2 size() const { return _size; }
    void SetSize(engine::Vector2 size) { _size = size; }
    engine::Vector2 offset() const { return _offset; }
    void SetOffset(engine::Vector2 offset) { _offset = offset; }

  private:
    engine::Vector2 _size{1.0f, 1.0f};
    engine::Vector2 _offset{};
};

}  // namespace Numbrawl
