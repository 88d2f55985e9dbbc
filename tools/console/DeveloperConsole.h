#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/console/ConsolePrefab.h"

namespace engine {
class Localisation;
class Scene;
class SdlInput;
class UIRoot;
}  // namespace engine

namespace devtools {

// The developer console as the desktop app runs it: reads the theme and the console's
// settings from the assets, builds the console over the scene, opens and closes it on the
// toggle key and a three-finger touch, and sends the platform's diagnostic lines to the log.
// When the UI has no term source yet it gives it the term tables in the system's language,
// and takes them back when it goes. The scene, the UI root and the input must outlive it.
class DeveloperConsole {
  public:
    // Throws std::runtime_error naming the settings file at fault.
    DeveloperConsole(engine::Scene& scene, engine::UIRoot& ui, engine::SdlInput& input,
                     const std::string& assetFolder, const std::vector<std::string>& locales);
    ~DeveloperConsole();
    DeveloperConsole(const DeveloperConsole&) = delete;
    DeveloperConsole& operator=(const DeveloperConsole&) = delete;

    // Whether the console's settings file turns the console on in a normal run.
    static bool EnabledInSettings(const std::string& assetFolder);
    // The term table of the first of `locales` (BCP 47 tags or POSIX names) that the game
    // ships, matched by language and region, then by language alone; "en" without one.
    static std::string LanguageFor(const std::vector<std::string>& locales);

    const ConsoleView& View() const { return _view; }

  private:
    engine::UIRoot& _ui;
    std::unique_ptr<engine::Localisation> _terms;
    ConsoleView _view;
};

}  // namespace devtools
