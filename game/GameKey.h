#pragma once

#include <cstdint>

namespace Numbrawl {

// The keys the game answers to on a keyboard besides typed answers, whatever key the backend
// read.
enum class GameKey : uint8_t {
    Pause,    // Escape: pauses, and resumes a paused game
    Confirm,  // Enter or Space: the menu's main button (try again, resume)
};

}  // namespace Numbrawl
