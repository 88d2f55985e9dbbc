// The game's own words follow the player's language with the real term tables, and read
// exactly as they always did in English, with or without the tables.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"

namespace Numbrawl {
namespace {

class GameTerms : public ::testing::Test, public testing::GameSceneFixture {
  protected:
    // Every label of the game with a term, by term: what it shows now.
    std::map<std::string, std::string> Shown() {
        std::map<std::string, std::string> shown;
        for (auto* root : engine.GetScene().Roots()) {
            for (auto* t : root->GetComponentsInChildren<engine::Text>(true)) {
                if (!t->term().empty())
                    shown[t->term()] = t->DisplayedText();
            }
        }
        return shown;
    }
};

TEST_F(GameTerms, TheGamesWordsSwitchLanguageAndKeepTheirEnglish) {
    const std::map<std::string, std::string> english{
        {"game_over", "GAME OVER"},
        {"game_score", "SCORE"},
        {"game_best", "BEST"},
        {"game_try_again", "TRY AGAIN"},
        {"game_paused", "PAUSED"},
        {"game_resume", "RESUME"},
        {"game_new_game", "NEW GAME"},
        {"game_keys_hint", "Type the answer   \xC2\xB7   Esc pauses"}};
    // No tables: the English words, as before.
    EXPECT_EQ(Shown(), english);

    engine::Localisation terms = engine::Localisation::LoadFolder(testing::AssetFolder() + "/i18n");
    ui.SetTermSource(&terms);
    EXPECT_EQ(Shown(), english) << "the English table says the same";
    for (std::string_view code : engine::Localisation::kLanguageCodes) {
        if (code == "en")
            continue;
        SCOPED_TRACE(code);
        terms.SetLanguage(code);
        for (const auto& [term, shown] : Shown()) {
            EXPECT_FALSE(shown.empty()) << term;
            EXPECT_NE(shown, term) << "a term without its translation";
            EXPECT_NE(shown, english.at(term)) << term << " is not translated";
        }
    }
    terms.SetLanguage("th");
    scene.menus.menuGameOver->Set(7, 9, true, false);
    EXPECT_EQ(Shown().at("game_over"), "จบเกม");
    EXPECT_EQ(Shown().at("game_ad_in"), "โฆษณาใน 3") << "the countdown fills its placeholder";
    ui.SetTermSource(nullptr);
}

}  // namespace
}  // namespace Numbrawl
