#pragma once

#include <tuple>

#include "engine/services/JsonRecord.h"
#include "platform/rest/PayoutRequestFailedError.h"

namespace kavo {

// The failure body of a refused payout: {"error":{"code":...,"message":...}}.
struct PayoutRequestFailed {
    PayoutRequestFailedError error;

    static constexpr auto JsonFields() {
        using R = PayoutRequestFailed;
        using engine::JsonField;
        return std::tuple{JsonField("error", &R::error)};
    }
};

}  // namespace kavo
