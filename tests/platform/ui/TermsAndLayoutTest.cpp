// Every word a panel or pop-up shows is translated in all twelve tables, and laid out with
// the real fonts in every language at both screen sizes it fits its box with every character
// in its face.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FontSettings.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "platform/core/DataHelper.h"
#include "platform/crosspromo/CrossPromoInventory.h"
#include "platform/crosspromo/CrossPromoPrefab.h"
#include "platform/crosspromo/CrossPromoSamples.h"
#include "platform/crosspromo/CrossPromoUI.h"
#include "platform/streaks/Streaks.h"
#include "platform/streaks/StreaksInventory.h"
#include "platform/streaks/StreaksSamples.h"
#include "platform/streaks/StreaksSettings.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PlatformUISamples.h"
#include "platform/ui/PopUpCatalogue.h"
#include "platform/ui/widgets/UISettings.h"
#include "tools/gallery/GalleryScene.h"
#include "tools/gallery/GalleryTerms.h"

namespace kavo::testing {
namespace {

const std::string kAssets = NUMBRAWL_ASSET_DIR;

using Table = std::map<std::string, std::string>;

// Reads the file itself and not through Localisation, so a term that is absent shows up as an
// absent key. A missing or malformed file, or a value that is not a string, makes the JSON library
// throw, which fails the test that asked.
Table LoadTable(std::string_view code) {
    std::ifstream in(kAssets + "/i18n/" + std::string(code) + ".json");
    nlohmann::json j = nlohmann::json::parse(in);
    Table t;
    for (auto& [k, v] : j.items())
        t[k] = v.get<std::string>();
    return t;
}

// Collects markers such as {0} as a set, so a translation may move or repeat them to suit its
// grammar: "{1} of {0}" equals "{0} of {1}". Only a marker that was dropped or added makes two
// texts differ.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex re(R"(\{\d+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

// The platform's screens built headless, in a language, at a screen size.
class ScreensRig {
  public:
    // Fills the inventories and builds the screens in the order they depend on each other: the
    // streaks before the platform screens that show them, and the cross-promotion inventory after
    // them, because it is initialised with their panel manager.
    ScreensRig()
        : theme(engine::Theme::LoadFile(kAssets + "/" + std::string(engine::Theme::kFileName))),
          settings(kavo::UISettings::LoadFile(kAssets + "/" + std::string(UISettings::kFileName),
                                              theme)),
          terms(engine::Localisation::LoadFolder(kAssets + "/i18n")) {
        // Set before anything is built, so that labels find their translations from the start.
        ui.SetTermSource(&terms);
        PlatformUIContext c;
        c.ui = &ui;
        c.theme = &theme;
        c.settings = &settings;
        c.assetFolder = kAssets;
        c.appVersion = "1.2.3";
        // The sample streaks before the screens, so that the streaks panel holds its views.
        engine::UIBuilder art(engine.GetScene(), theme, kAssets);
        streaksInventory.Initialize(
            engine.GetScene().CreateObject("Samples").AddComponent<engine::Component>());
        StreaksSamples::Fill(streaksInventory,
                             [&art](const std::string& file) { return art.Art(file); });
        c.streaks = &streaksInventory;
        c.streaksSettings = &streaksSettings;
        parts = BuildPlatformUI(engine.GetScene(), nullptr, c);
        // The after-game banner over the sample apps, on its own canvas.
        promoInventory.Initialize(*parts.panelManager);
        CrossPromoSamples::Fill(promoInventory,
                                [&art](const std::string& file) { return art.Art(file); });
        CrossPromoContext promo;
        promo.ui = &ui;
        promo.theme = &theme;
        // Points into the rig's own settings, which therefore have to live as long as the banner.
        promo.slideCurve = &settings.CurveEaseOut;
        promo.inventory = &promoInventory;
        promoUI = &BuildCrossPromo(engine.GetScene(), nullptr, promo);
        // The streak views as the streaks panel's body holds them, on their own canvas.
        auto& streaksRt = engine::RectTransform::Create(engine.GetScene(), "StreaksCanvas");
        // The streak views are built a second time here on a separate canvas, so they can be shown
        // and measured without opening the panel that also holds them.
        streaksRt.gameObject().AddComponent<engine::Canvas>(ui);
        auto& body = art.Fill("Body", streaksRt, 48, 48, 48, 160);
        streaks = &Streaks::Build(art, body, streaksInventory, streaksSettings, kAssets,
                                  StreaksSamples::kProduct, [] {});
    }
    // Members are destroyed in reverse order of declaration, so the engine with its scene would
    // outlive the inventories declared after it. Emptying the scene by hand turns that round.
    ~ScreensRig() {
        // Everything goes before the inventories: the streaks panel's views listen to one.
        engine::Scene& scene = engine.GetScene();
        // Walks a copy of the list of roots, as destroying an object may change the scene's own
        // list during the loop.
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        // Frees the destroyed objects now and does not leave them for a later frame, since none
        // will run.
        scene.FreeDestroyed();
        ui.SetTermSource(nullptr);
    }

