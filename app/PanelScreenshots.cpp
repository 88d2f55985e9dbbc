/*
 * Draws the platform's panels, pop-ups, streak views and after-game banner with sample data in a
 * hidden window and saves them as PNG files. A rig owns one window size with all the screens built
 * on it once; each shot clears the last sample, shows the next, steps frames until it has settled
 * and saves the picture. The entry point either takes one shot in one language, or walks two
 * sizes, the known languages and the sample names, then writes an HTML index over the results. The
 * term table belongs to the entry point and is shared with the rig, so switching its language
 * changes what the next shots read.
 */
#include "PanelScreenshots.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FontSettings.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "platform/crosspromo/CrossPromoInventory.h"
#include "platform/crosspromo/CrossPromoPrefab.h"
#include "platform/crosspromo/CrossPromoSamples.h"
#include "platform/crosspromo/CrossPromoUI.h"
#include "platform/streaks/Streaks.h"
#include "platform/streaks/StreaksInventory.h"
#include "platform/streaks/StreaksSamples.h"
#include "platform/streaks/StreaksSettings.h"
#include "platform/ui/PlatformUIController.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PlatformUISamples.h"
#include "platform/ui/widgets/UISettings.h"

namespace {

constexpr std::string_view kAppVersion = NUMBRAWL_APP_VERSION;

// One window size with the platform's screens built on it.
class ShotRig {
  public:
    // Builds everything a shot may need up front and leaves it in place for the rig's life. The
    // caller's fonts and terms are used by reference and must outlive the rig.
    ShotRig(const std::string& assets, int width, int height, engine::FontLibrary& fonts,
            engine::Localisation& terms)
        : theme_(engine::Theme::LoadFile(assets + "/" + std::string(engine::Theme::kFileName))),
          settings_(kavo::UISettings::LoadFile(
              assets + "/" + std::string(kavo::UISettings::kFileName), theme_)),
          streaksSettings_(kavo::StreaksSettings::LoadFile(
              assets + "/" + std::string(kavo::StreaksSettings::kFileName), theme_)) {
        engine::SdlWindow::Options w;
        w.width = width;
        w.height = height;
        w.hidden = true;
        w.software = true;
        // The shots step frames in long runs at a fixed time step, so there is no reason to wait
        // for a display between them.
        w.vsync = false;
        window_ = std::make_unique<engine::SdlWindow>(w);
        // A failed window ends the construction here, with promo_, streaks_ and frontend_ still
        // null. Callers must therefore check Ok() before they call Shoot().
        if (!window_->Ok())
            return;
        // The term source goes in before any screen is built, so the first texts already come from
        // the caller's table.
        ui_.SetTermSource(&terms);
        kavo::PlatformUIContext c;
        c.ui = &ui_;
        c.theme = &theme_;
        c.settings = &settings_;
        c.assetFolder = assets;
        c.appVersion = std::string(kAppVersion);
        // The sample streaks, ready before the screens are built, so that the streaks panel
        // shows its views (not the card that says they are coming).
        engine::UIBuilder art(engine_.GetScene(), theme_, assets);
        auto& samples =
            engine_.GetScene().CreateObject("Samples").AddComponent<engine::Component>();
        streaksInventory_.Initialize(samples);
        kavo::StreaksSamples::Fill(streaksInventory_,
                                   [&art](const std::string& file) { return art.Art(file); });
        c.streaks = &streaksInventory_;
        c.streaksSettings = &streaksSettings_;
        c.claimStreak = [] {};
        parts_ = kavo::BuildPlatformUI(engine_.GetScene(), nullptr, c);
        // The after-game banner over sample apps with icons of our own art.
        promoInventory_.Initialize(*parts_.controller);
        kavo::CrossPromoSamples::Fill(promoInventory_,
                                      [&art](const std::string& file) { return art.Art(file); });
        kavo::CrossPromoContext promo;
        promo.ui = &ui_;
        promo.theme = &theme_;
        // This points into settings_, as the other context pointers lead to members of the rig;
        // those members have to outlive the scene's objects, which the destructor sees to.
        promo.slideCurve = &settings_.CurveEaseOut;
        promo.assetFolder = assets;
        promo.inventory = &promoInventory_;
        promo_ = &kavo::BuildCrossPromo(engine_.GetScene(), nullptr, promo);
        // The streak views on the panels' ground, as the streaks panel's body holds them.
        auto& streaksRt = engine::RectTransform::Create(engine_.GetScene(), "StreaksCanvas");
        // Over the front overlay, as the streaks panel that holds them is.
        streaksRt.gameObject().AddComponent<engine::Canvas>(ui_).SetSortingOrder(101);
        art.PictureOn(art.Fill("Ground", streaksRt), nullptr, theme_.colors.groundBottom);
        auto& body = art.Fill("Body", streaksRt, 48, 48, 48, 160);
        streaks_ = &kavo::Streaks::Build(art, body, streaksInventory_, streaksSettings_, assets,
                                         kavo::StreaksSamples::kProduct, [] {});
        // The canvas sorts at 101 and its ground fills it, so it stays inactive until Shoot()
        // wants a streak view; otherwise it would cover the other pictures.
        streaksRt.gameObject().SetActive(false);
        frontend_ = std::make_unique<engine::SdlFrontend>(engine_, ui_, *window_, fonts);
        // Pop-ups show over the game; the game's ground stands in for it.
        frontend_->SetClearColor(theme_.colors.groundBottom);
        ui_.SetScreenSize(window_->PixelSize());
    }
    // Takes things down in an order that the member order alone would not give: the inventories
    // are declared after the engine and would go before it, while scene objects built on them
    // still stood. So the frontend goes first, then the scene's objects, and only then the
    // members. It also runs after a failed window, when there is no frontend to reset.
    ~ShotRig() {
        frontend_.reset();
        engine::Scene& scene = engine_.GetScene();
        // The loop walks a copy of the root list, because destroying roots may change the scene's
        // own list during the walk.
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        // Frees the destroyed objects now, while the theme, settings and inventories they were
        // built with are still alive.
        scene.FreeDestroyed();
        ui_.SetTermSource(nullptr);
    }
    bool Ok() const { return window_ && window_->Ok(); }
    const std::string& Error() const { return window_->Error(); }
    kavo::PlatformUIParts& Parts() { return parts_; }
    // The pictures beside the panels and pop-ups: the two forms of the after-game banner.
    static std::vector<std::string> OverlayNames() {
        return {kavo::CrossPromoSamples::kMulti,  kavo::CrossPromoSamples::kMultiExpanded,
                kavo::CrossPromoSamples::kSingle, kavo::StreaksSamples::kToday,
                kavo::StreaksSamples::kOverall,   kavo::StreaksSamples::kClaim};
    }

