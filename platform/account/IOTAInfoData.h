/*
 * Ties an address, its balance and its dust flag to their JSON keys through one table of members.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// An IOTA address and its balance.
struct IOTAInfoData {
    std::string address;
    int64_t balance = 0;
    bool dustAllowed = false;

    // The quoted keys are the wire names, so renaming a member must leave them unchanged.
    static constexpr auto JsonFields() {
        using R = IOTAInfoData;
        using engine::JsonField;
        return std::tuple{JsonField("address", &R::address), JsonField("balance", &R::balance),
                          JsonField("dustAllowed", &R::dustAllowed)};
    }
};

}  // namespace kavo
