/*
 * Plays the two sample scenes through their own buttons and labels. Each scene brings its own
 * connector, so the rig is made without one and lends its Template, which puts the usual fakes
 * behind the scene's platform. The scene loads the platform during its first frame, so rig.facade
 * is usable only after one Step. From there a click goes through the demo to the facade and on to
 * the fakes, and the tests compare the demo's state with the call log.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlatformRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "platform/facade/CameraManager.h"
#include "platform/facade/DemoExample.h"
#include "platform/facade/SampleScenes.h"

namespace kavo::testing {
namespace {

class DemoExampleTest : public ::testing::Test {
  protected:
    DemoExampleTest() {
        scene = BuildDemoExampleScene(rig.engine.GetScene(),
                                      {ui, PlatformRig::Settings(), rig.Template()});
        rig.Step();  // the sample loads the platform at its start
    }

    // Invokes the handler directly, with no pointer or layout involved, so a demo that holds its
    // buttons has to refuse inside its handling of the click.
    void Click(engine::Button* button) { button->onClick().Invoke(); }

    engine::UIRoot ui;  // outlives the scene's canvases
    PlatformRig rig{PlatformRig::Options{.connector = false}};
    DemoExampleScene scene;
};

TEST_F(DemoExampleTest, LoadsThePlatformWithTheMainCamera) {
    ASSERT_NE(rig.facade, nullptr);
    EXPECT_TRUE(rig.facade->IsInitialized());
    EXPECT_EQ(rig.facade->GetAppProductName(), "numbrawl-1");
    ASSERT_EQ(rig.parts.cameraManager->GameCameras().size(), 1u);
    // The scene's canvas is what the sample passes as its camera.
    EXPECT_EQ(rig.parts.cameraManager->GameCameras()[0], scene.canvas);
    EXPECT_EQ(scene.demo->LastEvent(), "platform loaded");
}

TEST_F(DemoExampleTest, ScoresOnePointPerTwoSecondsOfPlay) {
    Click(scene.startButton);
    EXPECT_TRUE(rig.log.Has("tokens.NewGameStarted"));
    // Two full spans of two seconds give 2 points; the extra tenth keeps the end away from the
    // frame on which the second point falls.
    rig.StepSeconds(4.1);
    EXPECT_EQ(scene.demo->Score(), 2);
    EXPECT_EQ(rig.tokens.lastScore, 2);
    EXPECT_TRUE(rig.facade->PlayingGame());
    EXPECT_NE(scene.status->text().find("score 2"), std::string::npos);
}

TEST_F(DemoExampleTest, ThePlatformsPauseButtonStopsTheClock) {
    Click(scene.startButton);
    rig.StepSeconds(1.0);
    rig.facade->CallOnPauseButtonClicked();
    EXPECT_TRUE(scene.demo->Paused());
    float time = scene.demo->GameTime();
    // Frames go on for three seconds, so an unchanged time shows that the demo stopped counting
    // and not that the engine stood still.
    rig.StepSeconds(3.0);
    EXPECT_FLOAT_EQ(scene.demo->GameTime(), time);
    EXPECT_FALSE(rig.facade->PlayingGame());  // the same time reported each frame
    Click(scene.startButton);                 // resumes
    rig.StepSeconds(1.0);
    EXPECT_GT(scene.demo->GameTime(), time);
    EXPECT_TRUE(rig.facade->PlayingGame());
}

TEST_F(DemoExampleTest, AGameWithoutAReadyAdEndsAsBefore) {
    Click(scene.startButton);
    // 128 frames of 1/64 s make exactly 2 s, which is the one point in the message and in
    // "tokens.GameOver:1|0". The ad fake is not ready unless a test says so.
    rig.StepSeconds(2.0);
    Click(scene.endButton);
    EXPECT_EQ(rig.facade->CurrentGameState(), GameStates::GameOver);
    EXPECT_EQ(scene.demo->LastEvent(), "game over, score 1, no ad is ready");
    EXPECT_TRUE(rig.log.Has("tokens.GameOver:1|0"));
    // The after-game promotion holds the game's buttons until it is closed.
    EXPECT_FALSE(scene.demo->InteractionsAllowed());
    // The UI fake keeps the close callback instead of calling it, so the test decides when the
    // promotion goes away. Before a game has ended there may be nothing to call.
    rig.ui.onClosed();
    Click(scene.adButton);
    EXPECT_EQ(scene.demo->LastEvent(), "no game-over ad is ready");
    EXPECT_FALSE(rig.log.Has("ads.PlayAd:GAMEOVER"));
    EXPECT_TRUE(rig.log.StartingWith("tokens.Reward").empty());
}

TEST_F(DemoExampleTest, TheGameOverAdCreditsTheGameWhenItCloses) {
    // Has to be set before the game ends, because the ad is prepared at game over and not at the
    // click on the ad button.
    rig.ads.ready = true;
    Click(scene.startButton);
    rig.StepSeconds(2.0);
    Click(scene.endButton);
    EXPECT_TRUE(rig.log.Has("ads.PrepareToShowAd:GAMEOVER"));
    Click(scene.adButton);
    EXPECT_TRUE(rig.log.Has("ads.PlayAd:GAMEOVER"));
    // The fake never closes an ad by itself; this call stands for the report from the ad SDK, and
    // the credit depends on it.
    rig.facade->OnAdClosed(AdUnit::INTERSTITIAL);
    EXPECT_EQ(rig.log.Count("tokens.Reward"), 1u);
    EXPECT_EQ(scene.demo->LastEvent(), "ad closed");
}

TEST_F(DemoExampleTest, ThePlatformOverTheGameHoldsItsButtons) {
    rig.facade->CallOnPlatformPanelsOpens();
    EXPECT_TRUE(scene.demo->PlatformOpen());
    // The same click is made with the platform open and again after it has closed, so the open
    // platform is the only difference between the two results.
    Click(scene.startButton);
    EXPECT_FALSE(scene.demo->Playing());
    rig.facade->CallOnPlatformPanelsClosed();
    Click(scene.startButton);
    EXPECT_TRUE(scene.demo->Playing());
}

TEST(PlatformOnlySample, LoadsThePlatformWithNoHandlers) {
    engine::UIRoot ui;
    PlatformRig rig(PlatformRig::Options{.connector = false});
    PlatformOnlyScene scene = BuildPlatformOnlyScene(rig.engine.GetScene(),
                                                     {ui, PlatformRig::Settings(), rig.Template()});
    rig.Step();
    ASSERT_NE(rig.facade, nullptr);
    EXPECT_TRUE(rig.facade->IsInitialized());
    // The handlers are static, so this also relies on earlier rigs having cleared theirs when they
    // were destroyed.
    EXPECT_FALSE(KAVOPlatformGameConnector::OnPlatformOpened.IsSet());
    EXPECT_FALSE(KAVOPlatformGameConnector::OnGameInteractionsAllowed.IsSet());
    rig.facade->CallOnPlatformPanelsOpens();  // nobody to tell: nothing breaks
    rig.facade->ShowAd(AdPlacementType::GAMEOVER, false);
    EXPECT_EQ(rig.facade->gameObject().Parent(), &scene.connector->gameObject());
}

}  // namespace
}  // namespace kavo::testing
