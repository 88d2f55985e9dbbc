#pragma once

#include <cstdint>

namespace Numbrawl {

// The effects of the game, one per event that is heard.
enum class GameSound : int32_t {
    RightAnswer,  // rises in pitch over a streak of quick right answers
    WrongAnswer,
    Tick,  // each of the last seconds on the clock
    GameOver,
    NewBest,         // the game over of a game that beat the best score
    ButtonTap,       // a menu button (try again, resume, new game, pause)
    TokensCredited,  // the back end credited the game's tokens
    StreakClaimed,   // a play-streak reward was claimed
};

inline constexpr int32_t kGameSoundCount = 8;

}  // namespace Numbrawl
