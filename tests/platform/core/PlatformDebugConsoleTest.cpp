// The platform's logging entry point: what its three switches let through, and how.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/core/PlatformDebugConsole.h"

namespace {

using kavo::PlatformDebugConsole;

// The defaulted comparison lets EXPECT_EQ compare whole vectors, so level, text, number and order
// of lines are checked at once.
struct Written {
    engine::LogLevel level;
    std::string line;
    bool operator==(const Written&) const = default;
};

class PlatformDebugConsoleTest : public ::testing::Test {
  protected:
    PlatformDebugConsoleTest() { engine::Log::SetConsoleEcho(false); }
    // The switches and the prefix are static, so they are reset here to keep one test's settings
    // from reaching the next.
    ~PlatformDebugConsoleTest() override {
        PlatformDebugConsole::_showDebug = false;
        PlatformDebugConsole::_showOnlyTestLogs = false;
        PlatformDebugConsole::_preTag.clear();
        engine::Log::SetConsoleEcho(true);
    }
    std::vector<Written> written_;
    // Declared after written_, so it is gone before the vector it fills. The line arrives as a
    // view and is copied to outlast the call.
    engine::ScopedLogListener listener_{[this](engine::LogLevel level, std::string_view line) {
        written_.push_back({level, std::string(line)});
    }};
};

TEST_F(PlatformDebugConsoleTest, TheSwitchesDecideWhatIsWritten) {
    struct Case {
        const char* name;
        bool showDebug, onlyTest;
        std::string preTag;
        std::vector<std::string> expected;  // of Print("plain"), PrintError("test", true)
    };
    // _showDebug rules over the others: with it off, even a test line is dropped.
    // _showOnlyTestLogs then holds back "plain", which is printed without the test flag. The
    // prefix is joined without a space, giving "[kavo]plain".
    const Case cases[] = {
        {"off writes nothing", false, false, "", {}},
        {"off writes nothing, even test lines", false, true, "[k] ", {}},
        {"on writes both", true, false, "", {"plain", "test"}},
        {"only test lines", true, true, "", {"test"}},
        {"the prefix comes right before the message",
         true,
         false,
         "[kavo]",
         {"[kavo]plain", "[kavo]test"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformDebugConsole::_showDebug = c.showDebug;
        PlatformDebugConsole::_showOnlyTestLogs = c.onlyTest;
        PlatformDebugConsole::_preTag = c.preTag;
        // One listener serves all rows, so lines from the previous row have to go first.
        written_.clear();
        PlatformDebugConsole::Print("plain");
        PlatformDebugConsole::PrintError("test", true);
        std::vector<Written> expected;
        for (const std::string& line : c.expected)
            expected.push_back({engine::LogLevel::Log, line});  // errors too: information level
        EXPECT_EQ(written_, expected);
    }
}

}  // namespace
