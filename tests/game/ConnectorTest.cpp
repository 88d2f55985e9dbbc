// The game connector with and without a platform behind it.
#include "platform/core/KAVOPlatformGameConnector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/core/PlatformDebugConsole.h"

namespace Numbrawl {
namespace {

using kavo::AdPlacementType;
using kavo::AdUnit;
using kavo::AdUnitChoice;
using kavo::KAVOPlatformGameConnector;
using testing::RecordingPlatform;

// Drives the game connector directly, mostly against a recording platform and in places with no
// platform at all. The settings built here go into a connector component on a scene object; Load
// then stores the test's handlers and, if a template was given, builds the platform. Calls made on
// the connector are checked in the platform's record, while the platform's callbacks are played by
// calling the connector's On methods and show up as strings in one shared list. Load has to come
// before those callbacks, because it fills the handler slots, which are static and must be empty
// again once a scene ends.
KAVOPlatformGameConnector::Settings ProductSettings() {
    KAVOPlatformGameConnector::Settings s;
    s.productName = "Numbrawl";
    s.gameName = "Numbrawl";
    s.scoreEvent = "numbrawl_score";
    s.platformButtonColor = engine::Color::FromHex(0x8C7BFF);
    return s;
}

class Connector : public ::testing::Test {
  protected:
    // Without a platform the template is default-constructed, and that is what makes the connector
    // load nothing. With one, the recording template sets the fixture's platform pointer, which
    // stays null until the connector builds the platform in Load.
    KAVOPlatformGameConnector& Make(bool withPlatform,
                                    KAVOPlatformGameConnector::Settings s = ProductSettings()) {
        auto& object = engine.GetScene().CreateObject("KAVOPlatformGameConnector");
        return object.AddComponent<KAVOPlatformGameConnector>(
            s, withPlatform ? RecordingPlatform::Template(platform)
                            : KAVOPlatformGameConnector::PlatformTemplate{});
    }
    // Every handler appends its own text to heard, so one comparison checks both which handlers
    // ran and in what order.
    void Load(KAVOPlatformGameConnector& c) {
        c.LoadPlatform(
            {}, [this] { heard.push_back("opened"); }, [this] { heard.push_back("closed"); },
            [this] { heard.push_back("pause"); },
            [this](const std::string& code) { heard.push_back("language " + code); },
            [this](bool on) { heard.push_back(on ? "interactions on" : "interactions off"); });
    }

    // Declared before the engine because the engine is constructed from it; members are destroyed
    // in reverse order, so the clock also outlives the engine.
    engine::FakeClock clock;
    engine::Engine engine{clock};
    RecordingPlatform* platform = nullptr;
    std::vector<std::string> heard;
};

TEST_F(Connector, WithoutAPlatformEveryCallReachesNothingAndNoAdIsReady) {
    KAVOPlatformGameConnector& c = Make(false);
    Load(c);
    EXPECT_EQ(c.Platform(), nullptr);
    c.StartNewGamePlay(0);
    c.UpdateGameData(1.5f, int64_t{3});
    c.EndCurrentGamePlay(2.0f, int64_t{3}, false, kavo::GameStates::GameOver, 0);
    EXPECT_FALSE(c.IsGameOverAdReady());
    EXPECT_FALSE(c.IsSecondChancesAdReady());
    EXPECT_FALSE(c.IsMidGameAdReady());
    EXPECT_FALSE(c.IsLevelCompleteAdReady());
    EXPECT_FALSE(c.IsInGameRewardAdReady());
    EXPECT_FALSE(c.UserIsValid());
    EXPECT_FALSE(c.CanSpendTokens(0));
    EXPECT_EQ(c.GetSpendEventTokenAmount(0), 0);
    // "en" is the fallback. The recording platform answers "fr", so the two sources of the code
    // cannot be confused.
    EXPECT_EQ(c.GetUserCurrentLanguageCode(), "en");
    // A game waiting for an ad or a spend hears at once that there is none.
    c.ShowGameOverAd(
        true, [&] { heard.push_back("ad closed"); }, [&] { heard.push_back("ad failed"); }, {});
    c.SpendTokens([&] { heard.push_back("spent"); }, [&] { heard.push_back("spend failed"); }, 0);
    // The handlers are still in their slots for when the platform calls back.
    c.OnPlatformHasOpened();
    c.OnPauseButtonWasClicked();
    c.OnLocalizationLanguageChange("fr");
    c.ChangeGameInteractionsAllowed(false);
    // The two failures come first because they are raised inside the calls themselves. "ad closed"
    // and "spent" must be absent: without a platform only the failure side of a request runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"ad failed", "spend failed", "opened", "pause",
                                               "language fr", "interactions off"}));
}

