#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The back end's reply to a payout request: the same keys and types as UserTokenData, a type of
// its own because the account record applies it differently.
struct PayoutResponseData {
    int32_t user_id = 0;
    std::string email;
    std::string iota_address;
    int64_t current_credit = 0;
    double cash_balance = 0.0;
    int64_t iota_balance = 0;
    std::string ref_code;

    static constexpr auto JsonFields() {
        using R = PayoutResponseData;
        using engine::JsonField;
        return std::tuple{JsonField("user_id", &R::user_id),
                          JsonField("email", &R::email),
                          JsonField("iota_address", &R::iota_address),
                          JsonField("current_credit", &R::current_credit),
                          JsonField("cash_balance", &R::cash_balance),
                          JsonField("iota_balance", &R::iota_balance),
                          JsonField("ref_code", &R::ref_code)};
    }
};

}  // namespace kavo
