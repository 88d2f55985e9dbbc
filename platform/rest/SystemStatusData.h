#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// Whether tokens can be earned now, and the multilingual message that goes with it.
struct SystemStatusData {
    int32_t credit_earning_active = 0;
    std::string credit_earning_message;

    static constexpr auto JsonFields() {
        using R = SystemStatusData;
        using engine::JsonField;
        return std::tuple{JsonField("credit_earning_active", &R::credit_earning_active),
                          JsonField("credit_earning_message", &R::credit_earning_message)};
    }
};

}  // namespace kavo
