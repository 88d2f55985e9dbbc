#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The body of a sign-in report to the back end.
struct RequestLoginBody {
    std::string productName;
    std::string deviceId;

    static constexpr auto JsonFields() {
        using R = RequestLoginBody;
        using engine::JsonField;
        return std::tuple{JsonField("productName", &R::productName),
                          JsonField("deviceId", &R::deviceId)};
    }
};

}  // namespace kavo
