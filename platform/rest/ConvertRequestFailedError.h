#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// Why the back end refused a conversion: a code and a (possibly multilingual) message.
struct ConvertRequestFailedError {
    std::string code;
    std::string message;

    static constexpr auto JsonFields() {
        using R = ConvertRequestFailedError;
        using engine::JsonField;
        return std::tuple{JsonField("code", &R::code), JsonField("message", &R::message)};
    }
};

}  // namespace kavo