    // Shows a sample and saves it; false with a message on stderr.
    bool Shoot(const std::string& panel, const std::string& popup, const std::string& file) {
        // The rig is reused for many shots, so the previous sample goes first. The name is then
        // offered to the streak views, next to the banner and last to the platform's panels. A
        // pop-up shot passes an empty panel name, which the first two must turn down for it to
        // reach ShowPopUp.
        kavo::PlatformUISamples::Clear(parts_);
        // The banner slides: let one that is up slide away, and a new one slide all the way in.
        promo_->Close();
        // Forty frames of a sixtieth make two thirds of a second of scene time, however long the
        // drawing takes.
        for (int i = 0; i < 40; ++i)
            engine_.StepFrame(1.0 / 60.0);
        // The constructor nests the streaks in Body and Body in StreaksCanvas, so the canvas is
        // two parents up. Another layer between them would make this switch the wrong object.
        engine::GameObject& streaksCanvas = *streaks_->gameObject().Parent()->Parent();
        streaksCanvas.SetActive(true);
        if (!kavo::StreaksSamples::Show(*streaks_, panel)) {
            // Also hides the canvas that an earlier streak shot left active, since that path
            // returns without switching it off.
            streaksCanvas.SetActive(false);
        } else {
            // The overall view's columns grow, and the claim settles.
            for (int i = 0; i < 120; ++i)
                engine_.StepFrame(1.0 / 60.0);
            return frontend_->SaveScreenshot(file);
        }
        if (kavo::CrossPromoSamples::Show(*promo_, panel)) {
            for (int i = 0; i < 40; ++i)
                engine_.StepFrame(1.0 / 60.0);
            return frontend_->SaveScreenshot(file);
        }
        std::string error;
        // Exactly one of the two names is set by now, so an empty panel name means a pop-up. An
        // unknown name comes back as false with the reason in error.
        const bool shown = panel.empty() ? kavo::PlatformUISamples::ShowPopUp(parts_, popup, error)
                                         : kavo::PlatformUISamples::ShowPanel(parts_, panel, error);
        if (!shown) {
            std::fprintf(stderr, "numbrawl: %s\n", error.c_str());
            return false;
        }
        for (int i = 0; i < 3; ++i)
            engine_.StepFrame(1.0 / 60.0);
        return frontend_->SaveScreenshot(file);
    }

