#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The terms version the user has accepted.
struct UpdateAcceptPolicyVersionBody {
    int32_t policy_version_accepted = 0;

    static constexpr auto JsonFields() {
        using R = UpdateAcceptPolicyVersionBody;
        using engine::JsonField;
        return std::tuple{JsonField("policy_version_accepted", &R::policy_version_accepted)};
    }
};

}  // namespace kavo
