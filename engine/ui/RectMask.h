#pragma once

#include "engine/core/Component.h"

namespace engine {

// A rectangular mask: everything below this object is drawn, and catches pointer hits, only
// inside this element's rectangle (its screen bounds, when rotated).
class RectMask final : public Component {};

}  // namespace engine
