/*
 * Sets the game's words on labels and looks up the term of an English text in a fixed table.
 */
#include "game/GameTerms.h"

#include <array>
#include <utility>

#include "engine/ui/Text.h"

namespace Numbrawl {

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTerms{{
    {"GAME OVER", "game_over"},
    {"NEW BEST", "game_new_best"},
    {"SCORE", "game_score"},
    {"BEST", "game_best"},
    {"TRY AGAIN", "game_try_again"},
    {"PAUSED", "game_paused"},
    {"RESUME", "game_resume"},
    {"NEW GAME", "game_new_game"},
    {"Type the answer   \xC2\xB7   Esc pauses", "game_keys_hint"},
}};
}  // namespace

void GameTerms::Show(engine::Text& label, std::string_view term, std::string english) {
    // Both are compared, because the same English text may come with another term.
    if (label.text() == english && label.term() == term)
        return;  // unchanged: no new layout
    label.SetText(std::move(english));
    label.SetTerm(std::string(term));
}

// Matches the whole text, case included: "Paused" finds nothing. The returned view points at a
// literal and stays valid.
std::string_view GameTerms::TermOf(std::string_view english) {
    for (const auto& [text, term] : kTerms) {
        if (text == english)
            return term;
    }
    return {};
}

}  // namespace Numbrawl
