#pragma once

#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"
#include "platform/rest/PotInfo.h"

namespace kavo {

// The product's settings on the back end: tokens per score point, the oldest app version
// that may still run, the current pot and the ad ids.
struct ProductInfo {
    float score_event_factor = 0.0f;
    std::string version_android;
    std::string time;
    std::string kavo_ad_ids_android;
    std::string free_stuff_ids_android;
    PotInfo pot;

    static constexpr auto JsonFields() {
        using R = ProductInfo;
        using engine::JsonField;
        return std::tuple{JsonField("score_event_factor", &R::score_event_factor),
                          JsonField("version_android", &R::version_android),
                          JsonField("time", &R::time),
                          JsonField("kavo_ad_ids_android", &R::kavo_ad_ids_android),
                          JsonField("free_stuff_ids_android", &R::free_stuff_ids_android),
                          JsonField("pot", &R::pot)};
    }
};

}  // namespace kavo
