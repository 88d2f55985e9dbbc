#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// One token event of the product: its name, the most tokens one game play can earn, and its price
// (negative) or reward.
struct EventTokenData {
    std::string event_name;
    int32_t max_credits_allowed = 0;
    int32_t credits = 0;

    static constexpr auto JsonFields() {
        using R = EventTokenData;
        using engine::JsonField;
        return std::tuple{JsonField("event_name", &R::event_name),
                          JsonField("max_credits_allowed", &R::max_credits_allowed),
                          JsonField("credits", &R::credits)};
    }
};

}  // namespace kavo
