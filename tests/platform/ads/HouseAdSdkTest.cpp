/*
 * Tests the SDK that draws its own ads on a canvas: when an ad loads, how its countdown runs, when
 * it may be closed and which events it raises. Most tests build it through the fixture, which
 * attaches a recorder that keeps event names in order. Time passes only when the runner steps, so
 * each check sits just before or just after a limit. One test puts the SDK under the real
 * listener, mediation and ad manager instead, and the last reads its settings from strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "platform/ads/HouseAdSdk.h"
#include "platform/ads/IAdSdkListener.h"
#include "platform/core/PlatformSettings.h"
#include "tests/platform/ads/AdsRig.h"

namespace kavo::testing {
namespace {

using Strings = std::vector<std::string>;

// Keeps the names of the events the SDK raised, in order.
struct EventNames final : IAdSdkListener {
    // Failures carry their code after a colon, as in "int-show-failed:510", so one comparison of
    // lists checks events, order and codes together.
    Strings names;
    void OnSdkInitializationCompleted() override { names.push_back("init"); }
    void OnRewardedVideoAvailable(const AdInfo&) override { names.push_back("rv-available"); }
    void OnRewardedVideoUnavailable() override { names.push_back("rv-unavailable"); }
    void OnRewardedVideoOpened(const AdInfo&) override { names.push_back("rv-opened"); }
    void OnRewardedVideoClosed(const AdInfo&) override { names.push_back("rv-closed"); }
    void OnRewardedVideoRewarded(const AdRewardPlacement&, const AdInfo&) override {
        names.push_back("rv-rewarded");
    }
    void OnRewardedVideoShowFailed(const AdError& e, const AdInfo&) override {
        names.push_back("rv-show-failed:" + std::to_string(e.code));
    }
    void OnRewardedVideoClicked(const AdRewardPlacement&, const AdInfo&) override {
        names.push_back("rv-clicked");
    }
    void OnInterstitialReady(const AdInfo&) override { names.push_back("int-ready"); }
    void OnInterstitialLoadFailed(const AdError& e) override {
        names.push_back("int-load-failed:" + std::to_string(e.code));
    }
    void OnInterstitialOpened(const AdInfo&) override { names.push_back("int-opened"); }
    void OnInterstitialClicked(const AdInfo&) override { names.push_back("int-clicked"); }
    void OnInterstitialShowFailed(const AdError& e, const AdInfo&) override {
        names.push_back("int-show-failed:" + std::to_string(e.code));
    }
    void OnInterstitialClosed(const AdInfo&) override { names.push_back("int-closed"); }
    void OnInterstitialShowSucceeded(const AdInfo&) override { names.push_back("int-shown"); }
};

class HouseAdSdkTest : public ::testing::Test {
  protected:
    // The three settings are, in order, the fill rate, the load time in seconds and the failure
    // rate. {1.0, 1.5, 0.0} fills every request after 1.5 s and never fails a show.
    HouseAdSdk& Make(HouseAdSettings settings) {
        auto& sdk = rig_.engine.GetScene()
                        .CreateObject("HouseAds")
                        .AddComponent<HouseAdSdk>(ui_, settings, 7);
        // Attached before the test calls Init, so the "init" event is recorded too.
        sdk.SetListener(&events_);
        return sdk;
    }

    // The UI root outlives the scene's canvases.
    engine::UIRoot ui_;
    // Stays below the UI root: members are destroyed in reverse order, so the scene and its
    // canvases go first.
    AdsRig rig_;
    EventNames events_;
};

TEST_F(HouseAdSdkTest, AnInterstitialLoadsAfterItsLatencyAndClosesOnlyAfterTwoSeconds) {
    HouseAdSdk& sdk = Make({1.0, 1.5, 0.0});
    sdk.Init("key", AdSdkUnit::Interstitial);
    sdk.LoadInterstitial();
    // The load takes 1.5 s: at 1.4 s it is still pending, and 0.2 s later it is done.
    rig_.runner.StepSeconds(1.4);
    EXPECT_FALSE(sdk.IsInterstitialReady());
    rig_.runner.StepSeconds(0.2);
    EXPECT_TRUE(sdk.IsInterstitialReady());

    // A game canvas, to be drawn under the ad.
    auto& game = engine::RectTransform::Create(rig_.engine.GetScene(), "Game");
    // The ad must come above even a canvas with a high sorting order such as this one.
    game.gameObject().AddComponent<engine::Canvas>(ui_).SetSortingOrder(500);

    sdk.ShowInterstitial();
    ASSERT_TRUE(sdk.Showing());
    // The last canvas in the list is the one drawn on top.
    EXPECT_EQ(ui_.Canvases().back(), sdk.OverlayCanvas());
    EXPECT_FALSE(sdk.CloseButton()->gameObject().activeSelf());
    rig_.runner.StepSeconds(1.9);
    EXPECT_FALSE(sdk.CloseButton()->gameObject().activeSelf());
    // The remaining time is rounded up: with about 0.1 s of the two seconds left, the text still
    // says 1.
    EXPECT_EQ(sdk.CountdownText()->DisplayedText(), "You can close this ad in 1");
    rig_.runner.StepSeconds(0.2);
    ASSERT_TRUE(sdk.CloseButton()->gameObject().activeSelf());
    sdk.CloseButton()->onClick().Invoke();
    // The click is followed by two frames so that the ad is taken down and its closed event
    // arrives.
    rig_.runner.Step(2);
    EXPECT_FALSE(sdk.Showing());
    // No second "int-ready" follows the close: the SDK does not reload an interstitial by itself,
    // and whoever uses it must ask.
    EXPECT_EQ(events_.names,
              (Strings{"init", "int-ready", "int-opened", "int-shown", "int-closed"}));
    EXPECT_FALSE(sdk.IsInterstitialReady());
}

// The ads show the games they are given, in turn, each with its icon; an ad on screen keeps
// its game when the list changes, and an empty list brings the default ads back.
TEST_F(HouseAdSdkTest, TheAdsShowTheGivenGamesWithTheirIcons) {
    HouseAdSdk& sdk = Make({1.0, 0.0, 0.0});
    sdk.Init("key", AdSdkUnit::Interstitial);
    auto icon =
        engine::Sprite::FromPixels("tilestack-2", std::make_shared<engine::PixelBuffer>(2, 2));
    sdk.SetAds({{"Tile Stack", "Stack the tiles", {0.1f, 0.2f, 0.3f}, icon},
                {"Word Hop", "One letter at a time", {0.3f, 0.2f, 0.1f}, nullptr}});
    // Collects the text of every label on the overlay, so the checks below do not depend on where
    // the title and description are placed.
    auto titles = [&] {
        Strings out;
        for (engine::Text* t :
             sdk.OverlayCanvas()->gameObject().GetComponentsInChildren<engine::Text>())
            out.push_back(t->text());
        return out;
    };
    auto show = [&] {
        sdk.LoadInterstitial();
        // Even with a load time of zero the ad becomes ready only when frames are stepped.
        rig_.runner.Step(2);
        sdk.ShowInterstitial();
    };
    show();
    // Stops the test here if no ad is up, since the following lines use the overlay and its icon
    // without checking them.
    ASSERT_TRUE(sdk.Showing());
    ASSERT_NE(sdk.IconImage(), nullptr);
    EXPECT_EQ(sdk.IconImage()->sprite(), icon);
    Strings shown = titles();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Tile Stack"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Stack the tiles"), shown.end());
    // The same games with another icon keep their turn; other games start from the first.
    sdk.SetAds({{"Tile Stack", "Stack the tiles", {0.1f, 0.2f, 0.3f}, nullptr},
                {"Word Hop", "One letter at a time", {0.3f, 0.2f, 0.1f}, icon}});
    // The first show used "Tile Stack", so the turn stands at the second game. NextAd only looks:
    // asking twice gives the same game, now with its new icon.
    EXPECT_EQ(sdk.NextAd().title, "Word Hop");
    EXPECT_EQ(sdk.NextAd().icon, icon);
    // Replaces the list while the ad is still on screen; that ad keeps the icon it was shown with.
    sdk.SetAds({});
    EXPECT_EQ(sdk.IconImage()->sprite(), icon);
    EXPECT_EQ(sdk.NextAd().title, HouseAdSdk::DefaultAds().front().title);
    // Just past the two seconds after which the close button appears.
    rig_.runner.StepSeconds(2.1);
    sdk.CloseButton()->onClick().Invoke();
    rig_.runner.Step(2);
    // The icon belongs to the overlay, so there is none once the ad is closed.
    EXPECT_EQ(sdk.IconImage(), nullptr);
}

TEST_F(HouseAdSdkTest, ARewardedVideoCountsDownFiveSecondsThenRewards) {
    HouseAdSdk& sdk = Make({1.0, 0.0, 0.0});
    sdk.Init("key", AdSdkUnit::RewardedVideo);
    // Init alone starts loading a rewarded video; unlike an interstitial it needs no load call.
    rig_.runner.Step(2);
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
    sdk.ShowRewardedVideo();
    rig_.runner.StepSeconds(4.9);
    EXPECT_EQ(sdk.CountdownText()->DisplayedText(), "Reward in 1");
    // At 4.9 s of 5 the reward must not have been given yet.
    EXPECT_EQ(std::count(events_.names.begin(), events_.names.end(), "rv-rewarded"), 0);
    rig_.runner.StepSeconds(0.2);
    // The reward comes when the countdown ends, at about 5.1 s here, and does not wait for the
    // close button.
    EXPECT_EQ(std::count(events_.names.begin(), events_.names.end(), "rv-rewarded"), 1);
    sdk.CloseButton()->onClick().Invoke();
    rig_.runner.Step(3);
    // Showing the video uses it up, hence "rv-unavailable" before "rv-opened". After the close the
    // next one loads by itself.
    EXPECT_EQ(events_.names, (Strings{"init", "rv-available", "rv-unavailable", "rv-opened",
                                      "rv-rewarded", "rv-closed", "rv-available"}));
}

// The ad's own words are terms: every language of the tables shows them in its own words, with
// the seconds in place.
TEST_F(HouseAdSdkTest, TheAdsWordsFollowTheLanguage) {
    engine::Localisation terms =
        engine::Localisation::LoadFolder(std::string(NUMBRAWL_ASSET_DIR) + "/i18n");
    // The UI root keeps a pointer to this local object, so the test must clear it before it ends.
    ui_.SetTermSource(&terms);
    HouseAdSdk& sdk = Make({1.0, 0.0, 0.0});
    sdk.Init("key", AdSdkUnit::Interstitial);
    sdk.Init("key", AdSdkUnit::RewardedVideo);
    sdk.LoadInterstitial();
    rig_.runner.Step(2);
    auto label = [&] {
        engine::GameObject* line = sdk.OverlayCanvas()->gameObject().FindChild("Sponsored");
        // A missing label gives an empty text, which the check for each language then reports as a
        // failure.
        return line != nullptr ? line->GetComponent<engine::Text>()->DisplayedText() : "";
    };
    // Runs one label through every language. For words without a number the expected seconds are
    // an empty string, which is found in any text, so that check then has no effect.
    auto eachLanguage = [&](const std::string& english, const std::string& expectedSeconds,
                            const std::function<std::string()>& shown) {
        for (std::string_view code : engine::Localisation::kLanguageCodes) {
            // A failed assertion in a lambda leaves only the lambda; the test itself goes on.
            ASSERT_TRUE(terms.SetLanguage(code));
            // Read without stepping a frame: the text must follow the language as soon as it is
            // asked for.
            const std::string text = shown();
            EXPECT_FALSE(text.empty()) << code;
            // A brace left in the text means that the placeholder for the seconds was not filled
            // in.
            EXPECT_EQ(text.find('{'), std::string::npos) << code << ": " << text;
            EXPECT_NE(text.find(expectedSeconds), std::string::npos) << code << ": " << text;
            // The text must equal the English one for English and for no other language, so a term
            // that falls back to English is caught.
            EXPECT_EQ(code == engine::Localisation::kEnglish, text == english)
                << code << ": " << text;
        }
    };

    sdk.ShowInterstitial();
    rig_.runner.StepSeconds(1.9);
    eachLanguage("You can close this ad in 1", "1",
                 [&] { return sdk.CountdownText()->DisplayedText(); });
    eachLanguage("AD", "", label);
    rig_.runner.StepSeconds(0.2);
    sdk.CloseButton()->onClick().Invoke();
    rig_.runner.Step(2);

    // This video was loaded after Init, while the interstitial was on screen or before it.
    sdk.ShowRewardedVideo();
    rig_.runner.StepSeconds(4.9);
    eachLanguage("Reward in 1", "1", [&] { return sdk.CountdownText()->DisplayedText(); });
    rig_.runner.StepSeconds(0.2);
    // Once the five seconds are over the countdown gives way to this message, which has no number
    // in it.
    eachLanguage("Reward earned!", "", [&] { return sdk.CountdownText()->DisplayedText(); });
    // The loops leave the last language of the table selected, so English is set again before the
    // ad is closed.
    ASSERT_TRUE(terms.SetLanguage(engine::Localisation::kEnglish));
    sdk.CloseButton()->onClick().Invoke();
    rig_.runner.Step(2);
    ui_.SetTermSource(nullptr);
}

TEST_F(HouseAdSdkTest, FillRateAndFailureRateDecideTheOutcome) {
    // A fill rate of zero makes every load fail, and it is reported as 509.
    HouseAdSdk& empty = Make({0.0, 0.0, 0.0});
    empty.Init("key", AdSdkUnit::Interstitial);
    empty.LoadInterstitial();
    rig_.runner.Step(3);
    EXPECT_EQ(events_.names, (Strings{"init", "int-load-failed:509"}));

    // Both SDKs report to the same recorder, so it is emptied before the second one starts.
    events_.names.clear();
    HouseAdSdk& failing = Make({1.0, 0.0, 1.0});
    // This SDK is used without Init, which is why its list has no "init" event.
    failing.LoadInterstitial();
    rig_.runner.Step(3);
    // The load succeeds, but a failure rate of 1.0 makes the show fail with 510. The failed show
    // also uses up the ad, so the next call fails with 1036 instead.
    failing.ShowInterstitial();
    failing.ShowInterstitial();  // nothing is loaded any more
    rig_.runner.Step(2);
    EXPECT_FALSE(failing.Showing());
    EXPECT_EQ(events_.names, (Strings{"int-ready", "int-show-failed:510", "int-show-failed:1036"}));
}

TEST_F(HouseAdSdkTest, TheGameOverAdRunsThroughTheWholeMediation) {
    // Built by hand because the fixture's helper would attach the event recorder, while here the
    // events must reach the mediation's listener.
    HouseAdSdk& sdk = rig_.engine.GetScene()
                          .CreateObject("HouseAds")
                          .AddComponent<HouseAdSdk>(ui_, HouseAdSettings{1.0, 0.5, 0.0}, 7);
    auto& obj = rig_.engine.GetScene().CreateObject("HouseMediator");
    auto& listener = obj.AddComponent<IronSourceListener>(sdk, rig_.facade, &rig_.analytics);
    auto& mediator = obj.AddComponent<IronSourceMediation>(sdk, rig_.facade, listener, rig_.network,
                                                           &rig_.analytics);
    AdMediationManager& mediation = obj.AddComponent<AdMediationManager>(rig_.facade);
    mediation.SetInterstitialMediators({&mediator});
    mediation.SetRewardedVideoMediators({&mediator});
    AdManager& ads = obj.AddComponent<AdManager>(rig_.facade, &mediation);
    // Points the facade at this manager; otherwise ShowAd would go to the rig's own manager and
    // its scripted SDK.
    rig_.facade.adManager = &ads;
    // The rig's Start is not used, since it would initialise the rig's manager and not this one.
    ads.Initialize();
    // The load takes 0.5 s, so one second leaves ample time for set-up and the first interstitial.
    rig_.runner.StepSeconds(1.0);
    ASSERT_TRUE(ads.IsAdReady(AdPlacementType::GAMEOVER));
    rig_.facade.ShowAd(AdPlacementType::GAMEOVER);
    rig_.runner.StepSeconds(2.1);
    sdk.CloseButton()->onClick().Invoke();
    rig_.runner.Step(3);
    EXPECT_EQ(rig_.facade.outcomes, (Strings{"closed:INTERSTITIAL"}));
    // The next one is loaded at once after the close.
    rig_.runner.StepSeconds(1.0);
    // Here the mediation asks for the next ad after a close, which the SDK alone does not do for
    // interstitials.
    EXPECT_TRUE(ads.IsAdReady(AdPlacementType::GAMEOVER));
}

TEST(HouseAdSettingsTest, ReadsTheInstallationSettingsAndRefusesBadValues) {
    PlatformSettings settings;
    auto defaults = HouseAdSettings::FromPlatformSettings(settings);
    ASSERT_TRUE(defaults.Ok()) << defaults.Error();
    EXPECT_EQ(defaults.Value().fillRate, 1.0);
    EXPECT_EQ(defaults.Value().loadSeconds, 1.0);
    EXPECT_EQ(defaults.Value().failureRate, 0.0);

    settings.house_ad_fill_rate = "0.25";
    settings.house_ad_load_seconds = "3";
    // 0.25 is exact in binary, so the parsed value can be compared for equality.
    EXPECT_EQ(HouseAdSettings::FromPlatformSettings(settings).Value().fillRate, 0.25);
    // The values cover both sides of the range 0 to 1, a word, an empty text, not-a-number and a
    // number with text after it. The load time stays valid, so each refusal comes from the fill
    // rate alone.
    for (const char* bad : {"1.5", "-0.1", "half", "", "nan", "0.5x"}) {
        settings.house_ad_fill_rate = bad;
        auto read = HouseAdSettings::FromPlatformSettings(settings);
        ASSERT_FALSE(read.Ok()) << bad;
        // The error must name the setting, so that whoever installs the program knows which value
        // to correct.
        EXPECT_NE(read.Error().find("house_ad_fill_rate"), std::string::npos);
    }
}

}  // namespace
}  // namespace kavo::testing
