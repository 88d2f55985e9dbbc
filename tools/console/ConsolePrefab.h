#pragma once

#include <array>

#include "tools/console/ConsoleSettings.h"
#include "tools/console/DevelopmentTools.h"
#include "tools/console/LogType.h"

namespace engine {
class Button;
class Canvas;
class InputField;
class RectTransform;
class Scene;
class ScrollList;
class Text;
class Toggle;
class UIRoot;
struct Theme;
}  // namespace engine

namespace devtools {

class Console;
class ConsoleCommands;
class FpsDisplay;
class Log;
class LogTypeToggle;

// What the console's handlers, the app and the tests share. Every object belongs to the scene.
struct ConsoleView {
    engine::Canvas* canvas = nullptr;
    Console* console = nullptr;
    Log* log = nullptr;
    DevelopmentTools* tools = nullptr;
    ConsoleCommands* commands = nullptr;
    FpsDisplay* fps = nullptr;
    engine::RectTransform* window = nullptr;
    engine::Text* title = nullptr;
    engine::Button* close = nullptr;
    std::array<LogTypeToggle*, kLogTypeCount> typeToggles{};
    std::array<engine::Toggle*, kLogTypeCount> typeSwitches{};
    std::array<engine::Button*, kLogTypeCount> samples{};  // null for Assert, which has none
    engine::Toggle* collapse = nullptr;
    engine::Toggle* listen = nullptr;
    engine::Toggle* fpsSwitch = nullptr;
    engine::Button* clear = nullptr;
    engine::ScrollList* list = nullptr;
    engine::InputField* input = nullptr;
    engine::Button* send = nullptr;
    std::array<engine::Button*, 3> spare{};
};

// The console's layer over everything else: the window (hidden until opened) with the frame
// rate, the type filters, collapse, listen and clear, the list of lines, the input line and
// three spare buttons. The log component keeps its own copy of the settings; the theme is
// only read while building. The UI root must outlive the scene.
ConsoleView BuildConsole(engine::Scene& scene, engine::UIRoot& ui, const engine::Theme& theme,
                         const ConsoleSettings& settings);

// The sorting order of the console's canvas: over the game and the platform.
inline constexpr int kConsoleSortingOrder = 30000;

}  // namespace devtools
