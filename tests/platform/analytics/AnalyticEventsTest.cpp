/*
 * Calls the event catalogue and checks what reaches two in-memory clients: general events with
 * names and parameters, and game-analytics records. The tests cover how names are lower-cased and
 * cut, when an event is withheld, and which funnel steps are sent once per installation.
 * Completion flags live in the preference store, so a second rig over the same store stands for a
 * restart. Service readiness is switched through the rig's fake status.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "platform/core/PlatformDebugConsole.h"
#include "tests/platform/analytics/AnalyticsRig.h"

namespace kavo::testing {
namespace {

using Event = MemoryGeneralAnalyticsClient::Event;

class AnalyticEventsTest : public ::testing::Test {
  protected:
    // Declared before the rig, which keeps a reference to it, and shared with a second rig in the
    // restart test.
    engine::MemoryPrefs store_;
    AnalyticsRig rig_{store_};
    AnalyticEvents& events_ = rig_.events;
    // A reference to the client's own list, so it grows as events are sent and needs no refresh.
    std::vector<Event>& sent_ = rig_.general.events;
};

TEST_F(AnalyticEventsTest, PanelAndPopUpNamesAreLowerCasedPrefixedAndCut) {
    events_.RecordOpenPanel(PanelTypes::HowToWithdrawIOTA);
    // The background panel sends nothing, which is why four calls give three events.
    events_.RecordOpenPanel(PanelTypes::Background);
    events_.RecordOpenPopUp("Device_Time_Error");
    events_.RecordClosedPopUp(std::string(45, 'Q'));
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[0].name, "panel_howtowithdrawiota");
    // "panel_" has 6 characters and the lower-cased panel name 17, giving 23, so nothing is cut.
    EXPECT_EQ(sent_[0].name.size(), 23u);
    EXPECT_EQ(sent_[1].name, "popup_device_time_error");
    // The prefix "popup_close_" takes 12 of the 40 characters, leaving room for 28 of the 45
    // letters.
    EXPECT_EQ(sent_[2].name, "popup_close_" + std::string(28, 'q'));
    EXPECT_EQ(sent_[2].name.size(), 40u);
}

TEST_F(AnalyticEventsTest, NamesAreCutToFortyCharactersInTheOrderEachOperationStates) {
    // 5 + 45 = 50 characters, ten over the limit. The capital O and the X's show whether a form
    // lower-cases.
    std::string fifty = "Open_" + std::string(45, 'X');
    events_.RecordFirebasePlatformEvent(fifty);
    events_.RecordFirebaseGameEvent(fifty);
    events_.RecordFirebaseGameEvent(fifty, "Level", "Three");
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[0].name, "open_" + std::string(35, 'x'));
    EXPECT_EQ(sent_[0].name.size(), AnalyticEvents::_maxFirebaseStrLen);
    // The one-argument game form keeps the capitals.
    EXPECT_EQ(sent_[1].name, fifty.substr(0, 40));
    // The form with a parameter lower-cases the name, and the parameter's key and value as well.
    EXPECT_EQ(sent_[2].name, "open_" + std::string(35, 'x'));
    EXPECT_EQ(sent_[2].params, (IGeneralAnalyticsClient::Params{{"level", "three"}}));
}

TEST_F(AnalyticEventsTest, CutNeverSplitsACharacter) {
    // 39 ASCII letters and then a two-byte letter: 40 characters, all of them kept.
    std::string name = std::string(39, 'a') + "\xC3\xA9" + "tail";
    // The name is 45 bytes but 44 characters. A cut at 40 bytes would keep only the first half of
    // the two-byte letter and leave invalid UTF-8.
    events_.RecordFirebaseGameEvent(name);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].name, std::string(39, 'a') + "\xC3\xA9");
}

TEST_F(AnalyticEventsTest, PlatformEventIsSentLowerCasedAndLoggedUnchanged) {
    // The flag is static and shared by all tests in the process, so its value is saved and put
    // back.
    bool wasShown = PlatformDebugConsole::_showDebug;
    PlatformDebugConsole::_showDebug = true;
    std::vector<std::string> lines;
    {
        // The inner block ends the listening before the lines are examined; the lambda refers to
        // lines, which outlives it.
        engine::ScopedLogListener listen(
            [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        events_.RecordFirebasePlatformEvent("open_ConversionsAndPayouts");
    }
    // Restored before the first fatal assertion, so a failure cannot leave the flag changed for
    // later tests.
    PlatformDebugConsole::_showDebug = wasShown;
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].name, "open_conversionsandpayouts");
    bool logged = false;
    // Searches within each line, so a prefix added by the logger does no harm. The capitals must
    // survive in the log although the sent name has none.
    for (const auto& line : lines)
        logged |=
            line.find("AnalyticEvents:RecordFirebasePlatformEvent open_ConversionsAndPayouts") !=
            std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(AnalyticEventsTest, EmptyArgumentsAndAServiceNotReadySendNothing) {
    events_.RecordFirebaseGameEvent("");
    events_.RecordFirebasePlatformEvent("");
    // One empty argument among three is enough to hold the event back.
    events_.RecordFirebaseGameEvent("end_game", "level", "");
    events_.RecordCurrencyLayerOpen("", "iota");
    EXPECT_TRUE(sent_.empty());

    // The two conditions are switched off one at a time, showing that each blocks sending on its
    // own.
    rig_.status.safe = false;
    events_.RecordFirebasePlatformEvent("platform_opened");
    rig_.status.safe = true;
    rig_.status.initialized = false;
    events_.RecordAdRequest(true, AdPlacementType::GAMEOVER);
    EXPECT_TRUE(sent_.empty());

    // Uses the same general client, so an event slipping through would appear in sent_. A null
    // status counts as not ready.
    AnalyticEvents noStatus(rig_.gameAnalytics, rig_.prefs, &rig_.general, nullptr);
    noStatus.RecordFirebasePlatformEvent("platform_opened");
    EXPECT_TRUE(sent_.empty());
}

TEST_F(AnalyticEventsTest, AdEventsCarryPlacementAndUnit) {
    events_.RecordAdRequest(true, AdPlacementType::GAMEOVER);
    events_.RecordAdRequest(false, AdPlacementType::MID_GAME);
    events_.RecordAdFailed(AdPlacementType::TRYAGAIN, AdUnit::REWARDVIDEO);
    events_.RecordAdClosed(AdPlacementType::LEVEL_COMPLETE, AdUnit::INTERSTITIAL);
    events_.RecordAdSuccess(AdPlacementType::INGAME_REWARD, AdUnit::REWARDVIDEO);
    events_.RecordCurrencyLayerOpen("open_ContentWithdrawIOTA", "IOTA");
    // Placement and unit are the lower-cased enumerator names, so MID_GAME becomes "mid_game". The
    // boolean of a request only selects between the success and failed event names.
    std::vector<Event> expected = {
        {"ad_request_success", {{"ad_placement", "gameover"}}},
        {"ad_request_failed", {{"ad_placement", "mid_game"}}},
        {"ad_failed", {{"ad_placement", "tryagain"}, {"ad_unit", "rewardvideo"}}},
        {"ad_closed", {{"ad_placement", "level_complete"}, {"ad_unit", "interstitial"}}},
        {"ad_success", {{"ad_placement", "ingame_reward"}, {"ad_unit", "rewardvideo"}}},
        {"open_contentwithdrawiota", {{"type", "iota"}}},
    };
    EXPECT_EQ(sent_, expected);
}

TEST_F(AnalyticEventsTest, SignUpFunnelStepsAreSentOncePerInstallation) {
    events_.RecordFirstLaunch();
    events_.RecordFirstSignUp();
    events_.RecordSignUpClick();  // the same step as the first sign-up
    events_.RecordFirstLaunch();
    // Four calls give two events: the second launch and the sign-up click are both repeats.
    EXPECT_EQ(rig_.ProgressionNames(), (std::vector<std::string>{"SU_Launch", "SU_SignUpClick"}));

    // The same installation started again sends none of them a second time.
    AnalyticsRig again(store_);
    // The new rig has an empty client, so its list shows only what was sent after the restart. The
    // tutorial step is new and still goes out.
    again.events.RecordFirstLaunch();
    again.events.RecordSignUpClick();
    again.events.RecordTutorialStart();
    EXPECT_EQ(again.ProgressionNames(), (std::vector<std::string>{"SU_TutorialStart"}));
    EXPECT_TRUE(again.gameAnalytics.GetIsComplete("SU_Launch"));
    // The completion flag is a protected preference, never the plain value.
    EXPECT_NE(store_.GetString("ga_su_launch"), "1");
    // Reading through the protected preferences gives the 1 back. The key is "ga_" followed by the
    // lower-cased event name.
    EXPECT_EQ(again.prefs.ReadInt("ga_su_launch", 0), 1);
}

TEST_F(AnalyticEventsTest, FirstTimeFunnelWaitsForASignUpSuccessOnThisDevice) {
    // Before a sign-up success the verified flag is stored but no progression is sent.
    events_.RecordVerified();
    EXPECT_EQ(rig_.prefs.ReadInt(AnalyticEvents::_verifiedKey, 0), 1);
    EXPECT_TRUE(rig_.ProgressionNames().empty());

    // Sends a step in both funnels and opens the first-time one for the calls that follow.
    events_.RecordSignUpSuccess();
    // Goes out although the verified flag is already 1 from above, so that flag does not suppress
    // it. The third call is a repeat and adds nothing.
    events_.RecordVerified();
    events_.RecordVerified();
    events_.RecordPolicyAgreement();
    events_.RecordEarnedFirstToken();
    events_.RecordFirstWithdrawal(true);
    events_.RecordFirstWithdrawal(false);
    EXPECT_EQ(rig_.ProgressionNames(),
              (std::vector<std::string>{"SU_SignUpSuccess", "FT_SignUpSuccess", "FT_Verify",
                                        "FT_AcceptTerms", "FT_EarnToken", "FT_Withdraw"}));
    // The last record is the withdrawal made with true, which reports "iota"; the later call with
    // false is not sent.
    EXPECT_EQ(rig_.gameClient.records.back().fields,
              (GameAnalyticsRecord::Fields{{"currency", "iota"}}));
    // Read straight from the store as a plain integer, unlike the flags below, which go through
    // the protected preferences.
    EXPECT_EQ(store_.GetInt(GameAnalyticsManager::KEY_FIRST_TIME_FUNNEL_ACTIVE), 1);
    for (auto key : {AnalyticEvents::_agreeToPolicyKey, AnalyticEvents::_firstTokenEarnedKey,
                     AnalyticEvents::_firstWithdrawalKey})
        EXPECT_EQ(rig_.prefs.ReadInt(key, 0), 1) << key;
}

TEST_F(AnalyticEventsTest, AdEventMarksTheFirstShowAndNamesTheUser) {
    // A loaded event leaves the first-show flag at 0, and the false in front yields user type
    // "guest".
    events_.RecordAdEvent(false, "ad-loaded", "ad-type-int", "IronSource", "", "");
    EXPECT_EQ(rig_.prefs.ReadInt(AnalyticEvents::_watchedFirstAD, 0), 0);
    events_.RecordAdEvent(true, "ad-show", "ad-type-rv", "IronSource-house", "", "NewChance");
    EXPECT_EQ(rig_.prefs.ReadInt(AnalyticEvents::_watchedFirstAD, 0), 1);
    ASSERT_EQ(rig_.gameClient.records.size(), 2u);
    EXPECT_EQ(rig_.gameClient.records[0].fields,
              (GameAnalyticsRecord::Fields{{"user_type", "guest"}}));
    const auto& shown = rig_.gameClient.records[1];
    EXPECT_EQ(shown.action, GAAdAction::Show);
    EXPECT_EQ(shown.adType, GAAdType::RewardedVideo);
    EXPECT_EQ(shown.placement, "NewChance");
    EXPECT_EQ(shown.fields, (GameAnalyticsRecord::Fields{{"user_type", "member"}}));
    // Ad events of this form go to game analytics alone.
    EXPECT_TRUE(rig_.general.events.empty());
}

TEST_F(AnalyticEventsTest, DesignAndErrorEvents) {
    // Called twice on purpose: design events, unlike funnel steps, are recorded every time.
    events_.RecordHowToWithdrawOpen();
    events_.RecordHowToWithdrawOpen();
    events_.RecordClickedDownloadTanglePay();
    events_.RecordClickedLearnMoreTanglePay();
    events_.RecordAnyBrainStartSDKError("no licence");
    const auto& r = rig_.gameClient.records;
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].name, "HowToWithdrawIOTAOpen");
    EXPECT_EQ(r[1].name, "HowToWithdrawIOTAOpen");
    EXPECT_EQ(r[2].name, "DownloadTanglePayClicked");
    EXPECT_EQ(r[3].name, "LearnMoreTanglePayClicked");
    EXPECT_EQ(r[4].kind, GameAnalyticsRecord::Kind::Error);
    EXPECT_EQ(r[4].severity, GAErrorSeverity::Error);
    // The message travels in the name field of an error record.
    EXPECT_EQ(r[4].name, "no licence");
}

}  // namespace
}  // namespace kavo::testing
