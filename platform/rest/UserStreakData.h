/*
 * Holds one element of the streak reply, an array that WebRequestDataResponseHandler splits and
 * reads element by element before moving the values into the streak inventory's items.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The play streak of the user in one of the maker's apps, with the rewards of the coming days.
struct UserStreakData {
    std::string product_name;
    std::string icon_url;
    int32_t streak_length = 0;
    bool next_reward_available = false;
    bool user_has_pending_reward = false;
    int32_t user_pending_reward_amount = 0;
    std::vector<int32_t> next_available_streak_rewards;

    // The quoted names are the keys of the back end's JSON and must stay as the back end sends
    // them. A member left out of this list is not filled from the reply and keeps its default.
    static constexpr auto JsonFields() {
        using R = UserStreakData;
        using engine::JsonField;
        return std::tuple{
            JsonField("product_name", &R::product_name),
            JsonField("icon_url", &R::icon_url),
            JsonField("streak_length", &R::streak_length),
            JsonField("next_reward_available", &R::next_reward_available),
            JsonField("user_has_pending_reward", &R::user_has_pending_reward),
            JsonField("user_pending_reward_amount", &R::user_pending_reward_amount),
            JsonField("next_available_streak_rewards", &R::next_available_streak_rewards)};
    }
};

}  // namespace kavo
