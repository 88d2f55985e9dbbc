#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// One spend record of a token spend request; the body is an array of these.
struct SpendTokensData {
    std::string productName;
    std::string gameName;
    std::string eventName;
    std::string gamePlayId;
    int64_t gamePlayTime = 0;
    int64_t score = 0;

    static constexpr auto JsonFields() {
        using R = SpendTokensData;
        using engine::JsonField;
        return std::tuple{
            JsonField("productName", &R::productName),   JsonField("gameName", &R::gameName),
            JsonField("eventName", &R::eventName),       JsonField("gamePlayId", &R::gamePlayId),
            JsonField("gamePlayTime", &R::gamePlayTime), JsonField("score", &R::score)};
    }
};

}  // namespace kavo
