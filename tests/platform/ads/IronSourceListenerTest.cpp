/*
 * Raises each callback of the ad listener by hand and checks what comes out of it. A table
 * supplies one lambda per callback; the parameterised test runs it against a freshly started rig
 * and compares three results: console lines, game-analytics records and the outcomes heard by the
 * facade. Records are cleared and console capture begins only after the rig has started, so
 * nothing from startup is counted. A separate test uses a bare engine and a spy SDK to follow a
 * pause notice from the engine through the listener to the SDK.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "tests/platform/ads/AdsRig.h"

namespace kavo::testing {
namespace {

using Strings = std::vector<std::string>;

// The first text comes back as the suffix in the expected SDK name "IronSource-net". The
// load-failed callback takes no info, so its record carries plain "IronSource".
const AdInfo kInfo{"net", "inst-1"};
// Both parts appear in the expected log text, and the records made from this error carry
// GAAdError::Offline.
const AdError kOffline{520, "offline"};
// The rewarded case expects these values in its second log line as "amount = 3 name = Coins".
const AdRewardPlacement kReward{"Home", "Coins", 3};

// One ad event as the game-analytics client receives it.
struct Recorded {
    GAAdAction action;
    GAAdType type;
    std::string sdkName;
    std::optional<GAAdError> reason;  // set: a no-ad report

    // Compares all four fields, so an absent reason differs from a present one and the vector
    // comparison in the test is exact, order included.
    bool operator==(const Recorded&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Recorded. An absent reason prints as "-", which tells a plain ad event from a no-ad report in a
// failure message.
void PrintTo(const Recorded& r, std::ostream* out) {
    *out << ToString(r.action) << "/" << ToString(r.type) << "/" << r.sdkName << "/"
         << (r.reason ? ToString(*r.reason) : "-");
}

// One SDK event: what the listener logs, which ad events it records and what the facade
// hears.
struct ListenerCase {
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // hold only letters, digits or underscores.
    const char* name;
    std::function<void(IronSourceListener&)> raise;
    // Text fragments, each of which must match exactly one captured line. A fragment that is too
    // short may match two lines and fail; lines that match no fragment go unnoticed.
    Strings logs;
    // The complete list in order. An empty list means the callback must record nothing.
    std::vector<Recorded> recorded;
    // Also complete and in order, so an empty list asserts that the facade is not told.
    Strings outcomes;
};

// Without this GoogleTest would print the raw bytes of the struct, since it holds a std::function
// and has no stream operator.
void PrintTo(const ListenerCase& c, std::ostream* out) {
    *out << c.name;
}

class IronSourceListenerTest : public ::testing::TestWithParam<ListenerCase> {};

// Runs once per table entry with its own rig, so no case sees state left by another.
TEST_P(IronSourceListenerTest, LogsRecordsAndPassesTheEventOn) {
    const ListenerCase& c = GetParam();
    AdsRig rig;
    rig.Start();
    // Drops whatever starting the rig recorded, because the comparison below covers the whole
    // list.
    rig.gameClient.records.clear();
    auto* listener = rig.mediators[0]->GetComponent<IronSourceListener>();
    // Must be fatal: the next step dereferences the pointer.
    ASSERT_NE(listener, nullptr);

    // Created after the start and before the callback, so a startup line cannot add a second match
    // to a fragment.
    ConsoleLines console;
    c.raise(*listener);

    for (const auto& text : c.logs)
        EXPECT_EQ(console.Containing(text).size(), 1u) << text;
    // Records are reduced to the fields that differ between cases; placement and user type are the
    // same for all of them and are checked inside the loop.
    std::vector<Recorded> recorded;
    for (const auto& r : rig.gameClient.records) {
        // A record of another kind, such as a progression, ends the case here rather than being
        // squeezed into the ad shape.
        ASSERT_TRUE(r.kind == GameAnalyticsRecord::Kind::Ad ||
                    r.kind == GameAnalyticsRecord::Kind::AdWithReason);
        // Stays empty for a plain ad event. Only the no-ad form fills it, so a stray reason value
        // on a plain record is not compared.
        std::optional<GAAdError> reason;
        if (r.kind == GameAnalyticsRecord::Kind::AdWithReason)
            reason = r.reason;
        else
            EXPECT_EQ(r.fields, (GameAnalyticsRecord::Fields{{"user_type", "guest"}}));
        // Expected on both forms, with and without a reason.
        EXPECT_EQ(r.placement, "GameOver");
        recorded.push_back({r.action, r.adType, r.sdkName, reason});
    }
    EXPECT_EQ(recorded, c.recorded);
    EXPECT_EQ(rig.facade.outcomes, c.outcomes);
}

using L = IronSourceListener;
constexpr auto kInt = GAAdType::Interstitial;
constexpr auto kRv = GAAdType::RewardedVideo;

// Fragments ending in "With AdInfo " leave the rest of the line unchecked, while those built with
// ToString pin it down. Traced for VideoShowFailed: kOffline and kInfo go in, two log lines come
// out, one Show record follows for "IronSource-net" with reason Offline, and the facade hears
// "failed:REWARDVIDEO". InterstitialLoadFailed also expects the mediator to begin its retry, yet
// the facade hears nothing, since no show was under way.
INSTANTIATE_TEST_SUITE_P(
    SdkEvents, IronSourceListenerTest,
    ::testing::Values(
        ListenerCase{"InitialisationCompleted",
                     [](L& l) { l.OnSdkInitializationCompleted(); },
                     {"IronSourceListener:SdkInitializationCompletedEvent"},
                     {},
                     {}},
        ListenerCase{
            "VideoAvailable",
            [](L& l) { l.OnRewardedVideoAvailable(kInfo); },
            {"IronSourceListener:RewardedVideoOnAdAvailable With AdInfo " + kInfo.ToString()},
            {{GAAdAction::Loaded, kRv, "IronSource-net", {}}},
            {}},
        ListenerCase{"VideoUnavailable",
                     [](L& l) { l.OnRewardedVideoUnavailable(); },
                     {"IronSourceListener:RewardedVideoOnAdUnavailable"},
                     {},
                     {}},
        ListenerCase{"VideoOpened",
                     [](L& l) { l.OnRewardedVideoOpened(kInfo); },
                     {"IronSourceListener:RewardedVideoOnAdOpenedEvent With AdInfo "},
                     {},
                     {}},
        ListenerCase{"VideoClosed",
                     [](L& l) { l.OnRewardedVideoClosed(kInfo); },
                     {"IronSourceListener:RewardedVideoOnAdClosedEvent With AdInfo "},
                     {},
                     {"closed:REWARDVIDEO"}},
        ListenerCase{"VideoRewarded",
                     [](L& l) { l.OnRewardedVideoRewarded(kReward, kInfo); },
                     {"IronSourceListener:RewardedVideoOnAdRewardedEvent With Placement" +
                          kReward.ToString() + "And AdInfo " + kInfo.ToString(),
                      "IronSourceListener:RewardedVideoAdRewardedEvent, amount = 3 name = Coins"},
                     {{GAAdAction::RewardReceived, kRv, "IronSource-net", {}}},
                     {"reward:REWARDVIDEO"}},
        ListenerCase{"VideoShowFailed",
                     [](L& l) { l.OnRewardedVideoShowFailed(kOffline, kInfo); },
                     {"IronSourceListener:RewardedVideoOnAdShowFailedEvent With Error" +
                          kOffline.ToString() + "And AdInfo " + kInfo.ToString(),
                      "IronSourceListener:RewardedVideoOnAdShowFailedEvent, code :  520, "
                      "description : offline"},
                     {{GAAdAction::Show, kRv, "IronSource-net", GAAdError::Offline}},
                     {"failed:REWARDVIDEO"}},
        ListenerCase{"VideoClicked",
                     [](L& l) { l.OnRewardedVideoClicked(kReward, kInfo); },
                     {"IronSourceListener:RewardedVideoOnAdClickedEvent, name = Coins"},
                     {{GAAdAction::Clicked, kRv, "IronSource-net", {}}},
                     {}},
        ListenerCase{"InterstitialReady",
                     [](L& l) { l.OnInterstitialReady(kInfo); },
                     {"IronSourceListener:InterstitialOnAdReadyEvent With AdInfo ",
                      "IronSourceMediation:InterstitialAdReadyEvent()"},
                     {{GAAdAction::Loaded, kInt, "IronSource-net", {}}},
                     {}},
        ListenerCase{"InterstitialLoadFailed",
                     [](L& l) { l.OnInterstitialLoadFailed(kOffline); },
                     {"IronSourceListener:InterstitialOnAdLoadFailed, code: 520, description : "
                      "offline",
                      "IronSourceMediation:InterstitialAdLoadFailedEvent()",
                      "IronSourceMediation:StartRetryLoadInterstitial"},
                     {{GAAdAction::Loaded, kInt, "IronSource", GAAdError::Offline}},
                     {}},
        ListenerCase{"InterstitialOpened",
                     [](L& l) { l.OnInterstitialOpened(kInfo); },
                     {"IronSourceListener:InterstitialOnAdOpenedEvent With AdInfo "},
                     {},
                     {}},
        ListenerCase{"InterstitialClicked",
                     [](L& l) { l.OnInterstitialClicked(kInfo); },
                     {"IronSourceListener:InterstitialOnAdClickedEvent With AdInfo "},
                     {{GAAdAction::Clicked, kInt, "IronSource-net", {}}},
                     {}},
        // The listener's report and then the mediator's, with its own reason text.
        ListenerCase{"InterstitialShowFailed",
                     [](L& l) { l.OnInterstitialShowFailed(kOffline, kInfo); },
                     {"IronSourceListener:InterstitialOnAdShowFailedEvent, with Error " +
                          kOffline.ToString() + " And AdInfo " + kInfo.ToString() +
                          " code :  520, description : offline",
                      "IronSourceMediation:OnInterstitialAdFailedToShow() for reason code : 520, "
                      "description : offline"},
                     {{GAAdAction::Show, kInt, "IronSource-net", GAAdError::Offline},
                      {GAAdAction::Show, kInt, "IronSource", GAAdError::Offline}},
                     {"failed:INTERSTITIAL"}},
        ListenerCase{"InterstitialClosed",
                     [](L& l) { l.OnInterstitialClosed(kInfo); },
                     {"IronSourceListener:InterstitialOnAdClosedEvent With AdInfo ",
                      "IronSourceMediation:OnInterstitialAdClosed()",
                      "AdMediationManager OnInterstitialAdClosed()",
                      "IronSourceMediation:PrepareInterstitial()"},
                     {},
                     {"closed:INTERSTITIAL"}},
        ListenerCase{"InterstitialShowSucceeded",
                     [](L& l) { l.OnInterstitialShowSucceeded(kInfo); },
                     {"IronSourceListener: I got InterstitialOnAdShowSucceededEvent With AdInfo ",
                      "IronSourceMediation:OnInterstitialAdShowSuccess()"},
                     {{GAAdAction::Show, kInt, "IronSource-net", {}}},
                     {}}),
    [](const ::testing::TestParamInfo<ListenerCase>& param) { return param.param.name; });

// An SDK that only keeps the pause states it is passed. It is no scene component, so the
// engine's own pause notice cannot reach it past the listener.
struct PauseSpySdk final : IAdSdk {
    // Filled in call order, so the test can check the sequence as well as the count.
    std::vector<bool> pauses;
    void SetListener(IAdSdkListener*) override {}
    void ShouldTrackNetworkState(bool) override {}
    void SetAdaptersDebug(bool) override {}
    void SetUserId(std::string_view) override {}
    void Init(std::string_view, AdSdkUnit) override {}
    void LoadInterstitial() override {}
    // Nothing is ever ready in this SDK, so the pause calls are the only thing it contributes.
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override {}
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST(IronSourceListenerPauseTest, PauseAndResumeAreLoggedAndPassedToTheSdk) {
    // The SDK and the facade are passed to the listener below and are declared before the engine,
    // so they are destroyed after it.
    PauseSpySdk sdk;
    FakeAdFacade facade;
    engine::FakeClock clock;
    engine::Engine engine{clock};  // last: its scene lets go of the SDK first
    // The third argument is null: the pause path is exercised with no further collaborator behind
    // the listener.
    engine.GetScene()
        .CreateObject("Listener")
        .AddComponent<IronSourceListener>(sdk, facade, nullptr);
    ConsoleLines console;
    // Goes through the engine rather than calling the listener directly, so delivery of the notice
    // to the component is covered too.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    // Exactly two entries: a duplicate, or a notice sent when the component was added, would fail
    // here.
    EXPECT_EQ(sdk.pauses, (std::vector<bool>{true, false}));
    // The flag is expected with a capital letter, as "True", not as a C++ stream would print it.
    EXPECT_EQ(console.Containing("IronSourceListener:OnApplicationPause = True").size(), 1u);
    EXPECT_EQ(console.Containing("IronSourceListener:OnApplicationPause = False").size(), 1u);
}

}  // namespace
}  // namespace kavo::testing