  private:
    // The declaration order matters: both settings are loaded with theme_, and engine_ is
    // constructed on clock_, so each must come after what it uses.
    engine::Theme theme_;
    kavo::UISettings settings_;
    kavo::StreaksSettings streaksSettings_;
    engine::UIRoot ui_;
    engine::SystemClock clock_;
    engine::Engine engine_{clock_};
    std::unique_ptr<engine::SdlWindow> window_;
    kavo::PlatformUIParts parts_;
    kavo::CrossPromoInventory promoInventory_{nullptr, nullptr};
    // Not owned: promo_ and streaks_ point at components that live in the engine's scene and are
    // gone once the destructor has emptied it.
    kavo::CrossPromoUI* promo_ = nullptr;
    kavo::StreaksInventory streaksInventory_{nullptr, nullptr};
    kavo::Streaks* streaks_ = nullptr;
    std::unique_ptr<engine::SdlFrontend> frontend_;
};

// Writes one table for each size, with a row for each picture name and a column for each language.
// The files are not looked up: the links rest on the caller having saved each picture under the
// same scheme.
bool WriteContactSheet(const std::filesystem::path& folder, const std::vector<std::string>& sizes,
                       const std::vector<std::string>& names) {
    std::ofstream out(folder / "index.html");
    out << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Numbrawl platform screens</title>\n"
           "<style>body{background:#140d33;color:#f7f4ff;font-family:sans-serif}"
           "img{width:180px;margin:2px;border:1px solid #8c7bff}"
           "td{vertical-align:top;font-size:12px}h2{margin-top:32px}</style>\n"
           "<h1>Numbrawl platform screens</h1>\n";
    for (const std::string& size : sizes) {
        out << "<h2>" << size << "</h2>\n<table>\n<tr><td></td>";
        for (std::string_view code : engine::Localisation::kLanguageCodes)
            out << "<td>" << code << "</td>";
        out << "</tr>\n";
        for (const std::string& name : names) {
            out << "<tr><td>" << name << "</td>";
            for (std::string_view code : engine::Localisation::kLanguageCodes) {
                // Relative to the index, so the folder can be moved as a whole. Size 540x960, code
                // en and name popup-x give 540x960/en/popup-x.png, which must match the path built
                // in RunPanelScreenshots.
                const std::string rel = size + "/" + std::string(code) + "/" + name + ".png";
                out << "<td><a href=\"" << rel << "\"><img loading=\"lazy\" src=\"" << rel
                    << "\"></a></td>";
            }
            out << "</tr>\n";
        }
        out << "</table>\n";
    }
    return static_cast<bool>(out);
}

}  // namespace

