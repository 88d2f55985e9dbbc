#pragma once

#include <string>
#include <string_view>

namespace engine {
class Text;
}  // namespace engine

namespace Numbrawl {

// Numbrawl's own words on screen, as terms of the term tables, so they follow the player's
// language with the rest of the screen. Each is also set as the label's text in English,
// which stands in for the term wherever no term tables are loaded (a run without the
// platform, a test scene), so the game reads exactly as before in English.
class GameTerms {
  public:
    // Shows `term` on `label`, with `english` as its text.
    static void Show(engine::Text& label, std::string_view term, std::string english);
    // The term of an English title or label of the game ("GAME OVER": "game_over"); empty
    // for a text that is not one of the game's words.
    static std::string_view TermOf(std::string_view english);
};

}  // namespace Numbrawl
