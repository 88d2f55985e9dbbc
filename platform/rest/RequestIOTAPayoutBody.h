#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// An IOTA payout to the user's stored address; currency is "iota".
struct RequestIOTAPayoutBody {
    int64_t amount = 0;
    std::string productName;
    std::string currency;

    static constexpr auto JsonFields() {
        using R = RequestIOTAPayoutBody;
        using engine::JsonField;
        return std::tuple{JsonField("amount", &R::amount),
                          JsonField("productName", &R::productName),
                          JsonField("currency", &R::currency)};
    }
};

}  // namespace kavo
