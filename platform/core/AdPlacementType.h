#pragma once

#include <cstdint>
#include <string_view>

namespace kavo {

// Where in a game an ad is shown.
enum class AdPlacementType : int32_t {
    GAMEOVER = 0,
    TRYAGAIN = 1,
    MID_GAME = 2,
    LEVEL_COMPLETE = 3,
    INGAME_REWARD = 4,
};

// The member's name ("GAMEOVER"), for log lines.
constexpr std::string_view ToString(AdPlacementType placement) {
    switch (placement) {
        case AdPlacementType::GAMEOVER:
            return "GAMEOVER";
        case AdPlacementType::TRYAGAIN:
            return "TRYAGAIN";
        case AdPlacementType::MID_GAME:
            return "MID_GAME";
        case AdPlacementType::LEVEL_COMPLETE:
            return "LEVEL_COMPLETE";
        case AdPlacementType::INGAME_REWARD:
            return "INGAME_REWARD";
    }
    return "Unknown";
}

}  // namespace kavo
