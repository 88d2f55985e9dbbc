#pragma once

#include <cstdint>

namespace kavo {

// How a panel comes in or goes out: at once, or sliding towards the left or the right.
enum class TransitionTypes : int32_t {
    Immediate = 0,
    Left = 1,
    Right = 2,
};

}  // namespace kavo
