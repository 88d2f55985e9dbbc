#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The user's token count and balances as the back end returns them after a credit, a spend, a
// streak claim, a conversion or a payout. The replies share their keys and types; each is a
// type of its own (the Kind tag) because the account record applies them differently.
template <class Kind>
struct BalanceReply {
    int32_t user_id = 0;
    std::string email;
    std::string iota_address;
    int64_t current_credit = 0;
    double cash_balance = 0.0;
    int64_t iota_balance = 0;
    std::string ref_code;

    static constexpr auto JsonFields() {
        using R = BalanceReply;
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
