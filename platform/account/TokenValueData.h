/*
 * Carries one token-value reply: the user's credit count beside the prices and worth that go with
 * it. JsonFields ties the members to their JSON keys, and UserAccountData::SetUserData takes just
 * current_credit from the record.
 */
#pragma once

#include <cstdint>
#include <tuple>

#include "engine/services/DateTime.h"
#include "engine/services/JsonRecord.h"

namespace kavo {

// The current value of a token and the user's token count.
struct TokenValueData {
    int64_t current_credit = 0;
    double kavo_credit_value_usd = 0.0;
    double iota_token_value_usd = 0.0;
    double usd_value = 0.0;
    double iota_value = 0.0;
    engine::DateTime kavo_credit_value_expiry;

    // Pairs a JSON key with a member pointer, so a renamed member can keep its key on the wire.
    static constexpr auto JsonFields() {
        using R = TokenValueData;
        using engine::JsonField;
        return std::tuple{JsonField("current_credit", &R::current_credit),
                          JsonField("kavo_credit_value_usd", &R::kavo_credit_value_usd),
                          JsonField("iota_token_value_usd", &R::iota_token_value_usd),
                          JsonField("usd_value", &R::usd_value),
                          JsonField("iota_value", &R::iota_value),
                          JsonField("kavo_credit_value_expiry", &R::kavo_credit_value_expiry)};
    }
};

}  // namespace kavo
