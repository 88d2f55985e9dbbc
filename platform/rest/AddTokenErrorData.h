#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// Why the back end refused a token credit: a code and a (possibly multilingual) message.
struct AddTokenErrorData {
    std::string code;
    std::string message;

    static constexpr auto JsonFields() {
        using R = AddTokenErrorData;
        using engine::JsonField;
        return std::tuple{JsonField("code", &R::code), JsonField("message", &R::message)};
    }
};

}  // namespace kavo
