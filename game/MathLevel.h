#pragma once

#include <cstdint>

namespace Numbrawl {

// The difficulty class of a question.
enum class MathLevel : int32_t {
    None = 0,
    Easy = 1,
    Medium = 2,
    Hard = 3,
};

}  // namespace Numbrawl
