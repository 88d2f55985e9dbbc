// The console's parts on their own: settings, colours, lines, samples, the frame rate and the
// choice of term table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SettingsReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "tools/console/ConsoleSettings.h"
#include "tools/console/DeveloperConsole.h"
#include "tools/console/FpsDisplay.h"
#include "tools/console/LogMessage.h"
#include "tools/console/LogTypeToggle.h"

namespace {

using namespace devtools;
using engine::Color;

// Expected colours are taken from this same object, so the tests do not depend on the theme's
// actual values.
const engine::Theme kTheme{};

// Reads the real settings file from the asset folder, so the tests that use it also check what
// ships.
std::string ShippedSettings() {
    return engine::SettingsReader::ReadFile(
        std::string(NUMBRAWL_ASSET_DIR) + "/" + std::string(ConsoleSettings::kFileName), "test");
}

TEST(ConsoleSettingsTest, TheShippedFileReadsAndIsOffInANormalRun) {
    const ConsoleSettings s = ConsoleSettings::FromJson(ShippedSettings(), "console.json", kTheme);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.toggleKey, "`");
    EXPECT_EQ(s._colorLogTypeWarning, kTheme.colors.accent);  // a theme role by its name
    // This takes the asset folder instead of parsed settings, and has to agree with the enabled
    // flag checked above.
    EXPECT_FALSE(DeveloperConsole::EnabledInSettings(NUMBRAWL_ASSET_DIR));
}

// Each case changes one spot in the otherwise valid shipped file, so the error can only come from
// that spot. The message has to name both the setting and the file.
TEST(ConsoleSettingsTest, AFaultyValueIsNamed) {
    struct Case {
        std::string from, to, named;
    };
    // In turn: a negative duration, a colour role the theme lacks, an empty key, an unknown member
    // and a gradient position of 2. A nested setting is named by its path, as in colors.warning.
    const Case cases[] = {
        {"\"slideDuration\": 0.3", "\"slideDuration\": -1", "slideDuration"},
        {"\"warning\": \"accent\"", "\"warning\": \"gold-ish\"", "colors.warning"},
        {"\"toggleKey\": \"`\"", "\"toggleKey\": \"\"", "toggleKey"},
        {"\"enabled\": false", "\"enabled\": false, \"extra\": 1", "extra"},
        {"\"0.75\": \"accent\"", "\"2\": \"accent\"", "fpsGradient"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = ShippedSettings();
        const size_t at = text.find(c.from);
        // If the shipped file is reworded, the snippet is no longer found and nothing would be
        // replaced. The test then stops here instead of parsing an unchanged file. The snippets
        // above must match the file to the character, spaces included.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        try {
            ConsoleSettings::FromJson(text, "console.json", kTheme);
            // Reached only when the parser did not throw. It records a failure and the loop goes
            // on with the next case.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("console.json"), std::string::npos) << e.what();
        }
    }
}

TEST(ConsoleSettingsTest, EachTypeHasItsColourAndAnythingElseIsWhite) {
    // The five colours all differ, so a mix-up between two types shows.
    ConsoleSettings s;
    s._colorLogTypeError = Color(1, 0, 0);
    s._colorLogTypeAssert = Color(0, 1, 0);
    s._colorLogTypeWarning = Color(0, 0, 1);
    s._colorLogTypeLog = Color(0.5f, 0.5f, 0.5f);
    s._colorLogTypeException = Color(1, 0, 1);
    // The numbers are the log types as integers: 0 error, 1 assert, 2 warning, 3 log, 4 exception.
    // 5 and -1 lie just outside that range on either side.
    const std::pair<int, Color> cases[] = {
        {0, Color(1, 0, 0)}, {1, Color(0, 1, 0)}, {2, Color(0, 0, 1)}, {3, Color(0.5f, 0.5f, 0.5f)},
        {4, Color(1, 0, 1)}, {5, Color::White()}, {-1, Color::White()}};
    for (auto [type, color] : cases)
        EXPECT_EQ(s.ConvertLogTypeToColor(type), color) << type;
    // The three colour channels are halved, while the alpha goes from 0.5 to 0.75, halfway to
    // opaque.
    EXPECT_EQ(ConsoleSettings::Darkened(Color(1, 0.5f, 0.2f, 0.5f)),
              Color(0.5f, 0.25f, 0.1f, 0.75f));
}

