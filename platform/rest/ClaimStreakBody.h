#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A claim of the pending play-streak reward of a product. `claimId` names one press of the
// claim, so that a claim sent again after it got no answer is known to the back end as the
// same claim (answered as already claimed) and never claims a later day's reward.
struct ClaimStreakBody {
    std::string productName;
    std::string claimId;

    static constexpr auto JsonFields() {
        using R = ClaimStreakBody;
        using engine::JsonField;
        return std::tuple{JsonField("productName", &R::productName),
                          JsonField("claimId", &R::claimId)};
    }
};

}  // namespace kavo
