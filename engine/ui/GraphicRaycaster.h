#pragma once

#include "engine/core/Component.h"

namespace engine {

// The input receiver of a canvas: a canvas catches pointer hits only while it has an enabled
// GraphicRaycaster on its object. A canvas that only shows things (a backdrop, an overlay
// of effects) leaves it out, so that pointers pass through to the canvases below.
class GraphicRaycaster final : public Component {};

}  // namespace engine
