#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A cash payout to an e-mail account; currency is "usd".
struct RequestCashPayoutBody {
    int64_t amount = 0;
    std::string productName;
    std::string currency;
    std::string cash_email;

    static constexpr auto JsonFields() {
        using R = RequestCashPayoutBody;
        using engine::JsonField;
        return std::tuple{
            JsonField("amount", &R::amount), JsonField("productName", &R::productName),
            JsonField("currency", &R::currency), JsonField("cash_email", &R::cash_email)};
    }
};

}  // namespace kavo