TEST_F(Connector, LoadingBuildsThePlatformOnceAndHandsItTheProduct) {
    KAVOPlatformGameConnector& c = Make(true);
    Load(c);
    ASSERT_NE(platform, nullptr);
    // Kept for comparison, since building a second platform would overwrite the fixture's pointer.
    RecordingPlatform* first = platform;
    EXPECT_EQ(c.Platform(), first);
    // The exact list also shows that no camera call is made while adjustCameraProperties keeps its
    // default.
    EXPECT_EQ(platform->calls,
              (std::vector<std::string>{"LoadPlatform", "SetPlatformButtonColor"}));
    EXPECT_EQ(platform->loadedProductName, "Numbrawl");
    EXPECT_EQ(platform->connector, &c);
    EXPECT_EQ(platform->buttonColors.back(), engine::Color::FromHex(0x8C7BFF));
    Load(c);
    EXPECT_EQ(platform, first) << "the platform is built once";
    // Both values come from the platform; without one the same getters give "en" and 0.
    EXPECT_EQ(c.GetUserCurrentLanguageCode(), "fr");
    EXPECT_EQ(c.GetSpendEventTokenAmount(1), 7);
}

TEST_F(Connector, CameraSettingsAreHandedOverOnlyWhenAsked) {
    auto s = ProductSettings();
    s.adjustCameraProperties = true;
    s.platformCameraDepth = 12.5f;
    KAVOPlatformGameConnector& c = Make(true, s);
    Load(c);
    // The camera call has to be the first one, ahead of LoadPlatform, so the platform already has
    // its camera settings when it loads.
    EXPECT_EQ(platform->calls.front(), "SetCameraVariables");
    EXPECT_EQ(platform->cameraDepths, std::vector<float>{12.5f});
}

TEST_F(Connector, EachOperationReachesTheMatchingFacadeCall) {
    KAVOPlatformGameConnector& c = Make(true);
    Load(c);
    // Drops the calls made by loading, so the list below holds only the operations of this test.
    platform->calls.clear();
    c.StartNewGamePlay(3);
    c.UpdateGameData(1.0f, int64_t{4});
    // The type of the second argument picks the overload: int64_t is a score, float a percentage.
    // The expected list names only the percentage form of UpdateGameData; the integer form adds no
    // entry to calls.
    c.UpdateGameData(1.0f, 0.5f);
    c.EndCurrentGamePlay(9.0f, int64_t{4}, true, kavo::GameStates::GameOver, 3);
    c.EndCurrentGamePlay(9.0f, 0.5f, true, kavo::GameStates::GameOver, 3);
    c.UpdateGameState(kavo::GameStates::MapOrMenu);
    c.SpendTokens({}, {}, 2);
    EXPECT_EQ(platform->calls,
              (std::vector<std::string>{"StartNewGame", "UpdateGameData(percent)", "EndGame",
                                        "EndGame(percent)", "OnGameStateChange", "SpendTokens"}));
    EXPECT_EQ(platform->starts, std::vector<int32_t>{3});
    // Two games are ended above but one record is expected: the percentage form shows up in calls
    // and not in ends.
    ASSERT_EQ(platform->ends.size(), 1u);
    EXPECT_EQ(platform->ends[0].level, 3);
    EXPECT_TRUE(platform->ends[0].prepareToShowAds);
}

TEST_F(Connector, ShowingAnAdReplacesTheAdHandlers) {
    KAVOPlatformGameConnector& c = Make(true);
    Load(c);
    platform->adReady = true;
    EXPECT_TRUE(c.IsGameOverAdReady());
    c.ShowGameOverAd(
        true, [this] { heard.push_back("closed 1"); }, [this] { heard.push_back("failed 1"); },
        [this] { heard.push_back("reward 1"); });
    ASSERT_EQ(platform->ads.size(), 1u);
    EXPECT_EQ(platform->ads[0].placement, AdPlacementType::GAMEOVER);
    EXPECT_TRUE(platform->ads[0].awardScoreTokens);
    // Passes only a closed handler. The empty failed and reward handlers must wipe the ones left
    // by the first ad, not leave them in place.
    c.ShowSecondChanceAd(false, [this] { heard.push_back("closed 2"); }, {}, {});
    EXPECT_EQ(platform->ads[1].placement, AdPlacementType::TRYAGAIN);
    // All three outcomes are raised for the second ad. A slot that kept its old handler would add
    // "failed 1" or "reward 1" to the list.
    c.OnAdClosedEvent(AdPlacementType::TRYAGAIN, AdUnit::REWARDVIDEO,
                      AdUnitChoice::REWARDVIDEO_ONLY);
    c.OnAdFailedToShowEvent(AdPlacementType::TRYAGAIN, AdUnit::REWARDVIDEO,
                            AdUnitChoice::REWARDVIDEO_ONLY);
    c.OnAdRewardSuccessEvent(AdPlacementType::TRYAGAIN, AdUnit::REWARDVIDEO,
                             AdUnitChoice::REWARDVIDEO_ONLY);
    EXPECT_EQ(heard, std::vector<std::string>{"closed 2"}) << "an empty handler clears its slot";
}

