#pragma once

#include <tuple>

#include "engine/services/JsonRecord.h"
#include "platform/rest/AddTokenErrorData.h"

namespace kavo {

// The failure body of a refused token credit: {"error":{"code":...,"message":...}}.
struct AddTokenFailedData {
    AddTokenErrorData error;

    static constexpr auto JsonFields() {
        using R = AddTokenFailedData;
        using engine::JsonField;
        return std::tuple{JsonField("error", &R::error)};
    }
};

}  // namespace kavo
