/*
 * Writes analytics events to real files in a temporary data folder and parses them back as one
 * JSON value per line. The tests cover both clients on their own, the desktop setup that joins
 * them to the event catalogue, and a file that cannot be written. Each test gets a fresh folder,
 * removed again afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/DataFolder.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/analytics/JsonLinesGameAnalyticsClient.h"
#include "platform/analytics/JsonLinesGeneralAnalyticsClient.h"
#include "tests/platform/analytics/AnalyticsRig.h"

namespace kavo::testing {
namespace {

class JsonLinesClientsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name and process id keep tests running in parallel processes out of each
        // other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("analytics-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()));
        // Clears leftovers of an interrupted run that had the same process id; old lines would
        // upset the counts.
        std::filesystem::remove_all(root_);
        auto folder = engine::DataFolder::Open(root_);
        ASSERT_TRUE(folder.Ok()) << folder.Error();
        // The folder comes from a call that can fail, so the optional stays empty until it has
        // succeeded.
        folder_.emplace(std::move(folder).Value());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::vector<nlohmann::json> Lines(const std::string& file) {
        auto text = folder_->ReadFile(file);
        // Not fatal, because GoogleTest's fatal assertions need a function returning void. After a
        // failed read the text is taken as empty and the result has no lines.
        EXPECT_TRUE(text.Ok()) << text.Error();
        std::vector<nlohmann::json> lines;
        std::istringstream in(text.Ok() ? text.Value() : "");
        // A line that is not valid JSON makes parse throw, which fails the test.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path root_;
    std::optional<engine::DataFolder> folder_;
    engine::FakeClock clock_;
};

TEST_F(JsonLinesClientsTest, GeneralEventsAppendOneLineEachAcrossRestarts) {
    {
        // The inner block destroys this client before the next one opens the same file, as a
        // restart would.
        JsonLinesGeneralAnalyticsClient client(*folder_, clock_);
        client.LogEvent("platform_opened", {});
    }
    JsonLinesGeneralAnalyticsClient client(*folder_, clock_);
    client.LogEvent("ad_failed", {{"ad_placement", "gameover"}, {"ad_unit", "interstitial"}});
    // The line break must be escaped in the file; written raw it would split the event over two
    // lines and break the parsing.
    client.LogEvent("quote\"and\nbreak", {});
    auto lines = Lines(JsonLinesGeneralAnalyticsClient::kDefaultFile);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "platform_opened");
    // Empty parameters leave the key out altogether instead of writing an empty object.
    EXPECT_FALSE(lines[0].contains("params"));
    EXPECT_EQ(lines[1]["params"]["ad_unit"], "interstitial");
    EXPECT_EQ(lines[2]["event"], "quote\"and\nbreak");
    EXPECT_TRUE(lines[0]["utc"].is_string());
}

TEST_F(JsonLinesClientsTest, GameEventsKeepTheirKindAndFields) {
    JsonLinesGameAnalyticsClient client(*folder_, clock_);
    GameAnalyticsRecord progression;
    // Only the fields that matter for this kind are set; the rest keep their defaults.
    progression.kind = GameAnalyticsRecord::Kind::Progression;
    progression.name = "FT_Withdraw";
    progression.fields = {{"currency", "usd"}};
    client.Send(progression);
    GameAnalyticsRecord noAd;
    noAd.kind = GameAnalyticsRecord::Kind::AdWithReason;
    noAd.action = GAAdAction::Show;
    noAd.adType = GAAdType::Interstitial;
    noAd.sdkName = "IronSource";
    noAd.placement = "GameOver";
    noAd.reason = GAAdError::UnableToPrecache;
    client.Send(noAd);
    auto lines = Lines(JsonLinesGameAnalyticsClient::kDefaultFile);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "progression");
    // The status is written although the test sets none.
    EXPECT_EQ(lines[0]["status"], "complete");
    EXPECT_EQ(lines[0]["fields"]["currency"], "usd");
    EXPECT_EQ(lines[1]["noAdReason"], "unable_to_precache");
    EXPECT_EQ(lines[1]["adType"], "interstitial");
}

TEST_F(JsonLinesClientsTest, DesktopCatalogueWritesBothFilesOnlyWhileTheServiceIsReady) {
    engine::MemoryPrefs store;
    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    ProtectedPreferences prefs(store, keys);
    FakeServiceStatus status;
    // Not ready when the catalogue is built, so the first event tests dropping and the later ones
    // the change to ready.
    status.safe = false;
    DesktopAnalytics analytics(
        *folder_, clock_, prefs, [] { return false; }, &status);
    analytics.Events().RecordFirebasePlatformEvent("platform_opened");
    status.safe = true;
    analytics.Events().RecordFirebasePlatformEvent("platform_closed");
    analytics.Events().RecordFirstLaunch();
    auto general = Lines(JsonLinesGeneralAnalyticsClient::kDefaultFile);
    // The event sent too early is lost, not held back and written later.
    ASSERT_EQ(general.size(), 1u);
    EXPECT_EQ(general[0]["event"], "platform_closed");
    auto game = Lines(JsonLinesGameAnalyticsClient::kDefaultFile);
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(game[0]["name"], "SU_Launch");
}

TEST_F(JsonLinesClientsTest, AnUnwritableFileDropsTheLineWithoutStopping) {
    // A folder where the file should be: every append fails, and is reported once.
    ASSERT_TRUE(folder_->CreateFolder("analytics/general.jsonl").Ok());
    int warnings = 0;
    // Keeps the expected warning out of the test output; the echo is switched on again below.
    engine::Log::SetConsoleEcho(false);
    {
        // Counts warnings only, so messages of other levels do not matter.
        engine::ScopedLogListener listen([&](engine::LogLevel level, std::string_view) {
            warnings += level == engine::LogLevel::Warning;
        });
        JsonLinesGeneralAnalyticsClient client(*folder_, clock_);
        client.LogEvent("platform_opened", {});
        client.LogEvent("platform_closed", {});
    }
    engine::Log::SetConsoleEcho(true);
    // Two appends fail but one warning is logged: the client remembers that it has already
    // reported the problem.
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace kavo::testing
