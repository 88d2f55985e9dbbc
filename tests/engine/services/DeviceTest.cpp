/*
 * Tests device services and launch arguments against a fake platform that records what it is asked
 * to do. Each test builds a Device over a temporary data folder, and building a second one over
 * the same folder stands for the next run of the app. Checks look at both sides: what Device
 * returns, and what reached the platform, the log or the disk. Console echo of the log is switched
 * off around some refused inputs and must be switched on again afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "engine/services/FakeDevicePlatform.h"

namespace engine {
namespace {

class DeviceTest : public ::testing::Test {
  protected:
    // folder_ is opened on temp_, so temp_ has to stay declared before it: members are initialised
    // in declaration order.
    DeviceTest() : folder_(DataFolder::Open(temp_.Path()).Value()) {}
    Device MakeDevice(std::vector<std::string> args = {}) {
        return Device(platform_, folder_, "1.0.3", LaunchArguments(std::move(args)));
    }
    testing::TempFolder temp_;
    DataFolder folder_;
    FakeDevicePlatform platform_;
};

TEST_F(DeviceTest, UniqueIdentifierIsARandomUuidKeptInItsOwnFile) {
    std::string first = MakeDevice().UniqueIdentifier();
    EXPECT_TRUE(Device::IsUuid(first)) << first;
    // A UUID is written as groups of 8, 4, 4, 4 and 12 digits, so index 14, just after the second
    // hyphen, is the version digit.
    EXPECT_EQ(first[14], '4');  // version 4: random
    EXPECT_EQ(folder_.ReadFile("device_id").Value(), first + "\n");
    EXPECT_EQ(MakeDevice().UniqueIdentifier(), first);  // the next run reads it back

    ASSERT_TRUE(folder_.DeleteFile("device_id"));
    std::string second = MakeDevice().UniqueIdentifier();
    // With its file gone the old identifier cannot be recovered, so a new one is drawn.
    EXPECT_NE(second, first);
}

TEST_F(DeviceTest, DamagedIdentifierFileIsReplaced) {
    ASSERT_TRUE(folder_.WriteFileAtomic("device_id", "not-a-uuid"));
    Log::SetConsoleEcho(false);
    std::string id = MakeDevice().UniqueIdentifier();
    Log::SetConsoleEcho(true);
    EXPECT_TRUE(Device::IsUuid(id));
    EXPECT_EQ(folder_.ReadFile("device_id").Value(), id + "\n");
}

TEST_F(DeviceTest, LanguageVersionClipboardShareAndQuit) {
    platform_.locales = {"", "de-DE", "en"};
    Device device = MakeDevice();
    // The empty entry is skipped and the first real locale wins. The list is emptied after the
    // Device was built and the answer still changes, so the platform is asked on each call; with
    // no locale at all it is "en".
    EXPECT_EQ(device.SystemLanguage(), "de-DE");
    platform_.locales.clear();
    EXPECT_EQ(device.SystemLanguage(), "en");
    EXPECT_EQ(device.AppVersion(), "1.0.3");

    ASSERT_TRUE(device.SetClipboardText("ab12-cd34"));
    EXPECT_EQ(device.ClipboardText(), "ab12-cd34");

    std::string logged;
    {
        // The listener is active only inside these braces, so it collects just what Share logs. On
        // this platform sharing means copying the text to the clipboard and logging it.
        ScopedLogListener listener([&](LogLevel, std::string_view line) { logged += line; });
        device.Share("Join me with code ab12-cd34");
    }
    EXPECT_EQ(platform_.clipboard, "Join me with code ab12-cd34");
    EXPECT_NE(logged.find("Join me with code ab12-cd34"), std::string::npos);

    device.Quit();
    EXPECT_EQ(platform_.quitRequests, 1);
}

TEST_F(DeviceTest, OpensOnlyWebStoreAndMailUrls) {
    Device device = MakeDevice();
    EXPECT_TRUE(device.OpenUrl("https://example.com/terms"));
    EXPECT_TRUE(device.OpenUrl("market://details?id=com.example.game"));
    EXPECT_TRUE(device.OpenUrl("mailto:support@example.com"));
    Log::SetConsoleEcho(false);
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-x https://a",
                            "https://a b", "https://a\nb", ""}) {
        EXPECT_FALSE(device.OpenUrl(bad)) << bad;
    }
    Log::SetConsoleEcho(true);
    // Only the three accepted URLs got through; a refused one must not reach the platform at all.
    EXPECT_EQ(platform_.openedUrls.size(), 3u);
}

TEST(LaunchArguments, TestLoopScenarioFromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        int scenario;
    };
    // -1 means that no scenario was asked for, which keeps 0 usable as a scenario. The value must
    // be a number in full ("2x" is refused) and the option name must match exactly, so the longer
    // "--test-loop-scenarios" does not count.
    const Case cases[] = {
        {{}, -1},
        {{"--test-loop-scenario", "1"}, 1},
        {{"--windowed", "--test-loop-scenario=3"}, 3},
        {{"--test-loop-scenario", "0"}, 0},
        {{"--test-loop-scenario"}, -1},
        {{"--test-loop-scenario", "one"}, -1},
        {{"--test-loop-scenario", "2x"}, -1},
        {{"--test-loop-scenarios", "2"}, -1},
    };
    Log::SetConsoleEcho(false);
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchArguments(c.args).TestLoopScenario(), c.scenario)
            << ::testing::PrintToString(c.args);
    }
    Log::SetConsoleEcho(true);
    const char* argv[] = {"numbrawl", "--test-loop-scenario", "1"};
    LaunchArguments fromMain = LaunchArguments::FromMain(3, argv);
    // Three argv entries give two arguments, because the program name is dropped.
    EXPECT_EQ(fromMain.All().size(), 2u);
    EXPECT_EQ(fromMain.TestLoopScenario(), 1);
}

}  // namespace
}  // namespace engine
