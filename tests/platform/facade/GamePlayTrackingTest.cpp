/*
 * Covers two parts that share nothing but the key pair: the tracker that holds one game's ID, time
 * and score in memory, and the archive that counts maximum scores per level. The archive tests run
 * against an in-memory store behind ProtectedPreferences, so values pass through the cipher on the
 * way in and out. Some tests write through prefs, others put raw text in the store underneath it,
 * and the results are read back either from the archive or by decrypting the stored string.
 */
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/facade/GamePlayTracker.h"
#include "platform/facade/LevelGameCompletedData.h"
#include "platform/facade/MaxScoreArchive.h"

namespace kavo {
namespace {

// StoredPlainText decrypts with the same pair that prefs encrypts with; if the two differed, the
// stored text could not be read back.
const engine::StorageKeys kKeys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};

// --- Game play IDs ---

TEST(GamePlayID, TenThousandDrawsMatchTheFormatAndUseEveryCharacterAlike) {
    const std::regex format("^[a-z0-9]{8}(-[a-z0-9]{8}){3}$");
    constexpr int kDraws = 10'000;
    // Indexed by character code. 128 slots are enough because the format assertion ends the test
    // before any character outside a-z, 0-9 and the dash is counted.
    std::array<int, 128> seen{};
    std::set<std::string> ids;
    for (int i = 0; i < kDraws; ++i) {
        std::string id = GamePlayTracker::GenerateRandomGamePlayID();
        ASSERT_EQ(id.size(), 35u);
        ASSERT_TRUE(std::regex_match(id, format)) << id;
        ASSERT_EQ(id[8], '-');
        ASSERT_EQ(id[17], '-');
        ASSERT_EQ(id[26], '-');
        for (char c : id)
            ++seen[static_cast<unsigned char>(c)];
        ids.insert(std::move(id));
    }
    // A set drops duplicates, so its size equals the number of draws only if no ID came up twice.
    EXPECT_EQ(ids.size(), static_cast<size_t>(kDraws));
    // 320,000 characters: about 8,889 of each; a biased draw (such as byte % 36 over all 256
    // byte values) moves some characters by about 1,100.
    for (char c : GamePlayTracker::kIdCharacters) {
        // For a fair draw the standard deviation is about 93, so both bounds lie more than five
        // deviations from the mean. With byte % 36, four characters would come up about 10,000
        // times and break the upper bound.
        EXPECT_GT(seen[static_cast<unsigned char>(c)], 8'400) << c;
        EXPECT_LT(seen[static_cast<unsigned char>(c)], 9'400) << c;
    }
}

class GamePlayTrackerTest : public ::testing::Test {
  protected:
    GamePlayTracker tracker{kKeys};
};

TEST_F(GamePlayTrackerTest, NeedsANewIDWhileNullOrOnceTimeWasAdded) {
    EXPECT_FALSE(tracker.IsInitialized());
    EXPECT_TRUE(tracker.NeedNewGamePlayID());  // initialises; the ID is "null"
    EXPECT_TRUE(tracker.IsInitialized());
    EXPECT_EQ(tracker.GamePlayID(), "null");

    tracker.StartTrackingNewGame();
    std::string first = tracker.GamePlayID();
    EXPECT_NE(first, "null");
    EXPECT_FALSE(tracker.NeedNewGamePlayID());  // a game that never ran keeps its ID

    // Any time above zero marks the ID as used; a tenth of a second is enough.
    tracker.AddElaspsedGameTime(0.1f);
    EXPECT_TRUE(tracker.NeedNewGamePlayID());

    // Clearing the time is what makes the kept ID usable again, since the need for a new one
    // follows from the time played.
    tracker.Reset(false, false);  // time and score only
    EXPECT_EQ(tracker.GamePlayID(), first);
    EXPECT_FALSE(tracker.NeedNewGamePlayID());

    tracker.Reset(true, true);
    EXPECT_EQ(tracker.GamePlayID(), "null");
    EXPECT_TRUE(tracker.NeedNewGamePlayID());

    tracker.StartTrackingNewGame();
    EXPECT_NE(tracker.GamePlayID(), first);
}

TEST_F(GamePlayTrackerTest, InitializeRunsOnce) {
    tracker.Initialize();
    tracker.StartTrackingNewGame();
    std::string id = tracker.GamePlayID();
    tracker.AddElaspsedGameTime(3.0f);
    // A second call must leave a running game alone; if it started over, the ID would be "null"
    // again and the three seconds lost.
    tracker.Initialize();
    EXPECT_EQ(tracker.GamePlayID(), id);
    EXPECT_EQ(tracker.GamePlayTime(), 3);
}

TEST_F(GamePlayTrackerTest, TimeIsRoundedUpToWholeSeconds) {
    tracker.Initialize();
    EXPECT_EQ(tracker.GamePlayTime(), 0);
    tracker.AddElaspsedGameTime(0.1f);
    EXPECT_EQ(tracker.GamePlayTime(), 1);
    tracker.AddElaspsedGameTime(1.9f);
    EXPECT_EQ(tracker.GamePlayTime(), 2);
    // 1/64 is exact in binary, so 64 frames add one second with no rounding error. A small excess
    // would matter here, because anything above 3 would be rounded up to 4.
    for (int frame = 0; frame < 64; ++frame)
        tracker.AddElaspsedGameTime(1.0f / 64.0f);
    EXPECT_EQ(tracker.GamePlayTime(), 3);
    tracker.StartTrackingNewGame();
    EXPECT_EQ(tracker.GamePlayTime(), 0);
}

TEST_F(GamePlayTrackerTest, ScoreKeepsSixtyFourBitValues) {
    tracker.Initialize();
    EXPECT_EQ(tracker.GameScore(), 0);
    // Larger than the 32-bit maximum of 2,147,483,647, so a narrowing anywhere on the way would
    // change the value.
    tracker.GameScore(5'000'000'000);
    EXPECT_EQ(tracker.GameScore(), 5'000'000'000);
    tracker.Reset(false, false);
    EXPECT_EQ(tracker.GameScore(), 0);
}

// --- The max-score archive ---

TEST(MaxScoreArchiveText, ReadsLevelAndCount) {
    struct Case {
        const char* text;
        int32_t level;
        int32_t count;
    };
    // The text needs exactly two parts, so "7" and "1:2:3" give 0 and 0. A part that is no number
    // becomes 0 while the other is kept, as in "x:4". Spaces around the numbers are accepted, and
    // so is a negative level.
    const Case cases[] = {
        {"3:12", 3, 12}, {"5:0", 5, 0},   {"7", 0, 0}, {"a:b", 0, 0},     {"1:a", 1, 0},
        {"x:4", 0, 4},   {"1:2:3", 0, 0}, {"", 0, 0},  {" 2 : 9 ", 2, 9}, {"-1:3", -1, 3},
    };
    for (const Case& c : cases) {
        MaxScoreArchive entry(c.text);
        EXPECT_EQ(entry.levelNum, c.level) << c.text;
        EXPECT_EQ(entry.count, c.count) << c.text;
    }
    MaxScoreArchive entry(4, 1);
    entry.AddToCount();
    EXPECT_EQ(entry.GetSaveString(), "4:2");
}

class LevelArchiveTest : public ::testing::Test {
  protected:
    // The echo is a static setting of the log, so the destructor turns it back on for the tests
    // that follow.
    LevelArchiveTest() { engine::Log::SetConsoleEcho(false); }
    ~LevelArchiveTest() override { engine::Log::SetConsoleEcho(true); }

    // Goes round the archive and prefs to the raw stored string, so a test sees what was really
    // written and not the entries in memory.
    std::string StoredPlainText() const {
        return engine::Encryption::Decrypt(kKeys.key1, kKeys.key2, store.GetString("kvglvlsc"))
            .Value();
    }

    // Each member is built from the one above it, so the order of declaration matters.
    engine::MemoryPrefs store;
    ProtectedPreferences prefs{store, kKeys};
    LevelGameCompletedData archive{prefs};
};

TEST_F(LevelArchiveTest, RoundTripsThroughTheStorageCipher) {
    archive.LoadMaxScoreArchives();
    archive.AddNewMaxScore(2);
    archive.AddNewMaxScore(2);
    archive.AddNewMaxScore(1);
    archive.AddNewMaxScore(2);
    EXPECT_NE(store.GetString("kvglvlsc").find("2:3"), 0u);  // not in the clear
    // There is no save call: each addition writes the list. Entries stand in the order in which
    // their levels were first added, so level 2 comes before level 1.
    EXPECT_EQ(StoredPlainText(), "2:3|1:1");

    LevelGameCompletedData reloaded(prefs);
    reloaded.LoadMaxScoreArchives();
    EXPECT_EQ(reloaded.GetMaxScoreCountForLevel(2), 3);
    EXPECT_EQ(reloaded.GetMaxScoreCountForLevel(1), 1);
    EXPECT_EQ(reloaded.GetMaxScoreCountForLevel(9), 0);
    EXPECT_EQ(reloaded.GetIndexOfGameLevel(2), 0);
    EXPECT_EQ(reloaded.GetIndexOfGameLevel(1), 1);
    EXPECT_EQ(reloaded.GetIndexOfGameLevel(9), -1);
}

TEST_F(LevelArchiveTest, LoadsOnlyEntriesWithALevelAndACount) {
    // "5:0" and "1:a" have no count, "0:4" has no level, "7" and "a:b" have neither, and the
    // doubled and trailing bars give empty parts. That leaves "3:12" and "1:4", in their stored
    // order.
    ASSERT_TRUE(prefs.WriteText("kvglvlsc", "5:0|7|a:b||3:12|1:a|0:4|1:4|"));
    archive.LoadMaxScoreArchives();
    ASSERT_EQ(archive.MaxScoreArchives().size(), 2u);
    EXPECT_EQ(archive.MaxScoreArchives()[0].GetSaveString(), "3:12");
    EXPECT_EQ(archive.MaxScoreArchives()[1].GetSaveString(), "1:4");
    // Loading again does not double the entries.
    archive.LoadMaxScoreArchives();
    EXPECT_EQ(archive.MaxScoreArchives().size(), 2u);
}

TEST_F(LevelArchiveTest, GamesWithoutLevelsAreNeverWritten) {
    archive.LoadMaxScoreArchives();
    archive.AddNewMaxScore(0);
    archive.AddNewMaxScore(0);
    // Level 0 is counted in memory like any other; it is left out only when the list is written.
    EXPECT_EQ(archive.GetMaxScoreCountForLevel(0), 2);
    EXPECT_FALSE(store.HasKey("kvglvlsc"));
}

TEST_F(LevelArchiveTest, AnOldValueStaysWhenNothingQualifies) {
    ASSERT_TRUE(prefs.WriteText("kvglvlsc", "4:2"));
    LevelGameCompletedData other(prefs);  // never loaded: holds no entries
    // With no entry worth writing the store is not touched. Writing an empty list instead would
    // wipe out "4:2".
    other.AddNewMaxScore(0);
    EXPECT_EQ(StoredPlainText(), "4:2");
}

TEST_F(LevelArchiveTest, ADamagedValueIsTreatedAsAbsentAndReplaced) {
    // Written straight to the store, past the cipher, so decryption fails when the archive loads.
    store.SetString("kvglvlsc", "not base64 at all");
    archive.LoadMaxScoreArchives();
    EXPECT_TRUE(archive.MaxScoreArchives().empty());
    archive.AddNewMaxScore(6);
    EXPECT_EQ(StoredPlainText(), "6:1");
}

}  // namespace
}  // namespace kavo
