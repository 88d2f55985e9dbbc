/*
 * Tests the game-analytics manager directly, below the event catalogue. A table checks how an SDK
 * name and an error text turn into a no-ad reason. The remaining tests check how the text
 * arguments of an ad event become a record, and how funnel and completion flags are stored and
 * read back.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/platform/analytics/AnalyticsRig.h"

namespace kavo::testing {
namespace {

struct ReasonCase {
    const char* sdk;
    const char* error;
    GAAdError reason;
};

// Lets GoogleTest show the two input texts for a failing case instead of raw bytes.
void PrintTo(const ReasonCase& c, std::ostream* out) {
    *out << c.sdk << " / " << c.error;
}

class NoAdReasonTest : public ::testing::TestWithParam<ReasonCase> {};

// The function is static, so no rig is needed.
TEST_P(NoAdReasonTest, ReadsTheErrorTextInOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(GameAnalyticsManager::NoAdReason(c.sdk, c.error), c.reason)
        << c.sdk << " " << c.error;
}

// A code is found anywhere in the text, alone or inside a sentence. Order matters: "510 and 520"
// gives InternalError although 520 alone gives Offline, so 510 wins. The codes count for
// "IronSource" and "IronSource-house", while "HouseAds" with the same 520 stays Unknown. An
// unlisted code such as 42 is Unknown too.
INSTANTIATE_TEST_SUITE_P(
    Reasons, NoAdReasonTest,
    ::testing::Values(ReasonCase{"IronSource", "code : 520, description : offline",
                                 GAAdError::Offline},
                      ReasonCase{"HouseAds", "code : 520", GAAdError::Unknown},
                      ReasonCase{"IronSource", "fe_told_not_ready", GAAdError::UnableToPrecache},
                      ReasonCase{"IronSource", "509", GAAdError::NoFill},
                      ReasonCase{"IronSource", "510 and 520", GAAdError::InternalError},
                      ReasonCase{"IronSource-house", "1023", GAAdError::NoFill},
                      ReasonCase{"IronSource", "526", GAAdError::NoFill},
                      ReasonCase{"IronSource", "524", GAAdError::NoFill},
                      ReasonCase{"IronSource", "1022", GAAdError::InvalidRequest},
                      ReasonCase{"IronSource", "1037", GAAdError::InvalidRequest},
                      ReasonCase{"IronSource", "code : 42", GAAdError::Unknown}));

class GameAnalyticsManagerTest : public ::testing::Test {
  protected:
    // Has to precede the rig, which keeps a reference to it.
    engine::MemoryPrefs store_;
    AnalyticsRig rig_{store_};
    GameAnalyticsManager& ga_ = rig_.gameAnalytics;
};

TEST_F(GameAnalyticsManagerTest, EmptyPlacementFollowsWhetherAGameIsPlayed) {
    // Changed between calls on the same manager: the state is looked up per event, not once at
    // construction.
    rig_.playing = true;
    ga_.AdEvent("ad-show", "ad-type-int", "IronSource", "user_type", "guest", "", "");
    rig_.playing = false;
    ga_.AdEvent("ad-show", "ad-type-int", "IronSource", "user_type", "guest", "", "");
    // A placement that is given wins over the default.
    ga_.AdEvent("ad-show", "ad-type-int", "IronSource", "user_type", "guest", "", "NewChance");
    ASSERT_EQ(rig_.gameClient.records.size(), 3u);
    EXPECT_EQ(rig_.gameClient.records[0].placement, "MidGame");
    EXPECT_EQ(rig_.gameClient.records[1].placement, "GameOver");
    EXPECT_EQ(rig_.gameClient.records[2].placement, "NewChance");
}

TEST_F(GameAnalyticsManagerTest, AnErrorTextMakesANoAdReportWithoutFields) {
    // The user type is passed in but does not reach the record, since the no-ad form has no
    // fields. The empty placement becomes "GameOver" because the rig starts with playing false.
    ga_.AdEvent("ad-show", "ad-type-int", "IronSource", "user_type", "member", "code : 520", "");
    ASSERT_EQ(rig_.gameClient.records.size(), 1u);
    const auto& r = rig_.gameClient.records[0];
    EXPECT_EQ(r.kind, GameAnalyticsRecord::Kind::AdWithReason);
    EXPECT_EQ(r.reason, GAAdError::Offline);
    EXPECT_EQ(r.action, GAAdAction::Show);
    EXPECT_EQ(r.placement, "GameOver");
    EXPECT_TRUE(r.fields.empty());
}

TEST_F(GameAnalyticsManagerTest, ActionsAndTypesReadFromTheirTexts) {
    EXPECT_EQ(GameAnalyticsManager::ActionFor("ad-failed"), GAAdAction::FailedShow);
    EXPECT_EQ(GameAnalyticsManager::ActionFor("ad-clicked"), GAAdAction::Clicked);
    EXPECT_EQ(GameAnalyticsManager::ActionFor("ad-loaded"), GAAdAction::Loaded);
    EXPECT_EQ(GameAnalyticsManager::ActionFor("ad-requested"), GAAdAction::Request);
    EXPECT_EQ(GameAnalyticsManager::ActionFor("ad-receivedreward"), GAAdAction::RewardReceived);
    // Matching is case-sensitive, so a capital S is enough to give Undefined.
    EXPECT_EQ(GameAnalyticsManager::ActionFor("ad-Show"), GAAdAction::Undefined);
    EXPECT_EQ(GameAnalyticsManager::AdTypeFor("ad-type-rv"), GAAdType::RewardedVideo);
    EXPECT_EQ(GameAnalyticsManager::AdTypeFor("banner"), GAAdType::Undefined);
}

TEST_F(GameAnalyticsManagerTest, FunnelFlagWritesOneWhateverTheValueGiven) {
    EXPECT_FALSE(ga_.FirstTimeFunnelActive());
    // The call acts as "set": even false turns the flag on, and nothing here turns it off again.
    ga_.FirstTimeFunnelActive(false);
    EXPECT_TRUE(ga_.FirstTimeFunnelActive());
    EXPECT_EQ(store_.GetInt("ga_first_time_funnel_active"), 1);
}

TEST_F(GameAnalyticsManagerTest, ADamagedCompletionFlagReadsAsNotSent) {
    // Writes under the flag's key past the protected preferences, so the value cannot be
    // decrypted.
    store_.SetString("ga_su_launch", "not cipher text");
    EXPECT_FALSE(ga_.GetIsComplete("SU_Launch"));
    // Since the damaged flag reads as not sent, the step goes out again and a valid flag replaces
    // the damaged one.
    ga_.ProgressionEvent(GameAnalyticsManager::ProgressionEventsSignUp::Launch);
    EXPECT_EQ(rig_.ProgressionNames(), (std::vector<std::string>{"SU_Launch"}));
    // The lower-case name finds the flag stored for "SU_Launch", because the key ignores case.
    EXPECT_TRUE(ga_.GetIsComplete("su_launch"));
}

}  // namespace
}  // namespace kavo::testing
