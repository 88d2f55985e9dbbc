#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A conversion of tokens into money: currency is "usd" or "iota", and the two values are the
// rates that were quoted.
struct CreditConvertBody {
    int64_t num = 0;
    std::string productName;
    std::string currency;
    double kavo_credit_value_usd = 0.0;
    double iota_token_value_usd = 0.0;

    static constexpr auto JsonFields() {
        using R = CreditConvertBody;
        using engine::JsonField;
        return std::tuple{JsonField("num", &R::num), JsonField("productName", &R::productName),
                          JsonField("currency", &R::currency),
                          JsonField("kavo_credit_value_usd", &R::kavo_credit_value_usd),
                          JsonField("iota_token_value_usd", &R::iota_token_value_usd)};
    }
};

}  // namespace kavo