    // Every label below the platform's canvas and the banner's, shown or not.
    std::vector<engine::Text*> Labels() const {
        // Passing true brings in the labels of inactive objects as well. The term check needs
        // those, while the layout check has to leave them out itself.
        auto labels = parts.canvas->gameObject().GetComponentsInChildren<engine::Text>(true);
        for (engine::Text* t : promoUI->gameObject().GetComponentsInChildren<engine::Text>(true))
            labels.push_back(t);
        for (engine::Text* t : streaks->gameObject().GetComponentsInChildren<engine::Text>(true))
            labels.push_back(t);
        return labels;
    }

    // The order of these members matters. The theme comes first because both settings objects are
    // loaded with it, and the clock comes before the engine that is built on it.
    engine::Theme theme;
    UISettings settings;
    engine::Localisation terms;
    engine::UIRoot ui;
    engine::FakeClock clock;
    engine::Engine engine{clock};
    PlatformUIParts parts;
    CrossPromoInventory promoInventory{nullptr, nullptr};
    CrossPromoUI* promoUI = nullptr;
    StreaksSettings streaksSettings =
        StreaksSettings::LoadFile(kAssets + "/" + std::string(StreaksSettings::kFileName), theme);
    StreaksInventory streaksInventory{nullptr, nullptr};
    Streaks* streaks = nullptr;
};

// Compares each table with the terms really in use and not with the English file, so an unused
// entry is of no concern here. A term must exist, must not be empty, must differ from the English
// text unless it is listed as an exception, and must keep the same placeholders.
TEST(PlatformTerms, EveryTermOfAPanelOrPopUpIsTranslatedInAllTwelveTables) {
    ScreensRig rig;
    // The catalogue's terms are added because a label carries just one term at a time: a message
    // that a pop-up takes on when it is shown is on no label right after the build.
    std::set<std::string> used(PopUpCatalogue::Terms().begin(), PopUpCatalogue::Terms().end());
    for (const engine::Text* t : rig.Labels()) {
        if (!t->term().empty())
            used.insert(t->term());
    }
    // Guards against a check that passes because it found next to nothing to look at.
    ASSERT_GT(used.size(), 40u);
    // Words that are the same in a language as in English, on purpose.
    const std::set<std::pair<std::string, std::string>> same{{"de-DE", "ok_btn"},
                                                             {"fr", "ok_btn"},
                                                             {"es", "ok_btn"},
                                                             {"it-IT", "ok_btn"},
                                                             {"pt", "ok_btn"},
                                                             {"ko", "ok_btn"},
                                                             {"th", "ok_btn"},
                                                             {"ja", "ok_btn"},
                                                             {"de-DE", "app_version_lbl"},
                                                             {"fr", "app_version_lbl"},
                                                             {"de-DE", "withdraw_max_btn"},
                                                             {"fr", "withdraw_max_btn"},
                                                             {"it-IT", "withdraw_max_btn"},
                                                             {"de-DE", "receipt_tokens"},
                                                             {"es", "receipt_tokens"},
                                                             {"pt", "receipt_tokens"},
                                                             {"fr", "receipt_date"},
                                                             {"fr", "balance_transactions_title"},
                                                             {"it-IT", "password_hint"}};
    // A currency's name is the same in every language.
    const std::set<std::string> names{"balance_currency_iota"};
    const Table en = LoadTable("en");
    for (std::string_view code : engine::Localisation::kLanguageCodes) {
        const Table table = LoadTable(code);
        for (const std::string& term : used) {
            auto it = table.find(term);
            // This has to stop the test and not merely note the failure, as the lines below read
            // through the iterator.
            ASSERT_TRUE(it != table.end() && !it->second.empty())
                << "term \"" << term << "\" is missing from " << code << ".json";
            // English would always equal itself, so after the check that the term exists it is
            // left out of the comparisons.
            if (code == "en")
                continue;
            EXPECT_TRUE(it->second != en.at(term) || same.count({std::string(code), term}) > 0 ||
                        names.count(term) > 0)
                << "term \"" << term << "\" in " << code << ".json is the English text";
            // A lost marker would leave its value out of the message, and an extra one would have
            // no value to take.
            EXPECT_EQ(Placeholders(it->second), Placeholders(en.at(term)))
                << "term \"" << term << "\" in " << code << ".json changes the placeholders";
        }
    }
}

// A message that states a rule gives the number the check uses, in every language: a player
// told "at least 6" types six and never learns that five would do, or types four and is
// puzzled by the refusal.
TEST(PlatformTerms, AMessageStatingARuleGivesTheCheckedNumberInAllTwelveTables) {
    // Pairs each message with the constant the check uses, so that changing the constant fails
    // this test until the texts follow.
    const struct {
        const char* term;
        int number;
    } cases[] = {
        {"invalid_password_msg", DataHelper::PASSWORD_MIN_CHAR},
        {"password_rule_caption", DataHelper::PASSWORD_MIN_CHAR},
    };
    static const std::regex digits(R"(\d+)");
    for (const auto& c : cases) {
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            const std::string text = LoadTable(code).at(c.term);
            std::set<std::string> numbers;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), digits);
                 it != std::sregex_iterator(); ++it)
                numbers.insert(it->str());
            // The set must hold the one checked number and nothing else. With a minimum of 5, a
            // text saying 6 fails, and so does one with 5 and 20. A text that spells the number in
            // words gives an empty set and fails too. Repeating the right number is fine.
            EXPECT_EQ(numbers, std::set<std::string>{std::to_string(c.number)})
                << c.term << " in " << code << ".json: " << text;
        }
    }
}

