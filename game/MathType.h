#pragma once

#include <cstdint>

namespace Numbrawl {

// The operation of a question.
enum class MathType : int32_t {
    None = 0,
    Add = 1,
    Subtract = 2,
    Multiply = 3,
    Divide = 4,
};

}  // namespace Numbrawl
