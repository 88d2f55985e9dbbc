#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/services/JsonRecord.h"
#include "platform/rest/ConversionsAndPayoutsData.h"

namespace kavo {

// One page of the user's conversions and payouts, newest first; count is the total.
struct ConversionsAndPayoutsTransactionsData {
    int32_t count = 0;
    std::vector<ConversionsAndPayoutsData> records;

    static constexpr auto JsonFields() {
        using R = ConversionsAndPayoutsTransactionsData;
        using engine::JsonField;
        return std::tuple{JsonField("count", &R::count), JsonField("records", &R::records)};
    }
};

}  // namespace kavo