// What is wrong with one laid-out label, or "" when it fits with every character in its face.
std::string Fault(engine::Text& t, engine::FontLibrary& fonts, const std::string& language) {
    // The language or the screen size may have changed since the last layout, so the text is laid
    // out again before it is measured.
    t.UpdateLayout();
    const engine::TextLayout& layout = t.Layout();
    const engine::Vector2 box = engine::RectTransform::Of(t.gameObject()).Size();
    std::ostringstream why;
    // Tolerates rounding in the measured sizes. In a box 200 wide, a text of 200.8 passes and one
    // of 201.5 is reported.
    constexpr float kSlack = 1.0f;
    if (layout.Width() > box.x + kSlack)
        why << "is " << layout.Width() << " wide in a box " << box.x << " wide; ";
    if (layout.Height() > box.y + kSlack)
        why << "is " << layout.Height() << " high in a box " << box.y << " high; ";
    for (const auto& line : layout.Lines()) {
        for (const auto& run : line.runs) {
            // Asks run by run, because the parts of one line can be set in different fonts. A code
            // point is reported only when no face available to that run's font has it, so a
            // character drawn from a fallback face is not a fault.
            for (uint32_t cp : fonts.MissingInAllFaces(run.data.font, run.data.text))
                why << "has no glyph for U+" << std::hex << cp << std::dec << "; ";
        }
    }
    (void)language;
    // All the faults found are joined into one text, so a label that is both too wide and short of
    // a glyph shows both in a single failure.
    return why.str();
}

struct Size {
    int w, h;
};
// Both sizes are 9:16, the second twice the first, so they try the layout at two scales and not in
// two shapes.
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}};

