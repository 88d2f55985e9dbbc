#pragma once

#include <cstdint>

namespace kavo {

// The two documents of the terms reader.
enum class TermTypes : int32_t {
    TermsOfUse = 0,
    PrivacyPolicy = 1,
};

}  // namespace kavo