TEST_F(Connector, AdCallbacksWriteTheirLogLinesWhenDebugOutputIsOn) {
    KAVOPlatformGameConnector& c = Make(true);
    Load(c);
    // The flag is static and so shared by every test in the process, which is why it is switched
    // off again below.
    kavo::PlatformDebugConsole::_showDebug = true;
    std::vector<std::string> lines;
    {
        // Listens only until the inner block ends. Each line arrives as a view, so it is copied
        // into a string that can still be compared after the logging call has returned.
        engine::ScopedLogListener listen(
            [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        c.OnAdClosedEvent(AdPlacementType::GAMEOVER, AdUnit::INTERSTITIAL,
                          AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL);
        c.OnAdFailedToShowEvent(AdPlacementType::MID_GAME, AdUnit::REWARDVIDEO,
                                AdUnitChoice::REWARDVIDEO_ONLY);
        c.OnSpendTokenFailed();
    }
    kavo::PlatformDebugConsole::_showDebug = false;
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "KAVOPlatformGameConnector OnAdClosedEvent() adPlacementType GAMEOVER "
                         "adUnit INTERSTITIAL adMode INTERSTIATIAL_REWARD_MUTUAL",
                         "KAVOPlatformGameConnector OnAdFailedToShowFailedEvent() adPlacementType "
                         "MID_GAME adUnit REWARDVIDEO adMode REWARDVIDEO_ONLY",
                         "KAVOPlatformGameConnector OnSpendTokenFailed()"}));
}

TEST_F(Connector, SpendingReplacesTheSpendHandlers) {
    KAVOPlatformGameConnector& c = Make(true);
    Load(c);
    c.SpendTokens([this] { heard.push_back("spent"); }, [this] { heard.push_back("refused"); }, 0);
    c.OnSpendTokenComplete();
    c.OnSpendTokenFailed();
    // Each text appears once, so SpendTokens itself ran neither handler; they ran only when the
    // two callbacks were raised.
    EXPECT_EQ(heard, (std::vector<std::string>{"spent", "refused"}));
}

TEST(HandlerSlots, AddAndRemoveCombineWithTheHandlerSet) {
    kavo::HandlerSlot<int> slot;
    std::vector<int> heard;
    EXPECT_FALSE(slot.IsSet());
    slot.Set([&](int v) { heard.push_back(v); });
    // Add puts a handler beside the one from Set and returns a token for removing it. Invoke(1)
    // therefore yields 1 and then 10, the set handler first.
    auto token = slot.Add([&](int v) { heard.push_back(v * 10); });
    slot.Invoke(1);
    slot.Remove(token);
    slot.Invoke(2);
    // Setting an empty function clears the slot, and invoking it afterwards is allowed and does
    // nothing, so 3 never reaches the list.
    slot.Set({});
    EXPECT_FALSE(slot.IsSet());
    slot.Invoke(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
}

TEST_F(Connector, TheSlotsAreEmptiedWhenTheSceneEnds) {
    {
        engine::FakeClock otherClock;
        engine::Engine other(otherClock);
        auto& object = other.GetScene().CreateObject("KAVOPlatformGameConnector");
        // No template is passed here; the slots are filled by loading even without a platform.
        auto& c = object.AddComponent<KAVOPlatformGameConnector>(ProductSettings());
        Load(c);
        EXPECT_TRUE(KAVOPlatformGameConnector::OnPlatformOpened.IsSet());
    }
    // The slots outlive any one connector. If they were not emptied with the scene, they would
    // keep handlers that capture this fixture after it is gone, and a later test could call them.
    EXPECT_FALSE(KAVOPlatformGameConnector::OnPlatformOpened.IsSet());
    EXPECT_FALSE(KAVOPlatformGameConnector::OnPauseButtonClicked.IsSet());
    EXPECT_FALSE(KAVOPlatformGameConnector::OnLocalizationChange.IsSet());
}

}  // namespace
}  // namespace Numbrawl
