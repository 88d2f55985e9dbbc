#pragma once

#include <tuple>

#include "engine/services/JsonRecord.h"
#include "platform/rest/ConvertRequestFailedError.h"

namespace kavo {

// The failure body of a refused conversion: {"error":{"code":...,"message":...}}.
struct ConvertRequestFailed {
    ConvertRequestFailedError error;

    static constexpr auto JsonFields() {
        using R = ConvertRequestFailed;
        using engine::JsonField;
        return std::tuple{JsonField("error", &R::error)};
    }
};

}  // namespace kavo