TEST(LogMessageTest, ARepeatCollapsesOnlyWhenTypeTextAndContextAllMatch) {
    engine::LogContext inUpdate{"Update", 0, "Clock", "Game/Clock"};
    // One record goes through all the cases in order, so its state carries over from each to the
    // next.
    LogMessage m("tick", inUpdate, LogType::Warning);
    EXPECT_FALSE(m.CountVisible());
    struct Case {
        const char* name;
        std::string text;
        engine::LogContext context;
        LogType type;
        bool absorbed;
    };
    // The lines that must be refused come first. That the same line is still absorbed after them
    // shows that a refusal leaves the record's text, type and context as they were.
    const Case cases[] = {
        {"other text", "tock", inUpdate, LogType::Warning, false},
        {"other type", "tick", inUpdate, LogType::Error, false},
        {"other context", "tick", {"Start", 0, "Clock", "Game/Clock"}, LogType::Warning, false},
        {"the same", "tick", inUpdate, LogType::Warning, true},
        {"the same again", "tick", inUpdate, LogType::Warning, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.TryCollapse(c.text, c.context, c.type), c.absorbed) << c.name;
    // Only the two absorbed repeats count, not the first line, so the count is 2 after three equal
    // lines.
    EXPECT_EQ(m.Count(), 2);
    EXPECT_TRUE(m.CountVisible());

    // The filter has one flag per log type, indexed by the type's value. With no flag set the
    // warning is hidden, and setting its own flag shows it.
    LogMessage::Filter filter{};
    EXPECT_FALSE(m.UpdateIsOn(filter));
    filter[static_cast<size_t>(LogType::Warning)] = true;
    EXPECT_TRUE(m.UpdateIsOn(filter));
    // Opens the stack trace, so that the reset by Set below has something to undo.
    m.ButtonPressed();
    EXPECT_TRUE(m.ShowStackTrace());
    m.Set("new", {}, LogType::Log);  // a reused record starts over
    EXPECT_FALSE(m.ShowStackTrace());
    EXPECT_EQ(m.Count(), 0);
}

// Gives each test an engine of its own on a fake clock, so that time passes only by stepped
// frames. The console echo belongs to the log as a whole and not to this object, so the destructor
// turns it back on for later tests.
class ConsoleComponentsTest : public ::testing::Test {
  protected:
    ConsoleComponentsTest() { engine::Log::SetConsoleEcho(false); }
    ~ConsoleComponentsTest() override { engine::Log::SetConsoleEcho(true); }
    engine::RectTransform& Node(const char* name) {
        return engine::RectTransform::Create(engine_.GetScene(), name);
    }

    // The order of these members matters: the engine takes the clock and the runner takes both, so
    // each is built after what it uses and destroyed before it.
    engine::FakeClock clock_;
    engine::Engine engine_{clock_};
    // A step of 1/64 second is exact in binary, so adding up frame times brings in no rounding
    // error.
    engine::HeadlessRunner runner_{engine_, 1.0 / 64.0, &clock_};
    ConsoleSettings settings_;
};

TEST_F(ConsoleComponentsTest, TheSampleButtonWritesALineOfItsOwnType) {
    std::vector<std::pair<engine::LogLevel, std::string>> written;
    // The listener collects lines as long as it is in scope. The text is copied because a
    // string_view does not own its characters.
    engine::ScopedLogListener listener(
        [&](engine::LogLevel l, std::string_view m) { written.emplace_back(l, std::string(m)); });
    struct Case {
        LogType type;
        std::vector<std::pair<engine::LogLevel, std::string>> lines;
    };
    // The exception sample logs the text of a plain std::exception instead of a line naming the
    // button, and the assert sample writes nothing.
    const Case cases[] = {
        {LogType::Error,
         {{engine::LogLevel::Error, "Console.LogTypeToggle::ButtonPressed::Error"}}},
        {LogType::Warning,
         {{engine::LogLevel::Warning, "Console.LogTypeToggle::ButtonPressed::Warning"}}},
        {LogType::Log, {{engine::LogLevel::Log, "Console.LogTypeToggle::ButtonPressed::Log"}}},
        {LogType::Exception, {{engine::LogLevel::Exception, "std::exception"}}},
        {LogType::Assert, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LogTypeName(c.type)));
        // Chips of earlier cases stay in the scene, but each case presses only its own toggle and
        // button.
        engine::RectTransform& rt = Node("Chip");
        auto& text = rt.gameObject().AddComponent<engine::Text>();
        auto& toggle = rt.gameObject().AddComponent<engine::Toggle>();
        auto& sample = rt.gameObject().AddComponent<engine::Button>();
        auto& chip =
            rt.gameObject().AddComponent<LogTypeToggle>(c.type, settings_, text, toggle, &sample);
        // The label's term and colour are checked after one frame has run. OnToggle is set later
        // still, so the list of raised events holds just the change made by SetIsOn.
        runner_.Step(1);
        EXPECT_EQ(text.term(), LogTypeTerm(c.type));
        EXPECT_EQ(text.color(), settings_.ConvertLogTypeToColor(c.type));
        std::vector<std::pair<LogType, bool>> raised;
        chip.OnToggle = [&](LogType t, bool on) { raised.emplace_back(t, on); };
        toggle.SetIsOn(true);
        EXPECT_EQ(raised, (std::vector<std::pair<LogType, bool>>{{c.type, true}}));
        // Drops whatever was logged during setup, so that only the lines of the click are
        // compared.
        written.clear();
        sample.onClick().Invoke();
        EXPECT_EQ(written, c.lines);
    }
}

