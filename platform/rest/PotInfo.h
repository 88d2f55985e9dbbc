#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The current pot. The two dates are kept as the texts the back end sent, so that a changed start
// can be told from the stored one; they are read as dates where they are used.
struct PotInfo {
    std::string start_date;
    std::string end_date;
    int64_t total_pot = 0;
    int64_t pot_remaining = 0;

    static constexpr auto JsonFields() {
        using R = PotInfo;
        using engine::JsonField;
        return std::tuple{
            JsonField("start_date", &R::start_date), JsonField("end_date", &R::end_date),
            JsonField("total_pot", &R::total_pot), JsonField("pot_remaining", &R::pot_remaining)};
    }
};

}  // namespace kavo
