#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A new IOTA payout address for the user.
struct UpdateUserIOTAAddressBody {
    std::string iota_address;

    static constexpr auto JsonFields() {
        using R = UpdateUserIOTAAddressBody;
        using engine::JsonField;
        return std::tuple{JsonField("iota_address", &R::iota_address)};
    }
};

}  // namespace kavo
