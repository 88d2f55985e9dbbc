#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The referral rewards: tokens for the referred user and for the referrer.
struct EventAmountsData {
    int64_t user_was_referred = 0;
    int64_t user_referred_others = 0;

    static constexpr auto JsonFields() {
        using R = EventAmountsData;
        using engine::JsonField;
        return std::tuple{JsonField("user_was_referred", &R::user_was_referred),
                          JsonField("user_referred_others", &R::user_referred_others)};
    }
};

}  // namespace kavo
