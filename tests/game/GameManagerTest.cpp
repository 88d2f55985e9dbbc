// The game controller driven headless, 1/64 s a frame, through the scene's own buttons.
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Brain.h"
#include "game/ButtonAnswer.h"
#include "game/Checkmark.h"
#include "game/KeyboardControls.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"
#include "game/OperatorParticles.h"
#include "game/Question.h"

namespace Numbrawl {
namespace {

using testing::GameSceneFixture;

// Plays whole games in the built scene: tests press, tap or type answers, raise platform events
// and step the time by frames, then check clock, score, texts, menus and what the recording
// platform was told. The first right answer starts the clock and later ones add time; a wrong
// answer or an empty clock ends the game and leads to the game-over menu, with a countdown to an
// ad if one is ready. A pause can come from the game, the keys, the platform or a lost foreground,
// and it stops that same clock. Tests that need a running game must give a right answer first,
// since until then time and wrong answers have no effect.
class GameManagerTest : public ::testing::Test, public GameSceneFixture {
  protected:
    GameManager& gm() { return *scene.gameManager; }
    Encryption& values() { return gm().Values(); }
    const std::vector<ButtonAnswer*>& buttons() { return gm().Buttons(); }
    ButtonAnswer& RightButton() {
        return *buttons()[static_cast<size_t>(gm().CorrectAnswerIndex())];
    }
    // The next button in order, wrapping round: with the right answer on button 5, (5 + 1) % 6
    // gives button 0. It can never be the right one.
    ButtonAnswer& WrongButton() {
        return *buttons()[static_cast<size_t>((gm().CorrectAnswerIndex() + 1) % 6)];
    }
    void AnswerRight() { RightButton().ButtonPressed(); }
    // Types a number as a player would, with Enter when its beginning is shared.
    void TypeAnswer(int32_t number) {
        scene.keyboard->OnTextInput(std::to_string(number));
        // If the number was already pressed while typing, nothing is left and no Enter is sent. A
        // spare Enter could act as Confirm instead, as it does in the pause menu.
        if (!scene.keyboard->Typed().empty())
            scene.keyboard->OnEditKey(engine::EditKey::Enter);
    }
    void AnswerWrong() { WrongButton().ButtonPressed(); }
    // A finger on the centre of a button.
    void Tap(const engine::Component& onObject) {
        // Brings the layout up to date before the position is read, so the tap lands where the
        // object is now.
        ui.Layout();
        engine::Vector3 at = engine::RectTransform::Of(onObject.gameObject()).position();
        ui.Events().Tap(at.xy());
    }
    std::string TimeText() { return scene.play.textTime->text(); }
    // The text of a label of the game-over menu, found by its object's name.
    std::string MenuText(const std::string& name) {
        for (auto* text :
             scene.menus.menuGameOver->gameObject().GetComponentsInChildren<engine::Text>(true))
            if (text->gameObject().Name() == name)
                return text->text();
        // A marker instead of an empty string, so a failed comparison names the label that was not
        // found.
        return "<no " + name + ">";
    }
    bool MenuGameOverShown() { return scene.menus.menuGameOver->gameObject().activeInHierarchy(); }
    bool MenuPauseShown() { return scene.menus.menuPause->gameObject().activeInHierarchy(); }
    std::string ButtonText() {
        return scene.menus.tryAgainButton->gameObject()
            .GetComponentInChildren<engine::Text>()
            ->text();
    }
    // Plays right answers up to `score` (the clock starts with the first).
    void ReachScore(int score) {
        // Each pass must raise the score, so calling this while paused or after the game is over
        // would loop forever. No frame passes in between, so the clock only gains: from a new
        // game, a score of 3 leaves 20 + 2 + 2 = 24 s.
        while (values().Score() < score)
            AnswerRight();
    }
    // Runs the wrong-answer sequence to the game-over menu.
    void LoseByWrongAnswer() {
        AnswerWrong();
        // The extra 0.05 s, about three frames, carries the sequence past the moment the menu
        // appears.
        Seconds(GameManager::kExplosionSeconds + GameManager::kMenuDelayAfterExplosion + 0.05);
    }
};

TEST_F(GameManagerTest, APreparedGameWaitsForItsFirstRightAnswer) {
    EXPECT_FALSE(gm().IsGameStarted());
    EXPECT_EQ(values().RemainingTime(), 20.0f);
    EXPECT_EQ(TimeText(), "20");
    EXPECT_EQ(scene.play.textScore->text(), "0");
    ASSERT_NE(gm().CurrentQuestion(), nullptr);
    EXPECT_EQ(scene.play.textQuestion->text(), gm().CurrentQuestion()->GetQuestionString());
    Seconds(5.0);
    EXPECT_EQ(values().RemainingTime(), 20.0f)
        << "the clock must not drain before the first answer";

    AnswerWrong();  // before the first right answer a wrong one does nothing
    Frame();
    EXPECT_FALSE(gm().IsGameOver());
    EXPECT_FALSE(gm().IsShowingWrongAnswer());
    EXPECT_TRUE(platform->ends.empty());
}

TEST_F(GameManagerTest, ButtonsShowTheRightAnswerOnceAmongFiveDistinctWrongOnes) {
    // Each round answers right, so the score passed to GetWrongAnswers runs from 0 to 39 and the
    // lists are checked over that whole range.
    for (int round = 0; round < 40; ++round) {
        const Question& q = *gm().CurrentQuestion();
        // Asks the question a second time for the list the game has already used. The test holds
        // only if the same question and score give the same numbers in the same order, and if the
        // score is read before the answer below changes it.
        std::vector<int32_t> wrong = q.GetWrongAnswers(values().Score());
        std::vector<int32_t> shown;
        for (ButtonAnswer* b : buttons())
            shown.push_back(b->Number());
        ASSERT_EQ(shown[static_cast<size_t>(gm().CorrectAnswerIndex())], q.CorrectAnswer());
        // The others, in button order, take the wrong answers from the front of the list.
        std::vector<int32_t> others;
        for (size_t i = 0; i < shown.size(); ++i)
            if (static_cast<int32_t>(i) != gm().CorrectAnswerIndex())
                others.push_back(shown[i]);
        // Five wrong answers fill the buttons that are left; entries further back in the list are
        // not shown.
        ASSERT_EQ(others, std::vector<int32_t>(wrong.begin(), wrong.begin() + 5));
        AnswerRight();
    }
}

TEST_F(GameManagerTest, TheFirstRightAnswerStartsTheClockWithoutATimeBonus) {
    Tap(RightButton());
    EXPECT_TRUE(gm().IsGameStarted());
    EXPECT_EQ(values().Score(), 1);
    EXPECT_EQ(values().RemainingTime(), 20.0f) << "the first answer adds no time";
    EXPECT_EQ(platform->starts, std::vector<int32_t>{0});
    EXPECT_EQ(scene.play.textScore->text(), "1");

    Frame();
    // Read after the frame, with no other frame before the next answer, so the difference is the 2
    // s bonus alone.
    const float before = values().RemainingTime();
    AnswerRight();
    EXPECT_FLOAT_EQ(values().RemainingTime(), before + 2.0f);
    EXPECT_EQ(values().Score(), 2);
    EXPECT_EQ(platform->starts.size(), 1u) << "only the first answer starts a game play";
}

TEST_F(GameManagerTest, TheClockDrainsOneFrameAtATimeAndReportsProgress) {
    AnswerRight();
    // 64 frames of 1/64 s are one second: 20 s becomes 19 s.
    Frame(64);
    EXPECT_NEAR(values().RemainingTime(), 19.0f, 1e-3);
    EXPECT_NEAR(values().GameTime(), 1.0f, 1e-3);
    Frame();  // the text rounds up: just below 19 s it reads 19
    EXPECT_EQ(TimeText(), "19");
    // One update per frame, 64 + 1 in all. The last carries the time played, 65/64 or about 1.016
    // s, and the score.
    ASSERT_EQ(platform->updates.size(), 65u);
    EXPECT_NEAR(platform->updates.back().first, 1.0f + kFrame, 1e-3);
    EXPECT_EQ(platform->updates.back().second, 1);

    // 64 + 1 + 575 frames make 640, exactly 10 s of play, which leaves 10 s on the clock.
    Frame(9 * 64 - 1);  // 10 s left: the warning fill has not begun
    EXPECT_NEAR(values().RemainingTime(), 10.0f, 5e-3);
    EXPECT_NEAR(scene.play.imageFill->fillAmount(), 0.0f, 1e-3);
}

// The clock text and warning fill a frame produces, for the seconds left after the frame.
struct ClockCase {
    float leftAfterFrame;
    float fill;
    const char* text;
};

class ClockValues : public GameManagerTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockValues, FollowTheSecondsLeft) {
    const ClockCase& c = GetParam();
    // Starts the game; without a first answer the frame below would not drain the clock.
    AnswerRight();
    // Adds the one frame that the next step takes off, so 4.0 is set as 4.015625 and is 4.0 again
    // when fill and text are worked out. As 1/64 is a power of two, 10.0 comes back exactly; a
    // tiny excess would round up and show 11.
    values().SetRemainingTime(c.leftAfterFrame + static_cast<float>(kFrame));
    Frame();
    EXPECT_NEAR(values().RemainingTime(), c.leftAfterFrame, 1e-5);
    EXPECT_NEAR(scene.play.imageFill->fillAmount(), c.fill, 1e-5);
    EXPECT_EQ(TimeText(), c.text);
    EXPECT_FALSE(gm().IsGameOver());
}

// The fill grows over the last ten seconds: 4 s left gives (10 - 4) / 10 = 0.6, and 0.2 s gives
// 0.98. The text rounds up, so 12.5 reads 13 and 0.2 still reads 1 while the game runs.
INSTANTIATE_TEST_SUITE_P(GameManager, ClockValues,
                         ::testing::Values(ClockCase{10.0f, 0.0f, "10"},
                                           ClockCase{12.5f, 0.0f, "13"}, ClockCase{4.0f, 0.6f, "4"},
                                           ClockCase{0.2f, 0.98f, "1"}));

TEST(GameManagerRules, ClockFillAndShownSeconds) {
    EXPECT_EQ(GameManager::FillForRemainingTime(10.0f), 0.0f);
    // Above ten seconds the fill is held at 0; unclamped, 30 s would give (10 - 30) / 10 = -2.
    EXPECT_EQ(GameManager::FillForRemainingTime(30.0f), 0.0f);
    EXPECT_NEAR(GameManager::FillForRemainingTime(4.0f), 0.6f, 1e-6);
    EXPECT_NEAR(GameManager::FillForRemainingTime(9.99f), 0.001f, 1e-5);
    EXPECT_EQ(GameManager::ShownSeconds(0.2f), 1);
    EXPECT_EQ(GameManager::ShownSeconds(10.0f), 10);
    EXPECT_EQ(GameManager::ShownSeconds(9.01f), 10);
    // The last frame can take the clock slightly below zero; rounding up then gives 0, not -1.
    EXPECT_EQ(GameManager::ShownSeconds(-0.01f), 0);
}

TEST(GameManagerRules, ParticleCountsGrowWithTheScoreUpToSixteen) {
    // The pairs follow the score divided by 3 without remainder, held between 1 and 16: 5 gives 1,
    // 6 gives 2, 47 gives 15 and 48 gives 16. Scores 1 and 2 would give 0 and are raised to 1.
    const std::pair<int32_t, int> cases[] = {{1, 1},   {2, 1},   {3, 1},   {5, 1},   {6, 2},
                                             {47, 15}, {48, 16}, {49, 16}, {500, 16}};
    for (auto [score, count] : cases)
        EXPECT_EQ(GameManager::ParticlesForScore(score), count) << "score " << score;
}

TEST_F(GameManagerTest, EachRightAnswerBurstsItsParticleCount) {
    for (int score = 1; score <= 50; ++score) {
        // Counted anew in each round, so particles still alive from earlier bursts do not disturb
        // the difference.
        const int before = scene.particles->ParticleCount();
        AnswerRight();
        ASSERT_EQ(scene.particles->ParticleCount() - before, GameManager::ParticlesForScore(score))
            << "score " << score;
        values().SetRemainingTime(20.0f);  // keep the game running
        Frame(8);
    }
}

TEST_F(GameManagerTest, TheClockRunningOutEndsTheGameAndShowsTheMenu) {
    // Three right answers leave 20 + 2 + 2 = 24 s, so the 19 s below bring the clock to 5 and the
    // next 5.2 s run it out.
    ReachScore(3);
    Seconds(19.0);
    EXPECT_FALSE(gm().IsGameOver());
    EXPECT_EQ(TimeText(), "5");
    Seconds(5.2);
    ASSERT_TRUE(gm().IsGameOver());
    ASSERT_EQ(platform->ends.size(), 1u);
    EXPECT_EQ(platform->ends[0].score, 3);
    // The time played, bonuses included: 24 s have really passed, not the 20 s the game started
    // with.
    EXPECT_NEAR(platform->ends[0].time, 24.0f, 0.05f);
    EXPECT_EQ(platform->ends[0].next, kavo::GameStates::GameOver);
    EXPECT_EQ(platform->ends[0].level, 0);
    // Follows whether an ad is ready when the game ends; with one ready, the same field is
    // expected to be true.
    EXPECT_FALSE(platform->ends[0].prepareToShowAds);
    EXPECT_FALSE(scene.play.panelGame->activeSelf());
    EXPECT_TRUE(MenuGameOverShown());
    // The particles play behind the game-over menu and must have stopped again once a new game is
    // prepared.
    EXPECT_TRUE(scene.particles->IsPlaying());
    // No ad is ready: the button is ready at once.
    EXPECT_TRUE(scene.menus.menuGameOver->CanTryAgain());
    EXPECT_EQ(ButtonText(), "TRY AGAIN");

    const size_t updates = platform->updates.size();
    Seconds(1.0);
    EXPECT_EQ(platform->updates.size(), updates) << "a game that is over reports no progress";
}

TEST_F(GameManagerTest, AWrongAnswerShowsTheRightOneThenTheMenu) {
    ReachScore(4);
    const int right = gm().CorrectAnswerIndex();
    AnswerWrong();
    ASSERT_TRUE(gm().IsGameOver());
    // The platform hears of the end before the explosion and the menu, so nothing in that sequence
    // may report it again; the count is checked once more at the end.
    ASSERT_EQ(platform->ends.size(), 1u) << "the game is reported as ended at once";
    EXPECT_EQ(platform->ends[0].score, 4);
    for (size_t i = 0; i < buttons().size(); ++i) {
        EXPECT_FALSE(buttons()[i]->IsClickable());
        auto* label = buttons()[i]->gameObject().GetComponentInChildren<engine::Text>();
        // Only the right answer's label stays visible. The others, the pressed one included, turn
        // fully transparent.
        EXPECT_EQ(label->color().a, static_cast<int>(i) == right ? 1.0f : 0.0f) << "button " << i;
    }
    EXPECT_TRUE(scene.play.brain->IsExploding());
    EXPECT_TRUE(scene.play.checkmark->IsPulsing());
    // The mark changes from tick to cross and stays so until a new game brings the tick back.
    EXPECT_FALSE(scene.play.panelGame->FindChild("Checkmark")->FindChild("Tick")->activeSelf());
    EXPECT_TRUE(scene.play.panelGame->FindChild("Checkmark")->FindChild("Cross")->activeSelf());

    const int particles = scene.particles->ParticleCount();
    // Looks just before the explosion, 0.05 s after it, and 0.05 s after the menu delay that
    // follows. The menu must be missing at the first two points and there at the third, so the
    // delay counts from the explosion and not from the answer.
    Seconds(GameManager::kExplosionSeconds - 0.1);
    EXPECT_FALSE(MenuGameOverShown());
    Seconds(0.15);
    EXPECT_GE(scene.particles->ParticleCount(), 32) << "the explosion bursts 32 symbols";
    EXPECT_GT(scene.particles->ParticleCount(), particles);
    EXPECT_FALSE(MenuGameOverShown());
    Seconds(GameManager::kMenuDelayAfterExplosion);
    EXPECT_TRUE(MenuGameOverShown());
    EXPECT_FALSE(scene.play.panelGame->activeSelf());
    EXPECT_EQ(platform->ends.size(), 1u);
}

// How a game's score meets the best kept before it: only a higher score replaces it.
struct BestScoreCase {
    const char* name;
    int32_t bestBefore;
    int32_t score;
    const char* title;
    int32_t bestAfter;