TEST_F(ConsoleComponentsTest, TheFrameRateIsTheMeanOfTheLastFrames) {
    // Four samples at 64 frames a second span 1/16 second, well within the update interval of 1/4
    // second, which is 16 frames. By the time the display updates, the samples are all recent.
    settings_.fpsSampleCount = 4;
    settings_.fpsUpdateInterval = 0.25f;
    settings_.targetFrameRate = 64;
    engine::RectTransform& rt = Node("Fps");
    auto& current = engine::RectTransform::Create(engine_.GetScene(), "Current", &rt)
                        .gameObject()
                        .AddComponent<engine::Text>();
    auto& target = engine::RectTransform::Create(engine_.GetScene(), "Target", &rt)
                       .gameObject()
                       .AddComponent<engine::Text>();
    auto& fps = rt.gameObject().AddComponent<FpsDisplay>(current, target, settings_);
    runner_.Step(1);
    // The target is there after a single frame, while the measured rate is checked only after more
    // have run.
    EXPECT_EQ(target.text(), "64");
    EXPECT_EQ(target.color(), settings_.fpsGradient.Evaluate(1));
    // 40 frames are 0.625 seconds, enough for two update intervals.
    runner_.Step(40);
    EXPECT_EQ(fps.Current(), 64);
    EXPECT_EQ(current.text(), "64");
    EXPECT_EQ(current.color(), settings_.fpsGradient.Evaluate(1));
    // Half the target rate, once the old samples are gone and the display updated.
    engine::HeadlessRunner slow(engine_, 1.0 / 32.0, &clock_);
    // The second runner drives the same engine and clock, so the display keeps its old samples at
    // first. Four slow frames push them out, and 20 frames of 1/32 second are again 0.625 seconds,
    // so the display has updated since.
    slow.Step(20);
    EXPECT_EQ(fps.Current(), 32);
    // The gradient is read at the measured rate over the target: 32 / 64 = 0.5.
    EXPECT_EQ(current.color(), settings_.fpsGradient.Evaluate(0.5f));
}

TEST(DeveloperConsoleTest, TheSystemLanguageChoosesATermTable) {
    // Covers both separators, an encoding suffix, a region without a table of its own (de-AT gets
    // de-DE) and Chinese chosen by script or region. An unknown first locale is passed over for
    // the next one, and an empty list or the C locale ends at English.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"de_DE.UTF-8"}, "de-DE"},
        {{"de-AT"}, "de-DE"},
        {{"th"}, "th"},
        {{"ja_JP"}, "ja"},
        {{"zh-Hant-TW"}, "zh-TW"},
        {{"zh_CN"}, "zh-CN"},
        {{"pt-BR"}, "pt"},
        {{"xx", "ru-RU"}, "ru"},
        {{}, "en"},
        {{"C"}, "en"},
    };
    // The failure message checks for an empty list because front() on an empty vector is
    // undefined.
    for (const auto& [locales, code] : cases)
        EXPECT_EQ(DeveloperConsole::LanguageFor(locales), code)
            << (locales.empty() ? "" : locales.front());
}

}  // namespace
