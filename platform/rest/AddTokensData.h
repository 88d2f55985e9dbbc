/*
 * Plain data for one credit, with a field table that ties each member to its JSON key.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// One credit record of a token add request; the body is an array of these.
struct AddTokensData {
    int64_t num = 0;
    std::string productName;
    std::string gameName;
    std::string eventName;
    std::string gamePlayId;
    int64_t gamePlayTime = 0;
    int64_t score = 0;

    static constexpr auto JsonFields() {
        using R = AddTokensData;
        using engine::JsonField;
        // The keys are separate literals, so renaming a member leaves the JSON unchanged. A new
        // member has to be listed here as well, or the table does not cover it.
        return std::tuple{JsonField("num", &R::num),
                          JsonField("productName", &R::productName),
                          JsonField("gameName", &R::gameName),
                          JsonField("eventName", &R::eventName),
                          JsonField("gamePlayId", &R::gamePlayId),
                          JsonField("gamePlayTime", &R::gamePlayTime),
                          JsonField("score", &R::score)};
    }
};

}  // namespace kavo
