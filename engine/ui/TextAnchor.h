#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Where content sits inside a rectangle.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Horizontal fraction (0 left, 1 right) and vertical fraction from the top (0 top, 1 bottom).
inline Vector2 AnchorFractions(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
