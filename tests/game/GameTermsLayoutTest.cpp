// The game's own words, laid out with the real fonts in every language at both screen sizes,
// fit their boxes with every character in a face.
#include <gtest/gtest.h>

#include <sstream>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FontSettings.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/services/Localisation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"

namespace Numbrawl {
namespace {

class GameWords : public ::testing::Test, public testing::GameSceneFixture {};

TEST_F(GameWords, FitTheirBoxesInEveryLanguageAtBothSizes) {
    // SDL is started with video but no audio, and offscreen, so the real fonts can be used where
    // there is no display.
    engine::SdlSystem sdl({.video = true, .audio = false, .useOffscreen = true});
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    engine::FontLibrary fonts(engine::FontSettings::FromEnvironment());
    engine::Localisation terms = engine::Localisation::LoadFolder(testing::AssetFolder() + "/i18n");
    // Both objects set here are locals of this test while ui belongs to the fixture, so ui must
    // let go of them before the body ends.
    ui.SetTextMeasurer(&fonts);
    ui.SetTermSource(&terms);
    // Both menus shown, the game-over one counting down to its ad.
    scene.menus.menuGameOver->Set(12345, 67890, true, true);
    scene.menus.menuPause->gameObject().SetActive(true);
    int checked = 0;
    for (engine::Vector2 size : {engine::Vector2{540, 960}, engine::Vector2{1080, 1920}}) {
        ui.SetScreenSize(size);
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            terms.SetLanguage(code);
            ui.Layout();
            for (auto* root : engine.GetScene().Roots()) {
                for (auto* t : root->GetComponentsInChildren<engine::Text>(false)) {
                    // A label with no term gets none of its words from the tables, so it is not
                    // counted either.
                    if (t->term().empty())
                        continue;
                    ++checked;
                    // The layout is brought up to date before it is read; otherwise the sizes
                    // could belong to the previous language or screen.
                    t->UpdateLayout();
                    const engine::Vector2 box = engine::RectTransform::Of(t->gameObject()).Size();
                    // Every fault of a label goes into one string, so a single failure names them
                    // together.
                    std::ostringstream why;
                    // One unit of slack is allowed: in a box 300 wide, 301 passes and 301.5 fails.
                    if (t->Layout().Width() > box.x + 1)
                        why << t->Layout().Width() << " wide in " << box.x << "; ";
                    if (t->Layout().Height() > box.y + 1)
                        why << t->Layout().Height() << " high in " << box.y << "; ";
                    // Each run is tested against its own font, as a line can hold several runs.
                    for (const auto& line : t->Layout().Lines())
                        for (const auto& run : line.runs)
                            if (!fonts.MissingInAllFaces(run.data.font, run.data.text).empty())
                                why << "a character no face has; ";
                    EXPECT_EQ(why.str(), "") << t->term() << " in " << code << " at " << size.x;
                }
            }
        }
    }
    // Without this the test would pass with no label checked at all.
    EXPECT_GT(checked, 100);
    ui.SetTermSource(nullptr);
    ui.SetTextMeasurer(nullptr);
}

}  // namespace
}  // namespace Numbrawl