TEST(PlatformLayout, EveryPanelAndPopUpFitsInEveryLanguageAtBothSizes) {
    // The offscreen video mode lets the real font code run without a display. The order of these
    // locals counts: they are torn down in reverse, so the rig goes first, then the fonts its UI
    // points to, and SDL last.
    engine::SdlSystem sdl({.video = true, .audio = false, .useOffscreen = true});
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    engine::FontLibrary fonts(engine::FontSettings::FromEnvironment());
    ScreensRig rig;
    // From here on text is measured with the fonts the app draws with, without which the widths
    // and heights compared below would mean little.
    rig.ui.SetTextMeasurer(&fonts);
    std::vector<std::pair<std::string, std::string>> samples;  // panel or pop-up, name
    for (const auto& p : PlatformUISamples::PanelNames(rig.parts))
        samples.emplace_back("panel", p);
    for (const auto& p : PlatformUISamples::PopUpKinds(rig.parts))
        samples.emplace_back("popup", p);
    int checked = 0;
    for (Size size : kSizes) {
        rig.ui.SetScreenSize({float(size.w), float(size.h)});
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            rig.terms.SetLanguage(code);
            for (const auto& [what, name] : samples) {
                // Closes the previous sample first, so that the labels measured belong to the
                // sample named in the failure message.
                PlatformUISamples::Clear(rig.parts);
                std::string error;
                ASSERT_TRUE(what == "panel" ? PlatformUISamples::ShowPanel(rig.parts, name, error)
                                            : PlatformUISamples::ShowPopUp(rig.parts, name, error))
                    << error;
                // One frame lets the newly shown sample and the new language reach the labels; the
                // layout then gives the boxes their sizes. Measuring before either step would
                // compare against old text or old boxes.
                rig.engine.StepFrame(1.0 / 64.0);
                rig.ui.Layout();
                for (engine::Text* t : rig.Labels()) {
                    // Labels also returns those on hidden objects. Their text may be unset or
                    // meant for another state, so only what a player could see in this sample is
                    // measured.
                    if (!t->gameObject().activeInHierarchy() || t->DisplayedText().empty())
                        continue;
                    ++checked;
                    const std::string fault = Fault(*t, fonts, std::string(code));
                    EXPECT_EQ(fault, "")
                        << "term \"" << (t->term().empty() ? "(text)" : t->term())
                        << "\", language " << code << ", box " << t->gameObject().Path() << " in "
                        << what << " " << name << " at " << size.w << "x" << size.h;
                }
            }
        }
    }
    // Two sizes and twelve languages make 24 rounds, so the bound asks for about 42 labels in
    // each. It fails when samples stop showing, where the loop alone would pass without measuring
    // anything.
    EXPECT_GT(checked, 1000);
}

// Both forms of the after-game banner (the multi window also expanded), each with its banner
// fully in.
TEST(PlatformLayout, TheAfterGameBannerFitsInEveryLanguageAtBothSizes) {
    engine::SdlSystem sdl({.video = true, .audio = false, .useOffscreen = true});
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    engine::FontLibrary fonts(engine::FontSettings::FromEnvironment());
    ScreensRig rig;
    rig.ui.SetTextMeasurer(&fonts);
    // Closes the panels and pop-ups, leaving the banner as the thing under test.
    PlatformUISamples::Clear(rig.parts);
    int checked = 0;
    for (Size size : kSizes) {
        rig.ui.SetScreenSize({float(size.w), float(size.h)});
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            rig.terms.SetLanguage(code);
            for (const char* form : {CrossPromoSamples::kMulti, CrossPromoSamples::kMultiExpanded,
                                     CrossPromoSamples::kSingle}) {
                ASSERT_TRUE(CrossPromoSamples::Show(*rig.promoUI, form)) << form;
                // Forty steps of 1/64 second, 0.625 seconds in all, let the banner finish sliding
                // in before it is measured.
                for (int i = 0; i < 40; ++i)
                    rig.engine.StepFrame(1.0 / 64.0);
                rig.ui.Layout();
                for (engine::Text* t :
                     rig.promoUI->gameObject().GetComponentsInChildren<engine::Text>()) {
                    // Labels in the icon face draw symbols and not translated words, so the
                    // language does not affect them.
                    if (t->DisplayedText().empty() || t->face() == engine::FontFace::Icons)
                        continue;
                    ++checked;
                    EXPECT_EQ(Fault(*t, fonts, std::string(code)), "")
                        << "term \"" << (t->term().empty() ? "(text)" : t->term())
                        << "\", language " << code << ", box " << t->gameObject().Path() << " in "
                        << form << " at " << size.w << "x" << size.h;
                }
                // The banner is closed and given the same time to slide out, and the assertion
                // confirms it. The next form then starts from a closed banner and not from the
                // remains of this one.
                rig.promoUI->Close();
                for (int i = 0; i < 40; ++i)
                    rig.engine.StepFrame(1.0 / 64.0);
                ASSERT_FALSE(rig.promoUI->IsOpen());
            }
        }
    }
    // Two sizes, twelve languages and three forms make 72 rounds, so this asks for just over two
    // labels in each.
    EXPECT_GT(checked, 150);
}

