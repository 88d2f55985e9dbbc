#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A currency the back end pays out, with its smallest withdrawal.
struct CurrencyResponseData {
    std::string currency_name;
    int64_t min_withdraw_amount = 0;
    bool active = false;

    static constexpr auto JsonFields() {
        using R = CurrencyResponseData;
        using engine::JsonField;
        return std::tuple{JsonField("currency_name", &R::currency_name),
                          JsonField("min_withdraw_amount", &R::min_withdraw_amount),
                          JsonField("active", &R::active)};
    }
};

}  // namespace kavo
