/*
 * Drives the platform facade, KAVOPlatformManager, against fakes that write their calls into one
 * shared log, and checks both the facade's answers and what reached the log. The fixture loads the
 * platform before each test body, so a test starts with a running facade and then plays the game's
 * part through the connector or the facade itself. Outcomes that would come from an ad network or
 * a server are reported by the test, because the fakes only record the request. Exact sequences
 * are compared where order matters, counts and lookups elsewhere. Frames pass only when a test
 * steps them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "PlatformRig.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRoot.h"
#include "platform/facade/CameraManager.h"
#include "platform/facade/EventSystemController.h"
#include "platform/facade/IFrameRateControl.h"
#include "platform/facade/QualityManager.h"

namespace kavo::testing {
namespace {

using ::testing::ElementsAre;

// Loading happens in the constructor, so the log already holds the start-up calls when a test body
// begins. Tests that compare a whole sequence clear the log first, except the loading test, which
// is about those very calls.
class FacadeTest : public ::testing::Test {
  protected:
    FacadeTest() { rig.Load(); }

    KAVOPlatformManager& facade() { return *rig.facade; }

    PlatformRig rig;
};

// --- Loading ---

TEST_F(FacadeTest, LoadingTakesInTheProductAndStartsTheManagersInOrder) {
    EXPECT_TRUE(facade().IsInitialized());
    EXPECT_EQ(facade().GetAppProductName(), "numbrawl-1");
    EXPECT_EQ(facade().ScoreEventName(), "numbrawl-score");
    EXPECT_EQ(facade().GetAppVersionNum(), "1.0.0");
    EXPECT_EQ(facade().AdUnitChoiceOnSecondChances, AdUnitChoice::REWARDVIDEO_ONLY);
    // Loading alone does not settle who the user is. A test that needs a guest or a member puts
    // the rig into that state itself.
    EXPECT_EQ(rig.user.userType(), UserType::Unknown);
    // This pins the whole start-up order: the tokens manager comes before authentication, and the
    // game gets its input only after the UI is set up. The 1 at the end of the events entry is the
    // number of spend event names handed over.
    EXPECT_THAT(
        rig.log.calls,
        ElementsAre("panels.HidePlatformPauseButton", "tokens.Initialize", "auth.Initialize",
                    "analytics.Initialize", "analytics.FirstLaunch",
                    "events.InitializeMainEvents:numbrawl-score|numbrawl-interstitial|1", "ui.Init",
                    "game.OnGameInteractionsAllowed:true", "panels.SetPlatformButtonColor"));
    // The lookup through the scene must find the component the connector added, not produce a
    // second one.
    EXPECT_EQ(&KAVOPlatformManager::Instance(rig.engine.GetScene()), rig.facade);
    EXPECT_EQ(rig.facade->gameObject().Name(), "IOTAPlatformBuiltIn");
    EXPECT_EQ(rig.facade->gameObject().Parent(), &rig.connector->gameObject());
}

TEST_F(FacadeTest, ASecondLoadChangesNothing) {
    // Counted after the fixture's own load, so the difference below belongs to the second load
    // alone.
    size_t calls = rig.log.calls.size();
    KAVOPlatformManager* first = rig.facade;
    rig.Load();
    EXPECT_EQ(rig.facade, first);
    // Only the connector's own steps run again: its handlers and the button colour.
    EXPECT_EQ(rig.log.calls.size(), calls + 1);
    EXPECT_EQ(rig.log.calls.back(), "panels.SetPlatformButtonColor");

    // The names and ad choices are there to be refused: had the second product data been taken in,
    // the product name would read "other".
    GameProductData other("other", "other", "", "", "", "", "", "", "", "", "", false, false,
                          AdUnitChoice::INTERSTITIAL_ONLY, AdUnitChoice::INTERSTITIAL_ONLY,
                          AdUnitChoice::INTERSTITIAL_ONLY, AdUnitChoice::INTERSTITIAL_ONLY,
                          AdUnitChoice::INTERSTITIAL_ONLY);
    facade().LoadPlatform({}, other, *rig.connector, nullptr);
    EXPECT_EQ(facade().GetAppProductName(), "numbrawl-1");
}

// --- The game ---

TEST_F(FacadeTest, TheSameTimeTwiceStopsThePlayingGame) {
    facade().StartNewGame(0);
    // Time 1.0 is new to the facade, so the game counts as playing and frame time starts to add
    // up.
    facade().UpdateGameData(1.0f, int64_t{3});
    EXPECT_TRUE(facade().PlayingGame());
    rig.Step(4);
    EXPECT_FLOAT_EQ(rig.tokens.addedTime, 4.0f / 64.0f);  // frame time accrues while playing
    // The same time as the last report means the game's clock stands still. Playing ends, and the
    // next four frames add nothing to the 0.0625 seconds collected so far.
    facade().UpdateGameData(1.0f, int64_t{3});
    EXPECT_FALSE(facade().PlayingGame());
    rig.Step(4);
    EXPECT_FLOAT_EQ(rig.tokens.addedTime, 4.0f / 64.0f);
    facade().UpdateGameData(1.5f, int64_t{4});
    EXPECT_TRUE(facade().PlayingGame());
}

// No separate resume call is needed: a report with a time that has moved on is enough to leave
// Pause.
TEST_F(FacadeTest, ReportedTimeBringsAPausedGameBackToPlaying) {
    facade().StartNewGame(0);
    facade().CallOnPauseButtonClicked();
    EXPECT_EQ(facade().CurrentGameState(), GameStates::Pause);
    facade().UpdateGameData(0.5f, int64_t{1});
    EXPECT_EQ(facade().CurrentGameState(), GameStates::Playing);
}

TEST_F(FacadeTest, AScoreFractionAboveOneIsIgnored) {
    facade().StartNewGame(0);
    // The float overload takes the score as a share of the maximum tokens per game. With the
    // fake's maximum of 100, 0.5 becomes 50; an int64_t score is passed on as it is, which is why
    // the tests spell out int64_t.
    facade().UpdateGameData(1.0f, 0.5f);
    EXPECT_EQ(rig.log.StartingWith("tokens.UpdateGameData"),
              std::vector<std::string>{"tokens.UpdateGameData:50"});
    // Both fractions lie above one and are dropped rather than cut down to one, so neither the
    // update nor the end of the game reaches the tokens manager.
    facade().UpdateGameData(2.0f, 1.01f);
    facade().EndGame(3.0f, 1.5f, false, 0, GameStates::GameOver);
    EXPECT_EQ(rig.log.StartingWith("tokens.UpdateGameData").size(), 1u);
    EXPECT_TRUE(rig.log.StartingWith("tokens.GameOver").empty());
    // A maximum of 30 makes the product fractional. Rounding to nearest would give 15, so the
    // expected 16 shows that a fraction is carried up to the next whole token.
    rig.tokens.maxTokens = 30;
    facade().EndGame(3.0f, 0.51f, false, 2, GameStates::GameOver);  // 15.3 rounds up
    EXPECT_EQ(rig.log.StartingWith("tokens.GameOver"),
              std::vector<std::string>{"tokens.GameOver:16|2"});
}

TEST_F(FacadeTest, AGameStartsAndEnds) {
    rig.log.calls.clear();
    facade().StartNewGame(3);
    EXPECT_EQ(facade().CurrentGameState(), GameStates::Playing);
    // The true argument asks for an ad after the game, which leads to PrepareToShowAd instead of
    // the promotion overlay.
    facade().EndGame(12.0f, int64_t{40}, true, 3, GameStates::GameOver);
    EXPECT_EQ(facade().CurrentGameState(), GameStates::GameOver);
    EXPECT_FALSE(facade().PlayingGame());
    // The tokens manager hears the final score before the ad is prepared, and the analytics event
    // for the end comes last. Level 3 appears in both analytics entries.
    EXPECT_THAT(rig.log.calls,
                ElementsAre("tokens.NewGameStarted", "panels.ShowPlatformPauseButton",
                            "analytics.game:start_game|level=3", "tokens.GameOver:40|3",
                            "ads.PrepareToShowAd:GAMEOVER", "panels.HidePlatformPauseButton",
                            "analytics.game:end_game|level=3"));
    EXPECT_TRUE(rig.log.StartingWith("tokens.Reward").empty());  // nothing at game end
}

TEST_F(FacadeTest, AGameEndedWithoutAnAdOpensThePromotionAndHoldsTheGameInput) {
    facade().StartNewGame(0);
    rig.log.calls.clear();
    facade().EndGame(5.0f, int64_t{2}, false, 0, GameStates::GameOver);
    // The game's input is turned off once the overlay is up. With level 0 the analytics event
    // carries no level parameter, unlike the level=3 of a numbered level.
    EXPECT_THAT(rig.log.calls,
                ElementsAre("tokens.GameOver:2|0", "panels.HidePlatformPauseButton",
                            "ui.ShowAfterGamePlayOverlay", "game.OnGameInteractionsAllowed:false",
                            "analytics.game:end_game"));
    // Runs the callback the fake kept when the overlay opened, as if the player had closed the
    // promotion. Only then does the game get its input back.
    rig.ui.onClosed();
    EXPECT_EQ(rig.log.calls.back(), "game.OnGameInteractionsAllowed:true");
    // A new game closes an overlay that is still open.
    rig.ui.open = true;
    facade().StartNewGame(0);
    EXPECT_TRUE(rig.log.Has("ui.CloseNonGameOverlayUI"));
}

TEST_F(FacadeTest, TheMenuHidesThePauseButtonAndClosesThePromotion) {
    facade().StartNewGame(0);
    rig.ui.open = true;
    rig.log.calls.clear();
    // The first call does all the work; the repeated state must add nothing, so the log holds two
    // entries and not four.
    facade().OnGameStateChange(GameStates::MapOrMenu);
    facade().OnGameStateChange(GameStates::MapOrMenu);  // no change: nothing
    EXPECT_THAT(rig.log.calls,
                ElementsAre("panels.HidePlatformPauseButton", "ui.CloseNonGameOverlayUI"));
}

// --- Ads ---

class AdTest : public FacadeTest {
  protected:
    // Ad tests begin after a finished game that scored 20 and asked for an ad, so there is
    // something to credit. Clearing the log last leaves only the calls made by the ad itself.
    AdTest() {
        // The slot is a static member of the connector, shared by every instance, and the lambda
        // refers to this fixture. It must not be run once the fixture is gone.
        KAVOPlatformGameConnector::OnAdClosed.Set([this] { rig.log.Add("game.closed"); });
        facade().StartNewGame(0);
        facade().EndGame(5.0f, int64_t{20}, true, 0, GameStates::GameOver);
        rig.log.calls.clear();
    }

    // Asks for the award and gives each outcome its own log entry: closed, failed, rewarded, in
    // that order of arguments.
    void ShowGameOverAd() {
        rig.connector->ShowGameOverAd(
            true, [this] { rig.log.Add("game.closed"); }, [this] { rig.log.Add("game.failed"); },
            [this] { rig.log.Add("game.rewarded"); });
    }
};

// The fake has no ad ready by default. The game hears the failure before the call returns, the
// next ad unit is requested, and PlayAd is not reached.
TEST_F(AdTest, WithNoReadyAdTheFailureHandlerRunsAtOnceAndNothingIsCredited) {
    ShowGameOverAd();
    EXPECT_TRUE(rig.log.Has("game.failed"));
    EXPECT_FALSE(rig.log.Has("game.closed"));
    EXPECT_FALSE(rig.log.Has("ads.PlayAd:GAMEOVER"));
    EXPECT_TRUE(rig.log.Has("ads.UpdateNextAdUnit:GAMEOVER"));
    EXPECT_TRUE(rig.log.Has("analytics.adFailed:GAMEOVER|INTERSTITIAL"));
    // Ten more frames rule out a credit that would arrive late.
    rig.Step(10);
    EXPECT_TRUE(rig.log.StartingWith("tokens.Reward").empty());
    EXPECT_FALSE(facade().AdRequested());
}

// Builds its own rig because the fixture loads one with the default options, and this case needs
// the ad manager left out before loading.
TEST(AdWithoutAdManager, TheGameStillHearsTheFailure) {
    PlatformRig rig(PlatformRig::Options{.ads = false});
    rig.Load();
    rig.facade->StartNewGame(0);
    EXPECT_FALSE(rig.connector->IsGameOverAdReady());
    rig.connector->ShowSecondChanceAd(
        true, [&] { rig.log.Add("game.closed"); }, [&] { rig.log.Add("game.failed"); }, {});
    // Exactly one failure call: a game waiting for the outcome must neither hang nor be told
    // twice.
    EXPECT_EQ(rig.log.Count("game.failed"), 1u);
    EXPECT_TRUE(rig.log.StartingWith("tokens.Reward").empty());
}

TEST_F(AdTest, AnInterstitialCreditsWhenItCloses) {
    rig.ads.ready = true;
    ShowGameOverAd();
    // The token request values are set before the ad starts, since an interstitial's close is what
    // triggers the credit.
    EXPECT_THAT(rig.log.calls,
                ElementsAre("analytics.adRequest:true|GAMEOVER",
                            "tokens.SetTokenRequestValues:false", "ads.PlayAd:GAMEOVER"));
    EXPECT_TRUE(facade().AdRequested());
    // FakeAdManager::PlayAd only logs, so the test reports the close in place of the ad network.
    facade().OnAdClosed(AdUnit::INTERSTITIAL);
    EXPECT_EQ(rig.log.Count("tokens.Reward"), 1u);
    EXPECT_TRUE(rig.log.Has("game.closed"));
    EXPECT_TRUE(rig.log.Has("analytics.adClosed:GAMEOVER|INTERSTITIAL"));
}

TEST_F(AdTest, ARewardedVideoCreditsOnSuccessNotOnClose) {
    rig.ads.ready = true;
    rig.ads.unit = AdUnit::REWARDVIDEO;
    ShowGameOverAd();
    // Closing a rewarded video tells the game but credits nothing, because the player may have
    // left before earning the reward.
    facade().OnAdClosed(AdUnit::REWARDVIDEO);
    EXPECT_TRUE(rig.log.StartingWith("tokens.Reward").empty());
    EXPECT_TRUE(rig.log.Has("game.closed"));
    // The credit depends on the success report, and it still counts when that report comes after
    // the close.
    facade().OnAdRewardSuccess(AdUnit::REWARDVIDEO);
    EXPECT_EQ(rig.log.Count("tokens.Reward"), 1u);
    EXPECT_TRUE(rig.log.Has("game.rewarded"));
}

TEST_F(AdTest, AnAdNotAskedToAwardCreditsNothing) {
    rig.ads.ready = true;
    // Without the award flag the token request values are not prepared, and the close of an
    // interstitial, which would credit otherwise, leaves the tokens alone. The empty handlers must
    // be accepted too.
    rig.connector->ShowGameOverAd(false, {}, {}, {});
    facade().OnAdClosed(AdUnit::INTERSTITIAL);
    EXPECT_TRUE(rig.log.StartingWith("tokens.Reward").empty());
    EXPECT_FALSE(rig.log.Has("tokens.SetTokenRequestValues:false"));
    EXPECT_FALSE(rig.log.Has("game.closed"));  // ShowAd replaced the slot with an empty one
}

// The answer may be the same each time, but every question counts as a request of its own: three
// for GAMEOVER give three entries, and the false marks that no ad was ready.
TEST_F(AdTest, EveryReadinessQuestionIsRecorded) {
    rig.connector->IsGameOverAdReady();
    rig.connector->IsGameOverAdReady();
    rig.connector->IsGameOverAdReady();
    rig.connector->IsInGameRewardAdReady();
    EXPECT_EQ(rig.log.Count("analytics.adRequest:false|GAMEOVER"), 3u);
    EXPECT_EQ(rig.log.Count("analytics.adRequest:false|INGAME_REWARD"), 1u);
}

TEST_F(AdTest, FailuresReportThePlacementOfTheRequestThatFailed) {
    // An ad that started and then failed in the mediation is reported for its placement.
    rig.ads.ready = true;
    rig.connector->ShowSecondChanceAd(false, {}, {}, {});
    // The placement comes from the request the facade remembers, the ad unit from this report. The
    // fake's current unit is still INTERSTITIAL, yet REWARDVIDEO is what gets recorded.
    rig.facade->OnAdFailedToPlay(AdUnit::REWARDVIDEO);
    EXPECT_EQ(rig.log.Count("ads.UpdateNextAdUnit:TRYAGAIN"), 1u);
    EXPECT_EQ(rig.log.Count("analytics.adFailed:TRYAGAIN|REWARDVIDEO"), 1u);

    // A request with nothing ready is reported for its own placement, not the last one that
    // played.
    rig.ads.ready = false;
    // TRYAGAIN is still the last placement that played. Its count staying at one shows that the
    // new failure was not booked on it.
    ShowGameOverAd();
    EXPECT_EQ(rig.log.Count("ads.UpdateNextAdUnit:GAMEOVER"), 1u);
    EXPECT_EQ(rig.log.Count("ads.UpdateNextAdUnit:TRYAGAIN"), 1u);
    EXPECT_EQ(rig.log.Count("analytics.adFailed:GAMEOVER|INTERSTITIAL"), 1u);
    EXPECT_TRUE(rig.log.Has("game.failed"));
}

// --- Spending and the user ---

TEST_F(FacadeTest, AGuestCannotSpendAndHearsSoAtOnce) {
    rig.BecomeGuest();
    // The fake event manager says every item is affordable, so the refusal here comes from the
    // user being a guest and not from the price.
    EXPECT_FALSE(rig.connector->CanSpendTokens(0));
    EXPECT_FALSE(rig.connector->UserIsValid());
    // The failure handler must have run by the time this returns, without a request to the tokens
    // manager.
    rig.connector->SpendTokens([&] { rig.log.Add("game.spent"); },
                               [&] { rig.log.Add("game.notSpent"); }, 0);
    EXPECT_TRUE(rig.log.Has("game.notSpent"));
    EXPECT_TRUE(rig.log.StartingWith("tokens.SpendTokens").empty());
}

TEST_F(FacadeTest, AMemberSpendsThroughTheTokensManager) {
    rig.SignInMember();
    EXPECT_TRUE(rig.connector->UserIsValid());
    EXPECT_TRUE(rig.connector->CanSpendTokens(0));
    // The 50 is the fake event manager's fixed answer, which shows that the connector passes the
    // amount through unchanged.
    EXPECT_EQ(rig.connector->GetSpendEventTokenAmount(0), 50);
    rig.connector->SpendTokens([&] { rig.log.Add("game.spent"); },
                               [&] { rig.log.Add("game.notSpent"); }, 0);
    EXPECT_TRUE(rig.log.Has("tokens.SpendTokens:0"));
    // The fake only records the spend, so the game's success handler waits until the test reports
    // the result.
    facade().OnSpendTokensSuccess();
    EXPECT_TRUE(rig.log.Has("game.spent"));
    EXPECT_FALSE(rig.log.Has("game.notSpent"));
}

TEST_F(FacadeTest, SignOutClearsTheAccountAndTheBalanceAndLogsThePanelsOut) {
    rig.SignInMember();
    rig.log.calls.clear();
    facade().LogoutUser(PanelTypes::Login);
    EXPECT_EQ(rig.user.userType(), UserType::Guest);
    // An id of -1 stands for no account.
    EXPECT_EQ(rig.user.UserID(), -1);
    // The balance is cleared before the panels redraw their numbers; in the reverse order they
    // could still show the former user's amounts. The 3 is the numeric value of PanelTypes::Login.
    EXPECT_THAT(rig.log.calls, ElementsAre("balance.ClearDataOnUserLogout", "panels.Logout:3",
                                           "panels.UpdateUIWithNewNumbers"));
}

TEST_F(FacadeTest, TheLanguageComesFromTheAccountRecord) {
    // Without a chosen language the answer falls back to "en".
    EXPECT_EQ(rig.connector->GetUserCurrentLanguageCode(), "en");
    rig.user.SetNewLanguageChoice(4, "de-DE");
    EXPECT_EQ(rig.connector->GetUserCurrentLanguageCode(), "de-DE");
    facade().OnLocalizationLanguageChange("de-DE");
    EXPECT_TRUE(rig.log.Has("game.OnLocalizationChange:de-DE"));
}

TEST_F(FacadeTest, TheAutomaticSignInIsTriedEachFrameUntilItIsComplete) {
    rig.Step(3);
    // One attempt per frame while the sign-in is incomplete: three frames, three attempts.
    EXPECT_EQ(rig.log.Count("auth.AttemptAutoLogin"), 3u);
    rig.auth.complete = true;
    rig.Step(3);
    EXPECT_EQ(rig.log.Count("auth.AttemptAutoLogin"), 3u);
    // Set back to incomplete so that the client's state is the only thing left to hold the
    // attempts back.
    rig.auth.complete = false;
    rig.auth.safe = false;  // the auth service client is not ready
    rig.Step(3);
    EXPECT_EQ(rig.log.Count("auth.AttemptAutoLogin"), 3u);
}

// --- Platform panels ---

TEST_F(FacadeTest, OpeningThePlatformPausesTheGameAndSwitchesTheInput) {
    // Declared before the rig and so destroyed after it, because the connector is given a pointer
    // to this root's event system.
    engine::UIRoot root;
    engine::EventSystem& events = root.Events();
    // A threshold of the game's own, so that its return after closing can be seen.
    events.SetPixelDragThreshold(3);
    // The event system is handed over before loading, and the fixture's rig is already loaded, so
    // this test needs a second one.
    PlatformRig other;
    other.connector->SetGameEventSystem(&events);
    other.Load();
    other.facade->StartNewGame(0);
    other.facade->UpdateGameData(1.0f, int64_t{1});
    other.facade->CallOnPlatformPanelsOpens();
    EXPECT_EQ(events.pixelDragThreshold(), EventSystemController::_platformDragThreshold);
    EXPECT_FALSE(other.facade->PlayingGame());
    EXPECT_EQ(other.facade->CurrentGameState(), GameStates::Pause);
    EXPECT_TRUE(other.log.Has("game.OnPlatformOpened"));
    EXPECT_TRUE(other.log.Has("ui.OnPlatformOpen"));
    EXPECT_TRUE(other.log.Has("analytics.platform:platform_opened"));

    other.facade->CallOnPlatformPanelsClosed();
    EXPECT_EQ(events.pixelDragThreshold(), 3);
    // Closing the panels gives back the input but does not resume the game; it stays in Pause
    // until something moves it on.
    EXPECT_EQ(other.facade->CurrentGameState(), GameStates::Pause);  // unchanged
    EXPECT_TRUE(other.log.Has("game.OnPlatformClosed"));
    EXPECT_TRUE(other.log.Has("analytics.platform:platform_closed"));

    other.facade->CallOnPauseButtonClicked();
    EXPECT_TRUE(other.log.Has("game.OnPauseButtonClicked"));
    EXPECT_TRUE(other.log.Has("analytics.platform:pause_clicked"));
}

// --- Pot and clock ---

class PotClockTest : public FacadeTest {
  protected:
    // Product information whose pot ended `secondsAgo` before the device's clock.
    void PotEndedSecondsAgo(int secondsAgo) {
        // Measured from the fake clock, so the distance is exact: 179 puts the end 179 seconds
        // before the device's present time.
        engine::DateTime end =
            engine::DateTime::FromUtcTime(rig.clock.UtcNow() - std::chrono::seconds(secondsAgo));
        // The start lies seven days before the end and moves with it. Two calls with different
        // values therefore give different starts, which is what makes the facade read the times
        // again.
        engine::DateTime start = engine::DateTime::FromUtcTime(
            rig.clock.UtcNow() - std::chrono::hours(24 * 7) - std::chrono::seconds(secondsAgo));
        rig.parts.systemManager->OnProductInfoSuccess(
            ProductInfoBody("1.0.0", 1.0f, start.ToIsoString(), end.ToIsoString()));
    }
};

// The limit is 180 seconds: an end 179 seconds back is accepted, 181 is an error. The exact limit
// is not tested.
TEST_F(PotClockTest, ThreeMinutesPastTheEndIsTheLimit) {
    PotEndedSecondsAgo(179);
    // Called for its effect: reading the pot time is what runs the clock check.
    facade().PotEndDateTime();
    EXPECT_FALSE(facade().ErrorWithPotTime());
    PotEndedSecondsAgo(181);  // a new pot start: the times are read again
    facade().PotEndDateTime();
    EXPECT_TRUE(facade().ErrorWithPotTime());
}

TEST_F(PotClockTest, TheClockIsCheckedWhenThePotIsReadNotWhenItArrives) {
    PotEndedSecondsAgo(600);
    rig.log.calls.clear();
    // Ten minutes is well past the limit, yet no error shows until one of the pot times is read.
    EXPECT_FALSE(facade().ErrorWithPotTime());
    facade().PotStartDateTime();
    EXPECT_TRUE(facade().ErrorWithPotTime());
    // Finding the error refreshes the panels, once per set of pot times and not once per read.
    EXPECT_EQ(rig.log.Count("panels.UpdateUIWithNewNumbers"), 1u);
    facade().PotEndDateTime();  // parsed already: nothing more
    EXPECT_EQ(rig.log.Count("panels.UpdateUIWithNewNumbers"), 1u);
}

TEST_F(PotClockTest, AnUnparsableEndIsAnError) {
    // The end lacks the T and the Z of the expected form, so it comes back empty and counts as an
    // error. The start is parsed on its own and stays usable.
    rig.parts.systemManager->OnProductInfoSuccess(
        ProductInfoBody("1.0.0", 1.0f, "2023-11-14T00:00:00.000Z", "2023-11-21 00:00:00"));
    EXPECT_TRUE(facade().PotEndDateTime().IsEmpty());
    EXPECT_TRUE(facade().ErrorWithPotTime());
    EXPECT_FALSE(facade().PotStartDateTime().IsEmpty());
}

TEST_F(PotClockTest, PotTimesAreShownInTheDevicesLocalTime) {
    rig.clock.SetLocalOffset(std::chrono::hours(2));
    rig.parts.systemManager->OnProductInfoSuccess(
        ProductInfoBody("1.0.0", 1.0f, "2023-11-14T00:00:00.000Z", "2023-11-21T00:00:00.000Z"));
    // Midnight UTC plus the two-hour offset gives 02:00. The Z is only part of the output format;
    // the value is local time.
    EXPECT_EQ(facade().PotStartDateTime().ToIsoString(), "2023-11-14T02:00:00.000Z");
    EXPECT_EQ(facade().PotEndDateTime().ToIsoString(), "2023-11-21T02:00:00.000Z");
    EXPECT_FALSE(facade().ErrorWithPotTime());
}

// No data is a different case from an end that cannot be parsed: the date is empty in both, but
// only the latter is an error.
TEST_F(PotClockTest, WithoutProductInformationThereIsNoPot) {
    EXPECT_TRUE(facade().PotEndDateTime().IsEmpty());
    EXPECT_FALSE(facade().ErrorWithPotTime());
}

TEST_F(PotClockTest, TheDeviceTimePopUpOpensAtMostOncePerRun) {
    facade().ShowDeviceTimeErrorMessage();
    facade().ShowDeviceTimeErrorMessage();
    facade().ShowDeviceTimeErrorMessage();
    // The 42 is the pop-up type as a number, the way FakePopUpManager writes it. Three calls leave
    // one entry.
    EXPECT_EQ(rig.log.Count("popups.OneButton:42"), 1u);
    EXPECT_TRUE(facade().ShownDeviceTimeErrorMessage);
}

}  // namespace
}  // namespace kavo::testing

namespace kavo::testing {
namespace {

// --- Cameras and frame rate ---

// --- Nothing wired ---

// Every collaborator may be missing. A facade with none at all still plays a game through: a
// question gets its answer for "none", and the game hears the outcome it waits for.
TEST(FacadeWithNothingWired, AnswersEveryQuestionAndTheGameHearsItsOutcomes) {
    // Built by hand, since PlatformRig would supply the collaborators this test leaves out. The
    // clock is declared before the engine that refers to it and so outlives it.
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, 1.0 / 64.0, &clock};
    CallLog log;
    KAVOPlatformManager* facade = nullptr;
    // The connector takes a function that adds the facade to the object it is given. The pointer
    // is filled in only when LoadPlatform runs it, hence the null check afterwards.
    auto& connector =
        engine.GetScene().CreateObject("Game").AddComponent<KAVOPlatformGameConnector>(
            PlatformRig::Settings(), [&](engine::GameObject& parent) -> PlatformFacade* {
                facade = &parent.AddComponent<KAVOPlatformManager>();
                return facade;
            });
    connector.LoadPlatform(
        {}, [&] { log.Add("game.opened"); }, [] {}, [] {}, [](const std::string&) {},
        [&](bool allowed) { log.Add(allowed ? "game.input.on" : "game.input.off"); });
    ASSERT_NE(facade, nullptr);
    EXPECT_TRUE(facade->IsInitialized());
    EXPECT_EQ(log.Count("game.input.on"), 1u);

    connector.StartNewGamePlay(1);
    connector.UpdateGameData(1.0f, int64_t{3});
    // A fraction has no maximum to be scaled by here, and the call must still go through.
    connector.UpdateGameData(2.0f, 0.5f);
    runner.Step(4);
    EXPECT_FALSE(connector.IsGameOverAdReady());
    connector.ShowGameOverAd(
        true, [&] { log.Add("game.ad.closed"); }, [&] { log.Add("game.ad.failed"); }, {});
    // With no ad manager the request counts as failed, so the game is not left waiting for an ad.
    EXPECT_EQ(log.Count("game.ad.failed"), 1u);
    connector.EndCurrentGamePlay(3.0f, int64_t{5}, false, GameStates::GameOver, 1);

    EXPECT_FALSE(connector.CanSpendTokens(0));
    EXPECT_EQ(connector.GetSpendEventTokenAmount(0), 0);
    connector.SpendTokens([&] { log.Add("game.spent"); }, [&] { log.Add("game.spend.failed"); }, 0);
    EXPECT_EQ(log.Count("game.spend.failed"), 1u);
    EXPECT_EQ(log.Count("game.spent"), 0u);
    EXPECT_FALSE(connector.UserIsValid());
    EXPECT_EQ(connector.GetUserCurrentLanguageCode(), "en");

    EXPECT_EQ(facade->GetSpendEventTokenName(0), "");
    EXPECT_EQ(facade->GetUserReferredTokenAmount(), 0);
    EXPECT_EQ(facade->PotStartDateTime(), engine::DateTime());
    EXPECT_FALSE(facade->ErrorWithPotTime());
    EXPECT_FALSE(facade->CanEarnActiveCredits());
    facade->ShowDeviceTimeErrorMessage();
    EXPECT_FALSE(facade->ShownDeviceTimeErrorMessage);  // no pop-up could open

    facade->CallOnPlatformPanelsOpens();
    EXPECT_EQ(log.Count("game.opened"), 1u);
    facade->CallOnPlatformPanelsClosed();
    facade->LogoutUser();
    // Without an account record the start-up sequence has no user to run for.
    facade->CheckSDKAndDataInitComplete();
    EXPECT_FALSE(facade->SDKAndDataInitializationComplete);
    // Pausing and resuming, with a frame after each, has to get by without any manager to notify.
    engine.SetApplicationPaused(true);
    runner.Step();
    engine.SetApplicationPaused(false);
    runner.Step();
    // The handlers are static and capture the local log by reference, so they are cleared before
    // the log goes out of scope.
    KAVOPlatformGameConnector::ClearHandlers();
}

TEST(CameraStack, PutsThePlatformAboveTheGameOnlyWhenAsked) {
    engine::UIRoot ui;
    PlatformRig rig;
    engine::Scene& scene = rig.engine.GetScene();
    auto& platform = scene.CreateObject("PlatformCanvas").AddComponent<engine::Canvas>(ui);
    auto& front = scene.CreateObject("FrontCanvas").AddComponent<engine::Canvas>(ui);
    auto& game = scene.CreateObject("GameCanvas").AddComponent<engine::Canvas>(ui);
    // Starting orders of 3 and 4 differ from those set later, so a move cannot go unnoticed.
    platform.SetSortingOrder(3);
    front.SetSortingOrder(4);
    rig.Load();
    CameraManager& cameras = *rig.parts.cameraManager;
    cameras.SetPlatformCameras(&platform, &front, nullptr);

    cameras.SetCameras({&game});  // not asked to adjust: nothing moves
    EXPECT_EQ(platform.sortingOrder(), 3);
    EXPECT_EQ(cameras.GameCameras().size(), 1u);
    cameras.SetCameras({});  // an empty list keeps the last one
    EXPECT_EQ(cameras.GameCameras().size(), 1u);

    // With a depth given, the platform canvas takes that number, 40, and the front canvas sits two
    // below it at 38.
    rig.facade->SetCameraVariables(40.0f);
    cameras.SetDevelopmentTools(nullptr);
    EXPECT_EQ(platform.sortingOrder(), 40);
    EXPECT_EQ(front.sortingOrder(), 38);

    // This constant switches the adjustment off again. The order of 1 set next would be
    // overwritten if Restack still acted.
    rig.facade->SetCameraVariables(KAVOPlatformManager::kNoCameraDepth);
    platform.SetSortingOrder(1);
    cameras.Restack();  // no depth given: nothing moves
    EXPECT_EQ(platform.sortingOrder(), 1);
}

// Counts the writes as well as keeping the value, so a test can tell one write from the same value
// being written every frame. A refresh rate of 0 means unknown.
class FakeFrameRate final : public IFrameRateControl {
  public:
    int target = 60;
    int refresh = 0;
    int sets = 0;
    int TargetFrameRate() const override { return target; }
    void SetTargetFrameRate(int fps) override {
        target = fps;
        ++sets;
    }
    int ScreenRefreshRate() const override { return refresh; }
};

TEST(FrameRate, FollowsTheScreensRefreshRate) {
    engine::FakeClock clock;
    engine::Engine engine(clock);
    FakeFrameRate rate;
    auto& quality = engine.GetScene().CreateObject("Quality").AddComponent<QualityManager>();
    quality.SetFrameRateControl(&rate);
    engine.StepFrame(1.0 / 64);
    EXPECT_EQ(rate.sets, 0);  // an unknown refresh rate changes nothing
    rate.refresh = 90;
    // The first frame finds 60 against a refresh rate of 90 and writes; the second finds 90
    // already set and leaves it, so one write is counted.
    engine.StepFrame(1.0 / 64);
    engine.StepFrame(1.0 / 64);
    EXPECT_EQ(rate.target, 90);
    EXPECT_EQ(rate.sets, 1);
}

}  // namespace
}  // namespace kavo::testing
