/*
 * Maps one promotion entry to JSON by pairing a literal key with the member that holds its value.
 * A new field needs both a member and an entry in JsonFields; renaming a member leaves the key as
 * it is, since the key is separate text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// One of the maker's other games; android_app_url is a store package id.
struct CrossPromoAdData {
    int32_t product_id = 0;
    std::string title;
    std::string subtitle;
    std::string icon_url;
    std::string ios_app_url;
    std::string android_app_url;

    static constexpr auto JsonFields() {
        using R = CrossPromoAdData;
        using engine::JsonField;
        return std::tuple{JsonField("product_id", &R::product_id),
                          JsonField("title", &R::title),
                          JsonField("subtitle", &R::subtitle),
                          JsonField("icon_url", &R::icon_url),
                          JsonField("ios_app_url", &R::ios_app_url),
                          JsonField("android_app_url", &R::android_app_url)};
    }
};

}  // namespace kavo
