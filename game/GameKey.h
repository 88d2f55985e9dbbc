#pragma once

#include <cstdint>

namespace Numbrawl {

// The keys the game answers to on a keyboard, whatever key the backend read.
enum class GameKey : uint8_t {
    Answer1,  // the keys 1 to 6 press the answer buttons in order
    Answer2,
    Answer3,
    Answer4,
    Answer5,
    Answer6,
    Pause,    // Escape: pauses, and resumes a paused game
    Confirm,  // Enter or Space: the menu's main button (try again, resume)
};

}  // namespace Numbrawl
