/*
 * Connects the console to a running app. The theme loads before the settings, whose colours may
 * name its roles; the settings then shape the console, and the toggle key and touch count are tied
 * to the built objects. Term tables are lent to the UI only when it has none, and the destructor
 * takes back just that loan.
 */
#include "tools/console/DeveloperConsole.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "engine/sdl/SdlInput.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIRoot.h"
#include "platform/core/PlatformDebugConsole.h"
#include "tools/console/Console.h"

namespace devtools {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "de_DE.UTF-8" and "de-DE" both read as "de-de"; "zh-Hant-TW" as "zh-hant-tw".
std::string NormalisedTag(std::string_view tag) {
    std::string t = Lower(tag.substr(0, tag.find_first_of(".@")));
    std::replace(t.begin(), t.end(), '_', '-');
    return t;
}

}  // namespace

// Each locale gets an exact match and then a language match before the next is looked at, so an
// earlier locale's near match beats a later one's exact match. An empty list falls through to
// English.
std::string DeveloperConsole::LanguageFor(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        const std::string tag = NormalisedTag(locale);
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            if (tag == Lower(code))
                return std::string(code);
        }
        const std::string language = tag.substr(0, tag.find('-'));
        // Script or region picks the Chinese table, which the bare language cannot do: after no
        // exact match, "zh_Hant_HK" gives "zh-TW" and "zh-SG" gives "zh-CN".
        if (language == "zh") {
            const bool traditional = tag.find("hant") != std::string::npos ||
                                     tag.find("-tw") != std::string::npos ||
                                     tag.find("-hk") != std::string::npos;
            return traditional ? "zh-TW" : "zh-CN";
        }
        // The region is dropped on both sides, so the first table of that language wins.
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            const std::string c = Lower(code);
            if (c.substr(0, c.find('-')) == language)
                return std::string(code);
        }
    }
    return std::string(engine::Localisation::kEnglish);
}

bool DeveloperConsole::EnabledInSettings(const std::string& assetFolder) {
    const engine::Theme theme =
        engine::Theme::LoadFile(assetFolder + "/" + std::string(engine::Theme::kFileName));
    return ConsoleSettings::LoadFile(assetFolder + "/" + std::string(ConsoleSettings::kFileName),
                                     theme)
        .enabled;
}

DeveloperConsole::DeveloperConsole(engine::Scene& scene, engine::UIRoot& ui,
                                   engine::SdlInput& input, const std::string& assetFolder,
                                   const std::vector<std::string>& locales)
    : _ui(ui) {
    const engine::Theme theme =
        engine::Theme::LoadFile(assetFolder + "/" + std::string(engine::Theme::kFileName));
    const ConsoleSettings settings = ConsoleSettings::LoadFile(
        assetFolder + "/" + std::string(ConsoleSettings::kFileName), theme);
    // A build with the console wants the platform's diagnostic lines in it.
    kavo::PlatformDebugConsole::_showDebug = true;
    _view = BuildConsole(scene, ui, theme, settings);
    Console* console = _view.console;
    // A refused key name becomes an exception, so a mistyped toggleKey stops construction instead
    // of leaving a console without its key.
    if (!input.AddHotKey(console->KeyCodeToggle(), [console] { console->ToggleWindow(); }))
        throw std::runtime_error("console settings: toggleKey \"" + console->KeyCodeToggle() +
                                 "\" is not a key SDL knows");
    _view.tools->SetTouchCount([&input] { return input.TouchCount(); });
    // Last, so that nothing can fail once the UI points at the tables.
    if (ui.TermSource() == nullptr) {
        _terms = std::make_unique<engine::Localisation>(
            engine::Localisation::LoadFolder(std::filesystem::path(assetFolder) / "i18n"));
        _terms->SetLanguage(LanguageFor(locales));
        // The destructor does not run when a constructor throws, so after a later failure the UI
        // would keep a pointer to freed tables.
        ui.SetTermSource(_terms.get());
    }
}

DeveloperConsole::~DeveloperConsole() {
    // A source that someone else has set since then is left in place. This runs before _terms is
    // destroyed, so the UI drops the pointer first.
    if (_terms != nullptr && _ui.TermSource() == _terms.get())
        _ui.SetTermSource(nullptr);
}

}  // namespace devtools
