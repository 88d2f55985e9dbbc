#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A new cash payout e-mail for the user.
struct UpdateUserCashEmailBody {
    std::string cash_email;

    static constexpr auto JsonFields() {
        using R = UpdateUserCashEmailBody;
        using engine::JsonField;
        return std::tuple{JsonField("cash_email", &R::cash_email)};
    }
};

}  // namespace kavo
