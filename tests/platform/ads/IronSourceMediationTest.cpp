/*
 * Drives interstitial mediation with scripted SDKs through its two ways of recovering from
 * failure. The first tests make a show fail, or leave an SDK without an ad, and check which
 * mediator is asked next and what the facade finally hears. The fixture tests make loads fail and
 * measure, in simulated time, when each retry comes. Whether the first load fills is decided
 * before the rig is started or initialised, because that is what sets it off.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "tests/platform/ads/AdsRig.h"

namespace kavo::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(AdFallThroughTest, AShowFailureAsksTheNextMediatorAtOnce) {
    // Two mediators, each with its own scripted SDK at the same index.
    AdsRig rig(2);
    rig.Start();
    rig.sdks[0]->interstitialShowError = AdError{1036, "show failed"};
    rig.facade.ShowAd(AdPlacementType::GAMEOVER);
    // Four frames leave time for the first failure, the second show and its close to arrive.
    rig.runner.Step(4);
    EXPECT_EQ(rig.sdks[0]->CallCount("ShowInterstitial"), 1u);
    EXPECT_EQ(rig.sdks[1]->CallCount("ShowInterstitial"), 1u);
    EXPECT_EQ(rig.facade.outcomes, (Strings{"closed:INTERSTITIAL"}));
    // The mediator that showed stays the one asked first.
    EXPECT_EQ(rig.mediation->InterstitialIndex(), 1);
}

TEST(AdFallThroughTest, WhenEveryMediatorFailsTheFacadeHearsOnceAndTheIndexReturns) {
    AdsRig rig(2);
    rig.Start();
    rig.sdks[0]->interstitialShowError = AdError{1036, "show failed"};
    // With the second SDK failing too there is nobody left to ask, so the failure goes to the
    // facade and the index returns to 0.
    rig.sdks[1]->interstitialShowError = AdError{1037, "show failed"};
    rig.facade.ShowAd(AdPlacementType::GAMEOVER);
    rig.runner.Step(4);
    EXPECT_EQ(rig.facade.outcomes, (Strings{"failed:INTERSTITIAL"}));
    EXPECT_EQ(rig.mediation->InterstitialIndex(), 0);
    // Each failure is reported by the listener (with the SDK's network) and by the mediator.
    EXPECT_EQ(rig.AdEvents(GAAdAction::Show, GAAdType::Interstitial), 4u);
}

TEST(AdFallThroughTest, AMediatorAskedWhileNotReadyFailsItselfWithFeToldNotReady) {
    AdsRig rig(2);
    rig.sdks[0]->fillInterstitials = false;
    rig.Start();
    rig.gameClient.records.clear();
    // Asked directly at the mediation level, so the first mediator is tried although it has no ad.
    rig.mediation->ShowInterstitial();
    rig.runner.Step(4);
    // The first reports "fe_told_not_ready" and the second shows.
    std::vector<GameAnalyticsRecord> failures;
    // Keeps only no-ad reports; loads and the second mediator's successful show are left out.
    for (const auto& r : rig.gameClient.records)
        if (r.kind == GameAnalyticsRecord::Kind::AdWithReason)
            failures.push_back(r);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].action, GAAdAction::Show);
    EXPECT_EQ(failures[0].reason, GAAdError::UnableToPrecache);
    // The plain name without a network marks the mediator's own report: the SDK was never asked,
    // so no listener report exists.
    EXPECT_EQ(failures[0].sdkName, "IronSource");
    EXPECT_EQ(rig.sdks[0]->CallCount("ShowInterstitial"), 0u);
    EXPECT_EQ(rig.sdks[1]->CallCount("ShowInterstitial"), 1u);
    EXPECT_EQ(rig.facade.outcomes, (Strings{"closed:INTERSTITIAL"}));
}

TEST(AdFallThroughTest, NotReadyRecordsOneShowFailureAndNoRequest) {
    AdsRig rig;
    rig.sdks[0]->fillInterstitials = false;
    rig.Start();
    rig.gameClient.records.clear();
    // Bypasses the manager. The single mediator still passes its failure on to the facade.
    rig.mediators[0]->ShowInterstitial();
    EXPECT_EQ(rig.gameClient.records.size(), 1u);
    EXPECT_EQ(rig.AdEvents(GAAdAction::Show, GAAdType::Interstitial), 1u);
    EXPECT_EQ(rig.AdEvents(GAAdAction::Request, GAAdType::Interstitial), 0u);
    EXPECT_EQ(rig.facade.outcomes, (Strings{"failed:INTERSTITIAL"}));
}

class RetryScheduleTest : public ::testing::Test {
  protected:
    // Seconds of game time from the first load to each later one, over `seconds`.
    std::vector<double> LoadTimes(double seconds) {
        // Holds one entry per frame in which the load count changed, so two loads within one frame
        // would count as one.
        std::vector<double> times;
        auto start = rig_.clock.UtcNow();
        // Loads made before the call are the baseline and are not reported.
        size_t loads = sdk_.CallCount("LoadInterstitial");
        // Counts 64 frames to a second, so 200 seconds take 12800 steps.
        int frames = static_cast<int>(seconds * 64);
        for (int i = 0; i < frames; ++i) {
            rig_.runner.Step();
            if (size_t now = sdk_.CallCount("LoadInterstitial"); now != loads) {
                loads = now;
                times.push_back(std::chrono::duration<double>(rig_.clock.UtcNow() - start).count());
            }
        }
        return times;
    }

    AdsRig rig_;
    // Refers into rig_, which therefore has to be declared first.
    ScriptedAdSdk& sdk_ = *rig_.sdks[0];
};

TEST_F(RetryScheduleTest, FailedLoadsAreRetriedAfterFourEightTwelveSixteenTwentySeconds) {
    sdk_.fillInterstitials = false;
    // Initialises without the rest of Start, so the first load falls inside the measured period
    // and becomes times[0].
    rig_.adManager->Initialize();
    ConsoleLines console;
    // The five waits add up to 60 s, so 200 s leaves ample room for an unwanted sixth retry to
    // show itself.
    std::vector<double> times = LoadTimes(200);
    ASSERT_EQ(times.size(), 6u);  // the first load and five retries, then no more
    std::vector<double> expected = {4, 8, 12, 16, 20};
    for (size_t i = 0; i < expected.size(); ++i) {
        // For i = 0 this is the wait between the first load and the first retry: at least 4 s and
        // at most 4 s plus three frames.
        double gap = times[i + 1] - times[i];
        // Each retry waits its time, plus the frames the failure report takes to arrive.
        EXPECT_GE(gap, expected[i]) << i;
        EXPECT_LE(gap, expected[i] + 3 * kFrame) << i;
    }
    EXPECT_EQ(rig_.mediators[0]->InterstitialReadyCheckCount(), 5);
    EXPECT_EQ(console.Containing("Retrying in 12 seconds...").size(), 1u);
    EXPECT_EQ(console.Containing("Exiting not initialized or reached 5 Max Attempts").size(), 1u);
}

TEST_F(RetryScheduleTest, ALoadThatSucceedsInBetweenResetsTheSchedule) {
    sdk_.fillInterstitials = false;
    rig_.adManager->Initialize();
    // The half second absorbs the frames lost to failure reports. The total of 24.5 s ends well
    // before the fourth retry, which waits another 16 s.
    std::vector<double> times = LoadTimes(4.0 + 8.0 + 12.0 + 0.5);
    ASSERT_EQ(times.size(), 4u);  // the first load and three retries
    EXPECT_EQ(rig_.mediators[0]->InterstitialReadyCheckCount(), 3);

    sdk_.fillInterstitials = true;
    // 17 s covers the 16 s wait already running; the successful fill puts the counter back to 0.
    LoadTimes(17);  // the fourth retry fills
    EXPECT_EQ(rig_.mediators[0]->InterstitialReadyCheckCount(), 0);
    // After the next ad closes, a failed load waits 4 s again.
    sdk_.fillInterstitials = false;
    // Shows the ad loaded above. Its close triggers a new load, which now fails.
    rig_.facade.ShowAd(AdPlacementType::GAMEOVER);
    // times[0] is the load after the close and times[1] its first retry. A schedule that had not
    // been reset would wait longer than 4 s.
    times = LoadTimes(10);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], 4.0, 3 * kFrame);
}

TEST_F(RetryScheduleTest, WithoutAConnectionNothingLoadsAndTheRetryEnds) {
    sdk_.fillInterstitials = false;
    rig_.Start();
    rig_.network->isConnected = false;
    ConsoleLines console;
    std::vector<double> times = LoadTimes(30);
    // The retry in flight when the connection dropped does not load; no further one starts.
    EXPECT_TRUE(times.empty());
    // Asking by hand is refused while offline, so the count stays at the one load made during the
    // start; once connected, the same call loads.
    rig_.mediators[0]->PrepareInterstitial();
    EXPECT_EQ(sdk_.CallCount("LoadInterstitial"), 1u);
    rig_.network->isConnected = true;
    rig_.mediators[0]->PrepareInterstitial();
    EXPECT_EQ(sdk_.CallCount("LoadInterstitial"), 2u);
    rig_.runner.Step(2);
    EXPECT_EQ(console.Containing("RetryLoadInterstitial Exiting no connection").size(), 0u);
}

TEST_F(RetryScheduleTest, AFailureWhileOfflineEndsTheRetryAtOnce) {
    sdk_.fillInterstitials = false;
    rig_.Start();
    rig_.network->isConnected = false;
    ConsoleLines console;
    // Delivers the failure while already offline, which ends the retry with a message before any
    // wait begins.
    rig_.mediators[0]->OnInterstitialAdLoadFailed();
    EXPECT_EQ(console.Containing("RetryLoadInterstitial Exiting no connection").size(), 1u);
    EXPECT_TRUE(LoadTimes(30).empty());
}

}  // namespace
}  // namespace kavo::testing