// The streak views and the claim window over the sample streaks.
TEST(PlatformLayout, TheStreakViewsFitInEveryLanguageAtBothSizes) {
    engine::SdlSystem sdl({.video = true, .audio = false, .useOffscreen = true});
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    engine::FontLibrary fonts(engine::FontSettings::FromEnvironment());
    ScreensRig rig;
    rig.ui.SetTextMeasurer(&fonts);
    PlatformUISamples::Clear(rig.parts);
    int checked = 0;
    for (Size size : kSizes) {
        rig.ui.SetScreenSize({float(size.w), float(size.h)});
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            rig.terms.SetLanguage(code);
            for (const char* view :
                 {StreaksSamples::kToday, StreaksSamples::kOverall, StreaksSamples::kClaim}) {
                // Each view is shown straight after the one before, with no closing step between
                // them, and a single frame is enough before the layout is measured.
                ASSERT_TRUE(StreaksSamples::Show(*rig.streaks, view)) << view;
                rig.engine.StepFrame(1.0 / 64.0);
                rig.ui.Layout();
                for (engine::Text* t :
                     rig.streaks->gameObject().GetComponentsInChildren<engine::Text>()) {
                    if (t->DisplayedText().empty() || t->face() == engine::FontFace::Icons)
                        continue;
                    ++checked;
                    EXPECT_EQ(Fault(*t, fonts, std::string(code)), "")
                        << "term \"" << (t->term().empty() ? "(text)" : t->term())
                        << "\", language " << code << ", box " << t->gameObject().Path() << " in "
                        << view << " at " << size.w << "x" << size.h;
                }
            }
        }
    }
    // Over the same 72 rounds as for the banner, this comes to a little more than four labels a
    // round.
    EXPECT_GT(checked, 300);
}

TEST(PlatformLayout, EveryGalleryWidgetFitsInEveryLanguageAtBothSizes) {
    engine::SdlSystem sdl({.video = true, .audio = false, .useOffscreen = true});
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    engine::FontLibrary fonts(engine::FontSettings::FromEnvironment());
    ::gallery::GalleryTerms terms;
    // The gallery is put together by hand because it brings its own terms and needs none of the
    // platform's screens. The UI is declared after the fonts and terms it will point to, so it is
    // destroyed before them.
    engine::UIRoot ui;
    engine::FakeClock clock;
    engine::Engine engine{clock};
    ::gallery::GalleryHandles handles;
    // Terms and measurer are both in place before the gallery is built, so its widgets start out
    // with translated and properly measured text.
    ui.SetTermSource(&terms);
    ui.SetTextMeasurer(&fonts);
    ::gallery::BuildGallery(engine.GetScene(), ui, terms, handles);
    int checked = 0;
    for (Size size : kSizes) {
        ui.SetScreenSize({float(size.w), float(size.h)});
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            terms.SetLanguage(std::string(code));
            // The gallery is built once and stays up through all 24 rounds. Only the size and the
            // language change, and this frame passes them on to the widgets before the layout
            // runs.
            engine.StepFrame(1.0 / 64.0);
            ui.Layout();
            for (engine::Text* t :
                 handles.canvas->gameObject().GetComponentsInChildren<engine::Text>()) {
                // The widgets, not the gallery's own page heading (which is chrome, not a
                // widget a screen uses).
                if (t->DisplayedText().empty() || t->face() == engine::FontFace::Icons ||
                    t->gameObject().Path() == "Gallery/Page/Title")
                    continue;
                ++checked;
                const std::string fault = Fault(*t, fonts, std::string(code));
                EXPECT_EQ(fault, "") << "term \"" << (t->term().empty() ? "(text)" : t->term())
                                     << "\", language " << code << ", box "
                                     << t->gameObject().Path() << " at " << size.w << "x" << size.h;
            }
        }
    }
    EXPECT_GT(checked, 100);
    ui.SetTermSource(nullptr);
    ui.SetTextMeasurer(nullptr);
}

}  // namespace
}  // namespace kavo::testing
