#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The user's default currency, "usd" or "iota".
struct UpdateUserDefaultCurrencyBody {
    std::string default_currency;

    static constexpr auto JsonFields() {
        using R = UpdateUserDefaultCurrencyBody;
        using engine::JsonField;
        return std::tuple{JsonField("default_currency", &R::default_currency)};
    }
};

}  // namespace kavo
