#include <gtest/gtest.h>

#include "platform/ads/AdManager.h"
#include "platform/ads/AdsPrefab.h"
#include "platform/ads/ScriptedAdSdk.h"
#include "tests/platform/ads/AdsRig.h"
#include "tests/platform/facade/PlatformRig.h"

namespace kavo::testing {
namespace {

// The ads built by their template under the platform the app builds, reached only through
// the facade as the game reaches them.
class FacadeAdsTest : public ::testing::Test {
  protected:
    static PlatformRig::Options NoFakeAds() {
        PlatformRig::Options options;
        options.ads = false;
        return options;
    }

    void SetUp() override {
        rig.Load();
        sdk = &rig.engine.GetScene().CreateObject("AdSdk").AddComponent<ScriptedAdSdk>();
        AdServices services;
        services.sdk = sdk;
        services.facade = rig.facade;
        services.userData = &rig.user;
        services.uniqueID = [] { return std::string("device-1"); };
        parts = BuildAds(*rig.parts.root, services);
    }

    // A guest's first game passes two seconds, so the start-up reaches the ad step.
    void PlayPastTheAdStep() {
        rig.BecomeGuest();
        rig.facade->StartNewGame(0);
        rig.facade->UpdateGameData(2.1f, int64_t{3});
        rig.Step(20);
    }

    PlatformRig rig{NoFakeAds()};
    ScriptedAdSdk* sdk = nullptr;
    AdParts parts;
};

TEST_F(FacadeAdsTest, TheGameOverAdClosesAndAsksForTheTokens) {
    PlayPastTheAdStep();
    ASSERT_TRUE(parts.adManager->IsInitialized());
    EXPECT_EQ(sdk->UserId(), "1");
    ASSERT_TRUE(rig.facade->IsAdReady(AdPlacementType::GAMEOVER));
    rig.facade->ShowAd(AdPlacementType::GAMEOVER, true);
    rig.Step(4);
    EXPECT_EQ(sdk->CallCount("ShowInterstitial"), 1u);
    EXPECT_EQ(rig.log.Count("tokens.Reward"), 1u);
    // After the close the next interstitial is loaded.
    EXPECT_EQ(sdk->CallCount("LoadInterstitial"), 2u);
}

TEST_F(FacadeAdsTest, ARewardedPlacementWithoutAVideoFailsAtOnceAndCreditsNothing) {
    sdk->fillRewardedVideos = false;
    PlayPastTheAdStep();
    rig.facade->ShowAd(AdPlacementType::TRYAGAIN, true);  // rewarded video only
    rig.Step(4);
    EXPECT_EQ(sdk->CallCount("ShowRewardedVideo"), 0u);
    EXPECT_EQ(rig.log.Count("tokens.Reward"), 0u);
}

TEST_F(FacadeAdsTest, AMutualPlacementNotReadyFailsUnderItsOwnNameAndMovesTheTurn) {
    // The mid-game placement takes turns; its rewarded video has no fill. The interstitial
    // of the game over plays first, so the last placement that played is another one.
    sdk->fillRewardedVideos = false;
    PlayPastTheAdStep();
    rig.facade->ShowAd(AdPlacementType::GAMEOVER, false);
    rig.Step(4);
    ASSERT_EQ(sdk->CallCount("ShowInterstitial"), 1u);
    ASSERT_EQ(parts.adManager->NextMutualAdUnit(), AdUnit::INTERSTITIAL);
    rig.facade->ShowAd(AdPlacementType::MID_GAME, false);  // interstitial turn: plays
    rig.Step(4);
    ASSERT_EQ(parts.adManager->NextMutualAdUnit(), AdUnit::REWARDVIDEO);
    rig.facade->ShowAd(AdPlacementType::GAMEOVER, false);
    rig.Step(4);
    ASSERT_EQ(sdk->CallCount("ShowInterstitial"), 3u);

    ConsoleLines console;
    rig.facade->ShowAd(AdPlacementType::MID_GAME, false);  // rewarded turn, nothing loaded
    EXPECT_EQ(sdk->CallCount("ShowRewardedVideo"), 0u);
    EXPECT_EQ(parts.adManager->NextMutualAdUnit(), AdUnit::INTERSTITIAL)
        << "the next attempt moves to the unit that may be ready";
    EXPECT_EQ(rig.log.Count("analytics.adFailed:MID_GAME|REWARDVIDEO"), 1u);
    EXPECT_EQ(rig.log.Count("analytics.adFailed:GAMEOVER|REWARDVIDEO"), 0u);
    EXPECT_EQ(console.Containing("OnAdFailedToShowFailedEvent() adPlacementType MID_GAME").size(),
              1u);
}

}  // namespace
}  // namespace kavo::testing