// Returns 0 when everything was saved, 2 for arguments it cannot use and 1 when the window, a shot
// or the output fails.
int RunPanelScreenshots(const PanelShotOptions& o) {
    if (!o.allFolder.empty() || !o.file.empty()) {
        // The two empty() results are equal when both names are given or neither is, and a single
        // picture needs exactly one. A folder run ignores both names.
        if (o.allFolder.empty() && o.panel.empty() == o.popup.empty()) {
            std::fprintf(stderr, "numbrawl: --screenshot with --panel NAME or --popup KIND\n");
            return 2;
        }
    }
    if (!engine::Localisation::IsKnownLanguage(o.language)) {
        std::fprintf(
            stderr,
            "numbrawl: --lang wants one of zh-CN zh-TW en fr de-DE it-IT ja ko pt ru es th\n");
        return 2;
    }
    // Declared before the fonts and the rigs, so SDL shuts down after the windows and fonts are
    // gone.
    engine::SdlSystem sdl({.video = true, .audio = false, .useOffscreen = true});
    if (!sdl.Ok()) {
        std::fprintf(stderr, "numbrawl: %s\n", sdl.Error().c_str());
        return 1;
    }
    engine::FontLibrary fonts(engine::FontSettings::FromEnvironment());
    engine::Localisation terms = engine::Localisation::LoadFolder(o.assets + "/i18n");

    if (o.allFolder.empty()) {
        // Set before the rig is built, so the screens start out in the wanted language.
        terms.SetLanguage(o.language);
        ShotRig rig(o.assets, o.width, o.height, fonts, terms);
        if (!rig.Ok()) {
            std::fprintf(stderr, "numbrawl: %s\n", rig.Error().c_str());
            return 1;
        }
        if (!rig.Shoot(o.panel, o.popup, o.file))
            return 1;
        std::printf("numbrawl: saved %s (%dx%d, %s)\n", o.file.c_str(), o.width, o.height,
                    o.language.c_str());
        return 0;
    }

    const std::filesystem::path folder(o.allFolder);
    std::vector<std::string> sizes;
    std::vector<std::string> names;
    int saved = 0;
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        sizes.push_back(size);
        // One rig serves all the languages of its size and is torn down at the end of the pass,
        // before the next size opens its window.
        ShotRig rig(o.assets, w, h, fonts, terms);
        if (!rig.Ok()) {
            std::fprintf(stderr, "numbrawl: %s\n", rig.Error().c_str());
            return 1;
        }
        auto panels = kavo::PlatformUISamples::PanelNames(rig.Parts());
        // Overlay names join the panel names because Shoot() takes both through its panel argument
        // and tells them apart itself.
        for (const std::string& overlay : ShotRig::OverlayNames())
            panels.push_back(overlay);
        const auto popups = kavo::PlatformUISamples::PopUpKinds(rig.Parts());
        // Without this the second size would add its names to the first's and the index would list
        // each row twice. The list of the last size is the one the index uses for both.
        names.clear();
        for (const auto& p : panels)
            names.push_back("panel-" + p);
        for (const auto& p : popups)
            names.push_back("popup-" + p);
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            // Switches the shared table under screens that are already built; the rig is not
            // rebuilt for a new language.
            terms.SetLanguage(code);
            const std::filesystem::path dir = folder / size / std::string(code);
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            if (ec) {
                std::fprintf(stderr, "numbrawl: cannot make %s: %s\n", dir.string().c_str(),
                             ec.message().c_str());
                return 1;
            }
            for (const auto& p : panels) {
                // The first failed shot ends the whole run: pictures saved so far stay on disk,
                // but no index is written.
                if (!rig.Shoot(p, "", (dir / ("panel-" + p + ".png")).string()))
                    return 1;
                ++saved;
            }
            for (const auto& p : popups) {
                if (!rig.Shoot("", p, (dir / ("popup-" + p + ".png")).string()))
                    return 1;
                ++saved;
            }
            std::printf("numbrawl: %s %s: %zu pictures\n", size.c_str(), std::string(code).c_str(),
                        panels.size() + popups.size());
            std::fflush(stdout);
        }
    }
    // Written last, when every picture it links to has been saved.
    if (!WriteContactSheet(folder, sizes, names)) {
        std::fprintf(stderr, "numbrawl: cannot write %s/index.html\n", folder.string().c_str());
        return 1;
    }
    std::printf("numbrawl: saved %d pictures and %s/index.html\n", saved, folder.string().c_str());
    return 0;
}
