#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A claim of the pending play-streak reward of a product.
struct ClaimStreakBody {
    std::string productName;

    static constexpr auto JsonFields() {
        using R = ClaimStreakBody;
        using engine::JsonField;
        return std::tuple{JsonField("productName", &R::productName)};
    }
};

}  // namespace kavo
