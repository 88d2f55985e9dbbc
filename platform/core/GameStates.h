#pragma once

#include <cstdint>
#include <string_view>

namespace kavo {

// The states a game reports to the platform.
enum class GameStates : int32_t {
    Loading = 0,
    Playing = 1,
    Pause = 2,
    MapOrMenu = 3,
    GameOver = 4,
};

// The member's name ("GameOver"), for log lines.
constexpr std::string_view ToString(GameStates state) {
    switch (state) {
        case GameStates::Loading:
            return "Loading";
        case GameStates::Playing:
            return "Playing";
        case GameStates::Pause:
            return "Pause";
        case GameStates::MapOrMenu:
            return "MapOrMenu";
        case GameStates::GameOver:
            return "GameOver";
    }
    return "Unknown";
}

}  // namespace kavo