    // The hook GoogleTest uses to print a parameter; a failing case then shows its name instead of
    // raw bytes.
    friend void PrintTo(const BestScoreCase& c, std::ostream* os) { *os << c.name; }
};

class BestScoreTable : public GameManagerTest,
                       public ::testing::WithParamInterface<BestScoreCase> {};

TEST_P(BestScoreTable, OnlyAHigherScoreIsANewBest) {
    const BestScoreCase& c = GetParam();
    // Stored when the manager already exists, so the best must be read from the preferences after
    // this point. A best remembered from before would make the Below case end with 3 instead of 5.
    prefs_->SetInt(GameManager::KEY_BEST, c.bestBefore);
    ReachScore(c.score);
    LoseByWrongAnswer();
    ASSERT_TRUE(MenuGameOverShown());
    EXPECT_EQ(MenuText("Title"), c.title);
    // The title is drawn by two labels, and both have to change together.
    EXPECT_EQ(MenuText("TitleShadow"), c.title);
    EXPECT_EQ(MenuText("Score"), std::to_string(c.score));
    EXPECT_EQ(MenuText("Best"), std::to_string(c.bestAfter));
    EXPECT_EQ(gm().Best(), c.bestAfter);
    // The menu, the accessor and the stored value must agree. The default of -1 would show that
    // nothing was stored, as no score here is negative.
    EXPECT_EQ(prefs_->GetInt(GameManager::KEY_BEST, -1), c.bestAfter);
}

// The Equal case guards the comparison: with 3 against 3 the stored number is the same either way,
// and only the title tells whether the score counted as a new best.
INSTANTIATE_TEST_SUITE_P(Scores, BestScoreTable,
                         ::testing::Values(BestScoreCase{"Below", 5, 3, "GAME OVER", 5},
                                           BestScoreCase{"Equal", 3, 3, "GAME OVER", 3},
                                           BestScoreCase{"Above", 2, 3, "NEW BEST", 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameManagerTest, ResumingShowsANewQuestionAndKeepsScoreAndClock) {
    ReachScore(2);
    Frame(10);
    const Question* before = gm().CurrentQuestion();
    const float left = values().RemainingTime();
    gm().PauseGame();
    EXPECT_TRUE(MenuPauseShown());
    // With the raycaster off, taps no longer reach the answer buttons under the pause menu.
    EXPECT_FALSE(scene.play.raycaster->enabled());
    EXPECT_EQ(scene.particles->SimulationSpeed(), 0.0f);
    Seconds(3.0);
    EXPECT_EQ(values().RemainingTime(), left) << "the clock stands still while paused";
    scene.menus.menuPause->ButtonPressedResume();
    EXPECT_FALSE(MenuPauseShown());
    EXPECT_TRUE(scene.play.raycaster->enabled());
    EXPECT_EQ(scene.particles->SimulationSpeed(), 1.0f);
    // Compares addresses: resuming must put up another question object, so a pause gives no extra
    // time to think about the old one.
    EXPECT_NE(gm().CurrentQuestion(), before);
    EXPECT_EQ(values().Score(), 2);
    // Exact equality, as neither the paused seconds nor resuming may take anything off the clock.
    EXPECT_EQ(values().RemainingTime(), left);
}

TEST_F(GameManagerTest, AnswersDoNothingWhilePaused) {
    ReachScore(1);
    gm().PauseGame();
    // Calls the button directly and so goes round the disabled raycaster; the answer itself has to
    // be refused while paused. Accepted, the wrong one would end the game and the right one would
    // raise the score.
    AnswerWrong();
    AnswerRight();
    EXPECT_FALSE(gm().IsGameOver());
    EXPECT_EQ(values().Score(), 1);
}

TEST_F(GameManagerTest, ThePauseMenusNewGameReportsTheUnfinishedGame) {
    ReachScore(5);
    Seconds(1.0);
    // Goes through real taps, so the pause button and then the pause menu's own button must be
    // reachable on screen.
    Tap(*scene.play.pauseButton);
    ASSERT_TRUE(gm().IsPaused());
    Tap(*scene.menus.newGameButton);
    ASSERT_EQ(platform->ends.size(), 1u);
    EXPECT_EQ(platform->ends[0].score, 5);
    // Five answers leave more than 20 s on the clock, but what is reported is the second actually
    // played.
    EXPECT_NEAR(platform->ends[0].time, 1.0f, 0.05f);
    // ... and a new game is ready.
    EXPECT_FALSE(gm().IsGameOver());
    EXPECT_FALSE(gm().IsGameStarted());
    EXPECT_FALSE(gm().IsPaused());
    EXPECT_EQ(values().Score(), 0);
    EXPECT_EQ(values().RemainingTime(), 20.0f);
    EXPECT_FALSE(MenuPauseShown());
    EXPECT_TRUE(scene.play.panelGame->activeSelf());
    EXPECT_TRUE(scene.play.raycaster->enabled());
}

TEST_F(GameManagerTest, ANewGameBeforeTheFirstAnswerReportsNothing) {
    gm().PauseGame();
    scene.menus.menuPause->ButtonPressedNewGame();
    // The platform was never told of a start, so there is no game play to end.
    EXPECT_TRUE(platform->ends.empty());
    EXPECT_FALSE(gm().IsPaused());
}

TEST_F(GameManagerTest, TryAgainPreparesANewGame) {
    ReachScore(2);
    LoseByWrongAnswer();
    ASSERT_TRUE(scene.menus.menuGameOver->CanTryAgain());
    Tap(*scene.menus.tryAgainButton);
    EXPECT_FALSE(MenuGameOverShown());
    EXPECT_TRUE(scene.play.panelGame->activeSelf());
    EXPECT_FALSE(gm().IsGameOver());
    EXPECT_FALSE(gm().IsGameStarted());
    // From here on the checks cover what losing had changed: score, particles, clickable buttons
    // and the tick. Anything not put back would leak into the next game.
    EXPECT_EQ(values().Score(), 0);
    EXPECT_FALSE(scene.particles->IsPlaying());
    for (ButtonAnswer* b : buttons())
        EXPECT_TRUE(b->IsClickable());
    EXPECT_TRUE(scene.play.panelGame->FindChild("Checkmark")->FindChild("Tick")->activeSelf());
    Frame();
    AnswerRight();
    // The new game counts as started only with its own first right answer, which gives the second
    // start.
    EXPECT_EQ(platform->starts.size(), 2u);
}

TEST_F(GameManagerTest, AReadyAdIsShownAfterTheCountdownAndTryAgainWaitsForIt) {
    // Set before the game ends, because the end report already tells the platform whether to
    // prepare an ad.
    platform->adReady = true;
    ReachScore(2);
    LoseByWrongAnswer();
    ASSERT_TRUE(MenuGameOverShown());
    EXPECT_TRUE(platform->ends[0].prepareToShowAds);
    EXPECT_FALSE(scene.menus.menuGameOver->CanTryAgain());
    std::set<std::string> shown;
    // Samples the label on each frame of the countdown. The set merges repeats and sorts, so it
    // proves which labels appeared but not the order they came in.
    while (scene.menus.menuGameOver->IsCountingDown()) {
        shown.insert(ButtonText());
        EXPECT_FALSE(scene.menus.menuGameOver->CanTryAgain());
        Frame();
    }
    EXPECT_EQ(shown, (std::set<std::string>{"AD IN 1", "AD IN 2", "AD IN 3"}));
    ASSERT_EQ(platform->ads.size(), 1u);
    EXPECT_EQ(platform->ads[0].placement, kavo::AdPlacementType::GAMEOVER);
    EXPECT_TRUE(platform->ads[0].awardScoreTokens);
    EXPECT_FALSE(scene.menus.menuGameOver->CanTryAgain()) << "the button waits for the ad";

    // The recording platform only notes the request, so the test plays the closing itself. The
    // button stays locked until this callback arrives.
    platform->connector->OnAdClosedEvent(kavo::AdPlacementType::GAMEOVER,
                                         kavo::AdUnit::INTERSTITIAL,
                                         kavo::AdUnitChoice::INTERSTITIAL_ONLY);
    EXPECT_TRUE(scene.menus.menuGameOver->CanTryAgain());
    EXPECT_EQ(ButtonText(), "TRY AGAIN");
}

TEST_F(GameManagerTest, AnAdThatFailsStillFreesTheButton) {
    platform->adReady = true;
    ReachScore(1);
    LoseByWrongAnswer();
    // Runs just past the countdown, the point at which the ad is requested.
    Seconds(MenuGameOver::kCountdownSeconds + 0.1);
    ASSERT_EQ(platform->ads.size(), 1u);
    platform->connector->OnAdFailedToShowEvent(kavo::AdPlacementType::GAMEOVER,
                                               kavo::AdUnit::REWARDVIDEO,
                                               kavo::AdUnitChoice::REWARDVIDEO_ONLY);
    // Failure must free the button just as closing does, or the player would be stuck on the menu.
    EXPECT_TRUE(scene.menus.menuGameOver->CanTryAgain());
}

TEST_F(GameManagerTest, AnAdThatStopsBeingReadyDuringTheCountdownIsSkipped) {
    platform->adReady = true;
    ReachScore(1);
    LoseByWrongAnswer();
    ASSERT_TRUE(scene.menus.menuGameOver->IsCountingDown());
    // Readiness counts twice: when the menu opens, to begin the countdown, and when it runs out,
    // before the ad is shown. Here the first check passes and the second does not.
    platform->adReady = false;
    Seconds(MenuGameOver::kCountdownSeconds + 0.1);
    EXPECT_TRUE(platform->ads.empty());
    EXPECT_TRUE(scene.menus.menuGameOver->CanTryAgain());
    EXPECT_EQ(ButtonText(), "TRY AGAIN");
}

TEST_F(GameManagerTest, ThePlatformOpeningPausesWithoutThePauseMenu) {
    ReachScore(1);
    platform->connector->OnPlatformHasOpened();
    EXPECT_TRUE(gm().IsPaused());
    EXPECT_TRUE(gm().IsPlatformOpen());
    EXPECT_FALSE(MenuPauseShown());
    EXPECT_FALSE(scene.play.raycaster->enabled());
    // The menus stop taking taps as well, unlike in the normal pause, where the pause menu has to
    // stay usable.
    EXPECT_FALSE(scene.menus.raycaster->enabled());
    platform->connector->OnPlatformHasClosed();
    // Closing the platform resumes at once, whereas a game paused by losing the foreground waits
    // for the player.
    EXPECT_FALSE(gm().IsPaused());
    EXPECT_TRUE(scene.play.raycaster->enabled());
    EXPECT_TRUE(scene.menus.raycaster->enabled());
}

TEST_F(GameManagerTest, ThePlatformPauseButtonToggles) {
    ReachScore(1);
    platform->connector->OnPauseButtonWasClicked();
    EXPECT_TRUE(gm().IsPaused());
    EXPECT_TRUE(MenuPauseShown());
    // The same callback serves both ways, so what it does depends on whether the game is paused
    // already.
    platform->connector->OnPauseButtonWasClicked();
    EXPECT_FALSE(gm().IsPaused());
    EXPECT_FALSE(MenuPauseShown());
}

TEST_F(GameManagerTest, LoadsThePlatformAndTintsItsButton) {
    ASSERT_NE(platform, nullptr);
    ASSERT_GE(platform->calls.size(), 2u);
    EXPECT_EQ(platform->calls[0], "LoadPlatform");
    EXPECT_EQ(platform->loadedProductName, testing::ShippedGameSettings().connector.productName);
    ASSERT_FALSE(platform->buttonColors.empty());
    // Looks at the last colour set. The connector tints the button from its own settings while
    // loading, so the game's platformColor has to come after that.
    EXPECT_EQ(platform->buttonColors.back(), testing::ShippedGameSettings().platformColor);
}

TEST_F(GameManagerTest, TypedAnswersPressTheirButtonAndKeysPause) {
    KeyboardControls& keyboard = *scene.keyboard;
    TypeAnswer(RightButton().Number());
    EXPECT_EQ(values().Score(), 1);

    // Press returns whether the key was used, and the same key pauses and resumes.
    EXPECT_TRUE(keyboard.Press(GameKey::Pause));
    EXPECT_TRUE(gm().IsPaused());
    const int32_t score = values().Score();
    TypeAnswer(RightButton().Number());
    EXPECT_EQ(values().Score(), score) << "a paused game takes no answer";
    // What is typed during a pause is dropped, not kept, so it cannot turn into an answer after
    // resuming.
    EXPECT_TRUE(keyboard.Typed().empty());
    EXPECT_TRUE(keyboard.Press(GameKey::Pause));
    EXPECT_FALSE(gm().IsPaused());

    EXPECT_TRUE(keyboard.Press(GameKey::Pause));
    EXPECT_TRUE(keyboard.Press(GameKey::Confirm)) << "Enter resumes from the pause menu";
    EXPECT_FALSE(gm().IsPaused());

    // Read before the wrong answer, so a number that was right a moment ago can be tried on the
    // dead buttons.
    const int32_t right = RightButton().Number();
    TypeAnswer(WrongButton().Number());
    EXPECT_TRUE(gm().IsGameOver());
    EXPECT_FALSE(keyboard.Press(GameKey::Pause)) << "a game that is over does not pause";
    TypeAnswer(right);
    EXPECT_TRUE(keyboard.Typed().empty()) << "the buttons are dead after a wrong answer";
    // Has to outlast kExplosionSeconds and kMenuDelayAfterExplosion together; if either grows,
    // this wait must grow too.
    Seconds(2.6);
    ASSERT_TRUE(MenuGameOverShown());
    // On the game-over menu Confirm means try again. It works at once here because no ad is ready.
    EXPECT_TRUE(keyboard.Press(GameKey::Confirm));
    EXPECT_FALSE(MenuGameOverShown());
    EXPECT_FALSE(gm().IsGameOver());
}

// Typed answers against buttons whose numbers begin alike: a button is pressed as soon as it
// is the only one that reads like what was typed, or by Enter when its number is exactly that.
// "\n" stands for Enter and "\b" for Backspace.
TEST(TypedAnswers, PressTheButtonThatReadsAsTyped) {
    // Chosen so that 1 begins 12 and 3 begins 30, while 45 and -4 share their beginning with no
    // other button.
    const std::vector<int32_t> shown = {1, 12, 3, 30, 45, -4};
    struct Case {
        std::string keys;
        std::vector<int32_t> pressed;
        std::string typedAfter;
    };
    const Case cases[] = {
        {"1", {}, "1"},       // 1 and 12 both still match
        {"1\n", {1}, ""},     // Enter takes the exact one
        {"12", {12}, ""},     // the only match, at once
        {"3", {}, "3"},       // 3 and 30
        {"3\n", {3}, ""},     //
        {"30", {30}, ""},     //
        {"4", {45}, ""},      // a beginning that only one button has
        {"-", {-4}, ""},      // a minus sign begins the one negative answer
        {"7\n", {}, ""},      // no button reads 7: nothing is pressed
        {"13\n", {3}, ""},    // "13" reads on no button: the 3 begins a new answer
        {"3\b12", {12}, ""},  // Backspace takes the 3 back
        {"1\b\n", {}, ""},    // nothing left to press
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new scene without a platform for each case, so neither typed text nor a press carries
        // over to the next.
        GameSceneFixture f(false);
        GameManager& gm = *f.scene.gameManager;
        KeyboardControls& keyboard = *f.scene.keyboard;
        std::vector<int32_t> pressed;
        for (size_t i = 0; i < gm.Buttons().size(); ++i) {
            // Replaces only the shown numbers, one per button in the order of the list above.
            gm.Buttons()[i]->SetNumber(shown[i]);
            gm.Buttons()[i]->HandlerButtonPressed.Subscribe(
                [&pressed](int32_t number) { pressed.push_back(number); });
        }
        // Feeds one key at a time, so matching runs after each. For "3\b12" the 3 waits because of
        // 30, Backspace empties it, the 1 waits because of 12, and the 2 leaves 12 as the only
        // match, pressed without Enter.
        for (char key : c.keys) {
            if (key == '\n')
                keyboard.OnEditKey(engine::EditKey::Enter);
            else if (key == '\b')
                keyboard.OnEditKey(engine::EditKey::Backspace);
            else
                keyboard.OnTextInput(std::string(1, key));
        }
        EXPECT_EQ(pressed, c.pressed);
        // After a press the typed text must be empty, or the next answer would start with old
        // digits.
        EXPECT_EQ(keyboard.Typed(), c.typedAfter);
    }
}

TEST_F(GameManagerTest, TypingDimsTheButtonsThatNoLongerMatchUntilTheQuestionChanges) {
    KeyboardControls& keyboard = *scene.keyboard;
    const std::vector<int32_t> shown = {1, 12, 3, 30, 45, -4};
    for (size_t i = 0; i < buttons().size(); ++i)
        buttons()[i]->SetNumber(shown[i]);
    // The label alphas in button order, so they line up with the numbers above.
    auto alphas = [&] {
        std::vector<float> a;
        for (ButtonAnswer* b : buttons())
            a.push_back(b->gameObject().GetComponentInChildren<engine::Text>()->color().a);
        return a;
    };
    const float dim = KeyboardControls::kDimmedAlpha;
    keyboard.OnTextInput("1");
    // Only 1 and 12 begin with the typed 1 and stay at full alpha; 3, 30, 45 and -4 are dimmed.
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1, dim, dim, dim, dim}));
    // Another question: what was typed is forgotten and every button shows in full.
    gm().StartNewQuestion();
    // The checks wait for one frame after the new question, which gives the keyboard the chance to
    // notice the change.
    Frame();
    EXPECT_TRUE(keyboard.Typed().empty());
    EXPECT_EQ(alphas(), std::vector<float>(6, 1.0f));
}

