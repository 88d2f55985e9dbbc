#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A friend's referral code (in lower case) that this user redeems.
struct SendFriendReferralBody {
    std::string refCode;
    std::string productName;
    std::string gameName;

    static constexpr auto JsonFields() {
        using R = SendFriendReferralBody;
        using engine::JsonField;
        return std::tuple{JsonField("refCode", &R::refCode),
                          JsonField("productName", &R::productName),
                          JsonField("gameName", &R::gameName)};
    }
};

}  // namespace kavo
