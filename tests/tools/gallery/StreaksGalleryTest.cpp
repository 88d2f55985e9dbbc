/*
 * Builds the gallery's streak page in a UI root with a fixed text measurer and checks it in each
 * language. The term tables feed the UI root, the page builds its views into the engine's scene,
 * and a few frames with a layout after each bring them to rest. The test then switches the
 * language on the finished page and reads the texts again, so the label has to follow the change
 * without a rebuild.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "platform/streaks/Claim.h"
#include "platform/streaks/ViewOverall.h"
#include "platform/streaks/ViewToday.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tools/gallery/StreaksGallery.h"

namespace gallery::testing {
namespace {

// The streak page of the gallery, built headless with the game's term tables and settings.
TEST(StreaksGalleryTest, ThePageShowsBothViewsAndTheClaimInEveryLanguage) {
    const std::string assets = NUMBRAWL_ASSET_DIR;
    engine::Localisation terms = engine::Localisation::LoadFolder(assets + "/i18n");
    StreaksGallery page(assets);
    engine::UIRoot ui;
    engine::testing::FixedMeasurer measurer;
    ui.SetTextMeasurer(&measurer);
    ui.SetScreenSize({1080, 1920});
    ui.SetTermSource(&terms);
    {
        // This scope ends the engine and its scene while the page, the UI root and the terms still
        // exist.
        engine::FakeClock clock;
        engine::Engine engine{clock};
        page.Build(engine.GetScene(), ui);
        for (int i = 0; i < 4; ++i) {
            engine.StepFrame(1.0 / 64.0);
            ui.Layout();
        }
        ASSERT_NE(page.Today(), nullptr);
        EXPECT_EQ(page.Today()->GetView().made.size(), 3u);
        EXPECT_EQ(page.Overall()->GetView().madeDays.size(), 7u);
        ASSERT_TRUE(page.ClaimWindow()->IsOpen());
        engine::Text* label = engine::UIBuilder::ButtonLabel(*page.ClaimWindow()->GetView().claim);
        ASSERT_NE(label, nullptr);
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            ASSERT_TRUE(terms.SetLanguage(code));
            // A term that has no translation would show up as its own key, so a text that differs
            // from the key counts as translated.
            for (const char* term : {"streaks_today", "streaks_overall", "streaks_game",
                                     "streaks_claim_btn", "streaks_come_back"})
                EXPECT_NE(terms.TermText(term), term) << code << " " << term;
            EXPECT_FALSE(label->DisplayedText().empty()) << code;
            EXPECT_NE(label->DisplayedText(), "streaks_claim_btn") << code;
        }
    }
}

}  // namespace
}  // namespace gallery::testing
