#pragma once

#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A report of suspected cheating on this device, for the back end's review.
struct CheatReportBody {
    std::string reason;

    static constexpr auto JsonFields() {
        using engine::JsonField;
        return std::tuple{JsonField("reason", &CheatReportBody::reason)};
    }
};

}  // namespace kavo