TEST_F(GameManagerTest, LosingTheForegroundPausesARunningGameUntilThePlayerResumes) {
    // A game that has not started has no clock to stop.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_FALSE(gm().IsPaused());

    ReachScore(2);
    // Taken before the pause and compared exactly after three more seconds, so time spent waiting
    // in the menu costs nothing.
    const float remaining = values().RemainingTime();
    engine.SetApplicationPaused(true);
    EXPECT_TRUE(gm().IsPaused());
    EXPECT_TRUE(MenuPauseShown());
    engine.SetApplicationPaused(false);
    Seconds(3.0);
    EXPECT_TRUE(gm().IsPaused()) << "coming back does not resume on its own";
    EXPECT_TRUE(MenuPauseShown());
    EXPECT_EQ(values().RemainingTime(), remaining);
    scene.menus.menuPause->ButtonPressedResume();
    EXPECT_FALSE(gm().IsPaused());

    // Already paused by the player: it stays paused, menu and all.
    gm().PauseGame();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    // Coming back must not undo a pause the player chose, nor close its menu.
    EXPECT_TRUE(gm().IsPaused());
    EXPECT_TRUE(MenuPauseShown());
}

TEST_F(GameManagerTest, TypedKeysReachTheGameThroughTheKeyboardFocus) {
    // Lets the keyboard object claim the input focus, which it has done by the end of the next
    // frame.
    scene.keyboard->SetTakesKeyboard(true);
    Frame();
    engine::EventSystem& events = ui.Events();
    ASSERT_EQ(events.currentSelected(), &scene.keyboard->gameObject());
    ASSERT_TRUE(events.WantsTextInput()) << "the backend must deliver typed keys";

    // Unlike TypeAnswer, this sends the text through the event system, so it arrives only if the
    // focus is right.
    events.SendText(std::to_string(RightButton().Number()));
    if (!scene.keyboard->Typed().empty())
        events.SendKey(engine::EditKey::Enter);
    EXPECT_EQ(values().Score(), 1);
    events.SendText("x ");  // neither an answer nor a menu to confirm: nothing
    EXPECT_EQ(values().Score(), 1);
    // Escape acts as the pause key, and Enter with nothing typed confirms the open menu, which
    // resumes the game.
    events.SendKey(engine::EditKey::Escape);
    EXPECT_TRUE(gm().IsPaused());
    events.SendKey(engine::EditKey::Enter);
    EXPECT_FALSE(gm().IsPaused());

    // A tap moves the focus; the next frame takes it back.
    Tap(RightButton());
    EXPECT_EQ(values().Score(), 2);
    Frame();
    EXPECT_EQ(events.currentSelected(), &scene.keyboard->gameObject());

    // The platform's panels get the keyboard while they are open.
    platform->connector->OnPlatformHasOpened();
    Frame();
    // No object is selected while the platform is open, so typed keys cannot reach the game behind
    // it.
    EXPECT_EQ(events.currentSelected(), nullptr);
    platform->connector->OnPlatformHasClosed();
    Frame();
    EXPECT_EQ(events.currentSelected(), &scene.keyboard->gameObject());

    // A text field that took the focus (the developer console's input line) keeps it.
    engine::GameObject& field = scene.keyboard->gameObject().scene().CreateObject("Field");
    field.AddComponent<engine::InputField>();
    events.SetSelected(&field);
    Frame();
    // The keyboard takes the focus back from a tapped button but not from an input field;
    // otherwise nobody could type into one. Once the selection is cleared, it claims the focus
    // again.
    EXPECT_EQ(events.currentSelected(), &field);
    events.SetSelected(nullptr);
    Frame();
    EXPECT_EQ(events.currentSelected(), &scene.keyboard->gameObject());
}

TEST(GameManagerWithoutPlatform, EndsWithoutAnAdAndTryAgainIsReadyAtOnce) {
    GameSceneFixture f(false);
    GameManager& gm = *f.scene.gameManager;
    EXPECT_EQ(f.scene.connector->Platform(), nullptr);
    // The first right answer starts the clock and adds no time, so 20.1 s are enough to run it
    // out.
    gm.Buttons()[static_cast<size_t>(gm.CorrectAnswerIndex())]->ButtonPressed();
    f.Seconds(20.1);
    ASSERT_TRUE(gm.IsGameOver());
    // With no platform no ad can be ready, so the menu skips the countdown and the button is free
    // straight away.
    EXPECT_TRUE(f.scene.menus.menuGameOver->CanTryAgain());
    EXPECT_FALSE(f.scene.menus.menuGameOver->IsCountingDown());
}

}  // namespace
}  // namespace Numbrawl
