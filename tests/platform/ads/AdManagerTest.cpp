/*
 * Checks how the ad manager picks a unit for a placement, shows it and reports the result.
 * Settings that affect loading or the user id are made before start-up, because the first loads
 * and the SDK set-up happen there. A show goes from the fake facade through the ad manager to the
 * scripted SDK. Results come back as strings in the facade's outcomes, while the SDK counts the
 * calls it received. Mutual placements share one turn, which says whether the interstitial or the
 * rewarded video is next.
 */
#include <gtest/gtest.h>

#include "tests/platform/ads/AdsRig.h"

namespace kavo::testing {
namespace {

using Strings = std::vector<std::string>;

class AdManagerTest : public ::testing::Test {
  protected:
    void ShowAndFinish(AdPlacementType placement) {
        rig_.facade.ShowAd(placement);
        // The SDK's events arrive over later frames, so outcomes are complete only after these
        // four steps (4/64 s).
        rig_.runner.Step(4);
    }

    AdsRig rig_;
    // Bound from rig_, so it must stay declared after it: members are initialised in declaration
    // order.
    ScriptedAdSdk& sdk_ = *rig_.sdks[0];
};

TEST_F(AdManagerTest, MutualPlacementAlternatesOverSuccessfulAds) {
    rig_.facade.choices[AdPlacementType::GAMEOVER] = AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL;
    rig_.Start();
    ShowAndFinish(AdPlacementType::GAMEOVER);
    ShowAndFinish(AdPlacementType::GAMEOVER);
    ShowAndFinish(AdPlacementType::GAMEOVER);
    EXPECT_EQ(sdk_.CallCount("ShowInterstitial"), 2u);
    EXPECT_EQ(sdk_.CallCount("ShowRewardedVideo"), 1u);
    EXPECT_EQ(rig_.facade.outcomes, (Strings{"closed:INTERSTITIAL", "reward:REWARDVIDEO",
                                             "closed:REWARDVIDEO", "closed:INTERSTITIAL"}));
    // The three shows took interstitial, video, interstitial, so the video is due again.
    EXPECT_EQ(rig_.adManager->NextMutualAdUnit(), AdUnit::REWARDVIDEO);
}

TEST_F(AdManagerTest, OneTurnIsSharedByEveryMutualPlacement) {
    rig_.facade.choices[AdPlacementType::GAMEOVER] = AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL;
    rig_.facade.choices[AdPlacementType::TRYAGAIN] = AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL;
    rig_.Start();
    ShowAndFinish(AdPlacementType::GAMEOVER);
    EXPECT_EQ(rig_.adManager->GetCurrentAdUnitForPlacementType(AdPlacementType::TRYAGAIN),
              AdUnit::REWARDVIDEO);
    // A placement that does not alternate leaves the turn alone.
    ShowAndFinish(AdPlacementType::MID_GAME);
    EXPECT_EQ(rig_.adManager->NextMutualAdUnit(), AdUnit::REWARDVIDEO);
}

// The turn moves twice here: once for the attempted show and once more when the facade hears of
// the failure. With two units the moves cancel out, and the interstitial stays next.
TEST_F(AdManagerTest, AFailedShowLeavesTheNextAttemptOnTheSameUnit) {
    rig_.facade.choices[AdPlacementType::GAMEOVER] = AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL;
    rig_.Start();
    sdk_.interstitialShowError = AdError{520, "offline"};
    ShowAndFinish(AdPlacementType::GAMEOVER);
    EXPECT_EQ(rig_.facade.outcomes, (Strings{"failed:INTERSTITIAL"}));
    EXPECT_EQ(rig_.adManager->NextMutualAdUnit(), AdUnit::INTERSTITIAL);
}

TEST_F(AdManagerTest, ARequestWhileTheUnitIsNotReadyMovesToTheOtherUnit) {
    rig_.facade.choices[AdPlacementType::GAMEOVER] = AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL;
    // Set before Start, because the first interstitial load is made during start-up.
    sdk_.fillInterstitials = false;
    rig_.Start();
    ASSERT_FALSE(rig_.adManager->IsAdReady(AdPlacementType::GAMEOVER));
    // The facade finds the unit not ready and never calls PlayAd, so only its own failure handling
    // moves the turn: one move, from interstitial to video.
    ShowAndFinish(AdPlacementType::GAMEOVER);
    EXPECT_EQ(rig_.facade.outcomes, (Strings{"failed:INTERSTITIAL"}));
    EXPECT_EQ(sdk_.CallCount("ShowInterstitial"), 0u);
    EXPECT_EQ(rig_.adManager->NextMutualAdUnit(), AdUnit::REWARDVIDEO);
    EXPECT_TRUE(rig_.adManager->IsAdReady(AdPlacementType::GAMEOVER));
}

TEST_F(AdManagerTest, EachChoiceAsksForItsOwnUnit) {
    rig_.facade.choices[AdPlacementType::INGAME_REWARD] = AdUnitChoice::REWARDVIDEO_ONLY;
    sdk_.fillInterstitials = false;
    rig_.Start();
    EXPECT_TRUE(rig_.adManager->IsAdReady(AdPlacementType::INGAME_REWARD));
    // LEVEL_COMPLETE has no entry in choices, so the fake facade answers INTERSTITIAL_ONLY, and no
    // interstitial was filled.
    EXPECT_FALSE(rig_.adManager->IsAdReady(AdPlacementType::LEVEL_COMPLETE));
    EXPECT_EQ(rig_.adManager->GetCurrentAdUnitForPlacementType(AdPlacementType::INGAME_REWARD),
              AdUnit::REWARDVIDEO);

    // Preparing loads an interstitial only where one is shown next and none is ready.
    size_t loads = sdk_.CallCount("LoadInterstitial");
    // Start-up has already asked for interstitials, so the checks compare with the count taken
    // just before.
    rig_.adManager->PrepareToShowAd(AdPlacementType::INGAME_REWARD);
    EXPECT_EQ(sdk_.CallCount("LoadInterstitial"), loads);
    rig_.adManager->PrepareToShowAd(AdPlacementType::LEVEL_COMPLETE);
    EXPECT_EQ(sdk_.CallCount("LoadInterstitial"), loads + 1);
}

TEST_F(AdManagerTest, WithoutMediationNothingIsReadyAndStartUpStillMovesOn) {
    // A facade of its own keeps the counts of this manager apart from those of the rig's manager.
    FakeAdFacade facade;
    AdManager& manager =
        rig_.engine.GetScene().CreateObject("Bare").AddComponent<AdManager>(facade, nullptr);
    manager.Initialize();
    EXPECT_FALSE(manager.IsInitialized());
    // Completion is reported even though the manager stays uninitialised; start-up waiting on it
    // would otherwise stall.
    EXPECT_EQ(facade.initCompleteCalls, 1);
    EXPECT_FALSE(manager.IsAdReady(AdPlacementType::GAMEOVER));
    manager.PlayAd(AdPlacementType::GAMEOVER);
    manager.PrepareToShowAd(AdPlacementType::GAMEOVER);
    EXPECT_TRUE(facade.outcomes.empty());
}

TEST_F(AdManagerTest, InitialisationSetsTheSdkUpOnceForTheUser) {
    rig_.facade.member = 42;
    rig_.adManager->Initialize();
    rig_.adManager->Initialize();
    // Each call reports completion, but the second one does not initialise the SDK again. No frame
    // is stepped, so all of this happens inside Initialize.
    EXPECT_EQ(rig_.facade.initCompleteCalls, 2);
    EXPECT_TRUE(rig_.mediators[0]->IsInitialized());
    EXPECT_EQ(sdk_.CallCount("Init:app-key:interstitial"), 1u);
    EXPECT_EQ(sdk_.CallCount("Init:app-key:rewardedvideo"), 1u);
    EXPECT_EQ(sdk_.UserId(), "42");
    EXPECT_EQ(sdk_.CallCount("ShouldTrackNetworkState:true"), 1u);
    EXPECT_EQ(sdk_.CallCount("SetAdaptersDebug:false"), 1u);
}

TEST_F(AdManagerTest, AGuestIsKnownToTheSdkAsOne) {
    // Without rewarded videos the SDK is initialised for interstitials alone.
    rig_.facade.rewardedVideos = false;
    rig_.Start();
    EXPECT_EQ(sdk_.UserId(), "1");
    EXPECT_EQ(sdk_.CallCount("Init:app-key:rewardedvideo"), 0u);
    // The first interstitial loads as soon as the SDK reports it is ready.
    EXPECT_EQ(sdk_.CallCount("LoadInterstitial"), 1u);
    EXPECT_TRUE(rig_.adManager->IsAdReady(AdPlacementType::GAMEOVER));
}

TEST_F(AdManagerTest, ARewardedVideoThatFailsIsOneFailureWithoutFallThrough) {
    rig_.facade.choices[AdPlacementType::TRYAGAIN] = AdUnitChoice::REWARDVIDEO_ONLY;
    rig_.Start();
    // The error is set after Start, so the video loads normally and it is the show that fails.
    sdk_.videoShowError = AdError{520, "offline"};
    ShowAndFinish(AdPlacementType::TRYAGAIN);
    EXPECT_EQ(rig_.facade.outcomes, (Strings{"failed:REWARDVIDEO"}));
    EXPECT_EQ(sdk_.CallCount("ShowInterstitial"), 0u);
}

}  // namespace
}  // namespace kavo::testing
