// Which effect the game plays for each of its events, and the switches that silence them,
// heard through a recording audio sink with the real game controller and the shipped sounds.
#include "game/GameSounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "TempFolder.h"
#include "engine/services/RecordingAudioSink.h"
#include "engine/services/SqlitePrefs.h"
#include "engine/ui/Button.h"
#include "game/ButtonAnswer.h"
#include "game/GameManager.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"
#include "platform/core/SoundSettings.h"

namespace Numbrawl {
namespace {

using testing::GameSceneFixture;
using Sounds = std::vector<std::string>;

// A game of Numbrawl that is heard. Made by Start(), so that a test can set the switches
// (or the sink) first.
class GameSoundsTest : public ::testing::Test {
  public:
    // Builds the scene and runs its first frame, so effects are already loaded on return if the
    // sink is available. Without a store the game shares `prefs` with the test. Calling it while a
    // game exists would build the new scene before the old one is destroyed, so loops reset `game`
    // first.
    void Start(engine::Prefs* store = nullptr) {
        game = std::make_unique<GameSceneFixture>(true, store != nullptr ? store : &prefs,
                                                  GameSounds::Sources{&sink, settings.get()});
    }
    // Valid only after `game` has been made.
    GameManager& gm() { return *game->scene.gameManager; }
    // The wrong button is the one after the correct one, wrapping at the end: with 6 buttons and
    // the correct answer at 5, (5 + 1) % 6 gives button 0. The correct index is read on each call,
    // so repeated presses follow the current question.
    ButtonAnswer& Button(bool right) {
        const auto& buttons = gm().Buttons();
        const int at = gm().CorrectAnswerIndex() + (right ? 0 : 1);
        return *buttons[static_cast<size_t>(at % static_cast<int>(buttons.size()))];
    }
    void Right() { Button(true).ButtonPressed(); }
    void Wrong() { Button(false).ButtonPressed(); }
    // Rounds up to whole frames of 1/64 s, so at least the given time passes: 0.1 s becomes 7
    // frames.
    void Seconds(double s) { game->Seconds(s); }
    // From a right answer to the game-over menu, through the wrong-answer sequence.
    void LoseByWrongAnswer() {
        Wrong();
        // The extra 0.1 s carries the run past the sum of the two delays, so the menu's effect has
        // been played on return.
        Seconds(GameManager::kExplosionSeconds + GameManager::kMenuDelayAfterExplosion + 0.1);
    }
    // Invokes the listeners directly, without a pointer event or a hit test.
    void Click(engine::Button* button) { button->onClick().Invoke(); }

    // The order matters: members are destroyed in reverse, so `game`, which was given raw pointers
    // to the sink, the settings and the prefs, goes before them.
    engine::MemoryPrefs prefs;
    engine::RecordingAudioSink sink;
    std::unique_ptr<kavo::SoundSettings> settings = std::make_unique<kavo::SoundSettings>(prefs);
    std::unique_ptr<GameSceneFixture> game;
};

// Runs each case in a new game and compares the full list of effects, so an extra or repeated
// sound fails as much as a missing one.
TEST_F(GameSoundsTest, EachEventOfAGameHasItsEffect) {
    struct Case {
        const char* event;
        std::function<void(GameSoundsTest&)> play;
        Sounds heard;
    };
    // A quarter of the streak window, so the next answer falls well inside it.
    const float quick = GameManager::kStreakSeconds / 4;
    const Case cases[] = {
        {"the first right answer", [](GameSoundsTest& t) { t.Right(); }, {"right_0"}},
        {"quick right answers climb in pitch",
         [&](GameSoundsTest& t) {
             for (int i = 0; i < 3; ++i) {
                 t.Right();
                 t.Seconds(quick);
             }
         },
         {"right_0", "right_1", "right_2"}},
        {"the climb holds at its top",
         [&](GameSoundsTest& t) {
             // Two presses more than there are steps: with eight steps, right_0 to right_7, the
             // ninth and tenth answers repeat right_7.
             for (int i = 0; i < GameSounds::kRightAnswerSteps + 2; ++i) {
                 t.Right();
                 t.Seconds(quick);
             }
         },
         {"right_0", "right_1", "right_2", "right_3", "right_4", "right_5", "right_6", "right_7",
          "right_7", "right_7"}},
        {"a slow right answer starts the climb again",
         [](GameSoundsTest& t) {
             t.Right();
             t.Right();
             // Half a second beyond the streak window, so the third answer no longer counts as
             // quick.
             t.Seconds(GameManager::kStreakSeconds + 0.5);
             t.Right();
         },
         {"right_0", "right_1", "right_0"}},
        {"a wrong answer, then the game over",
         [](GameSoundsTest& t) {
             // One right answer scores 1, which cannot beat 50, so the ending is "game_over" and
             // not "new_best".
             t.gm().SetBest(50);
             t.Right();
             t.LoseByWrongAnswer();
         },
         {"right_0", "wrong", "game_over"}},
        {"a game over with a new best",
         [](GameSoundsTest& t) {
             // No best is set here, and the prefs were emptied before the game, so a score of 1 is
             // already a new best.
             t.Right();
             t.LoseByWrongAnswer();
         },
         {"right_0", "wrong", "new_best"}},
        {"a tick for each of the last five seconds, then the game over",
         [](GameSoundsTest& t) {
             t.gm().SetBest(50);
             t.Right();
             // The clock starts at 20 s, so 21 s takes it through the five ticks and past the end.
             t.Seconds(21.0);
         },
         {"right_0", "tick", "tick", "tick", "tick", "tick", "game_over"}},
        {"time won back ticks again as it runs out",
         [](GameSoundsTest& t) {
             // The second answer comes 15.5 s after the first, so the streak has lapsed and it
             // sounds as right_0 again.
             t.Right();
             t.Seconds(15.5);  // 4.5 s left: the five has ticked
             t.Right();        // 6.5 s left
             t.Seconds(2.0);   // down through six (silent) to five
         },
         {"right_0", "tick", "right_0", "tick"}},
        {"a wrong answer before the clock starts is not heard",
         [](GameSoundsTest& t) { t.Wrong(); },
         {}},
        {"the pause button, resume and the pause menu's new game tap",
         [](GameSoundsTest& t) {
             // The game is resumed before the second pause, because resume and new game are both
             // on the pause menu and each needs its own visit.
             t.Click(t.game->scene.play.pauseButton);
             t.Click(t.game->scene.menus.resumeButton);
             t.Click(t.game->scene.play.pauseButton);
             t.Click(t.game->scene.menus.newGameButton);
         },
         {"tap", "tap", "tap", "tap"}},
        {"try again taps",
         [](GameSoundsTest& t) {
             t.gm().SetBest(50);
             t.Right();
             t.LoseByWrongAnswer();
             t.Seconds(0.1);
             t.Click(t.game->scene.menus.tryAgainButton);
         },
         {"right_0", "wrong", "game_over", "tap"}},
        {"the platform opening and closing over the game is not a tap",
         [](GameSoundsTest& t) {
             t.gm().OnPlatformOpen();
             t.gm().OnPlatformClosed();
         },
         {}},
        {"credited tokens and a claimed streak reward are heard",
         [](GameSoundsTest& t) {
             // Raises the connector's events directly, so no purchase or claim has to be played
             // out first.
             t.game->scene.connector->OnTokensCreditedEvent();
             t.game->scene.connector->OnStreakTokensClaimedEvent();
         },
         {"tokens", "streak"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Removes what the previous case stored, above all its best score, which decides between
        // "game_over" and "new_best".
        prefs.DeleteAll();
        // The sink is shared by all the cases and its load count keeps growing, so each case
        // measures the difference from here. It has to be read before `Start`, which does the
        // loading.
        const size_t loaded = sink.Loaded();
        Start();
        ASSERT_EQ(sink.Loaded() - loaded, GameSounds::FileNames().size())
            << "every effect is decoded";
        // Drops whatever was recorded while the scene was starting, so that only the case's own
        // actions are compared.
        sink.ClearEntries();
        c.play(*this);
        EXPECT_EQ(sink.Played(), c.heard);
        EXPECT_EQ(sink.Loaded() - loaded, GameSounds::FileNames().size())
            << "nothing is decoded during play";
        // Ends this game before the next case empties the prefs it uses.
        game.reset();
    }
}

// The sequence is right answer, tokens, right answer. Entries 0 and 2 are different steps of the
// climb, yet they have to share one voice, while the tokens effect in between has its own.
TEST_F(GameSoundsTest, EffectsPlayAtTheirVolumeAndCutTheirOwnPreviousPlayOnly) {
    Start();
    sink.ClearEntries();
    Right();
    game->scene.connector->OnTokensCreditedEvent();
    Right();
    const auto& entries = sink.Entries();
    // Fatal, since the entries are indexed below.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].voice, entries[2].voice) << "a right answer cuts the previous one";
    EXPECT_NE(entries[0].voice, entries[1].voice) << "other effects overlap it";
    for (const auto& e : entries) {
        EXPECT_FLOAT_EQ(e.volume, GameSounds::kVolume);
        EXPECT_FALSE(e.loop);
    }
}

TEST_F(GameSoundsTest, TheEffectsSwitchAndTheMuteSilenceTheGame) {
    // The effects switch off before the game, switched off during it, and a muted run.
    struct Case {
        const char* how;
        // Runs before the game is made, and `during` just after its first frame. Either may be
        // empty, so both are tested before the call.
        std::function<void(GameSoundsTest&)> before;
        std::function<void(GameSoundsTest&)> during;
    };
    const Case cases[] = {
        {"effects off", [](GameSoundsTest& t) { t.settings->SetEffectsOn(false); }, {}},
        {"effects off during the game",
         {},
         [](GameSoundsTest& t) { t.settings->SetEffectsOn(false); }},
        {"a muted run", [](GameSoundsTest& t) { t.settings->SetMuted(true); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        prefs.DeleteAll();
        // A new object is needed as well as empty prefs: the mute is held only in the object and
        // is not stored, so it would otherwise carry over to the next case. No game is alive here
        // to hold the old pointer.
        settings = std::make_unique<kavo::SoundSettings>(prefs);
        if (c.before)
            c.before(*this);
        Start();
        sink.ClearEntries();
        if (c.during)
            c.during(*this);
        Right();
        // Long enough to reach the last five seconds, so the ticks have to be silent as well as
        // the answer and the tokens.
        Seconds(20.0);
        game->scene.connector->OnTokensCreditedEvent();
        EXPECT_EQ(sink.Played(), Sounds{});
        game.reset();
    }
    // Music off leaves the effects heard; effects back on are heard at once.
    prefs.DeleteAll();
    settings = std::make_unique<kavo::SoundSettings>(prefs);
    settings->SetMusicOn(false);
    settings->SetEffectsOn(false);
    Start();
    sink.ClearEntries();
    Right();
    settings->SetEffectsOn(true);
    Right();
    // The first answer is silent but still counts for the streak, so the first one heard is
    // right_1 and not right_0. Music is still off at this point, which shows that the two switches
    // are independent.
    EXPECT_EQ(sink.Played(), Sounds{"right_1"});
}

TEST_F(GameSoundsTest, TheSwitchesSurviveARestart) {
    testsupport::TempFolder folder("numbrawl-sound");
    const std::string file = folder.Path() + "/prefs.sqlite3";
    {
        // The inner scope closes this store before the file is opened again, so the values read
        // below have to come from the disk.
        auto store = engine::SqlitePrefs::Open(file);
        ASSERT_TRUE(store.Ok()) << store.Error();
        kavo::SoundSettings stored(*store.Value());
        EXPECT_TRUE(stored.EffectsOn()) << "on until the player says otherwise";
        EXPECT_TRUE(stored.MusicOn());
        // The setters report whether they succeeded; a failure here would make the checks after
        // the restart meaningless.
        ASSERT_TRUE(stored.SetEffectsOn(false));
        ASSERT_TRUE(stored.SetMusicOn(false));
        stored.SetMuted(true);  // a run's mute is not kept
    }
    auto store = engine::SqlitePrefs::Open(file);
    ASSERT_TRUE(store.Ok()) << store.Error();
    settings = std::make_unique<kavo::SoundSettings>(*store.Value());
    EXPECT_FALSE(settings->EffectsOn());
    EXPECT_FALSE(settings->MusicOn());
    EXPECT_FALSE(settings->Muted());
    // The game uses the reopened store too, as it would after a real restart.
    Start(store.Value().get());
    sink.ClearEntries();
    Right();
    EXPECT_EQ(sink.Played(), Sounds{}) << "the restarted game keeps its effects off";
    // The game holds a raw pointer to the local store, so it is destroyed while that store is
    // still open.
    game.reset();

    ASSERT_TRUE(settings->SetEffectsOn(true));
    // A second object on the same store shows that the change was written, and that turning
    // effects on left the stored music switch alone.
    kavo::SoundSettings again(*store.Value());
    EXPECT_TRUE(again.EffectsOn());
    EXPECT_FALSE(again.MusicOn());
}

TEST_F(GameSoundsTest, ADamagedSwitchReadsAsOn) {
    // Stores a text that is not a value the switch recognises; the result has to be the default,
    // on, and not silence.
    prefs.SetString(kavo::SoundSettings::KEY_EFFECTS, "off");
    kavo::SoundSettings read(prefs);
    EXPECT_TRUE(read.EffectsOn());
}

TEST_F(GameSoundsTest, WithoutAnAudioDeviceAGamePlaysThroughSilently) {
    // Made with `false`, the sink reports no device until `SetAvailable(true)` is called.
    engine::RecordingAudioSink none(false);
    game = std::make_unique<GameSceneFixture>(true, &prefs,
                                              GameSounds::Sources{&none, settings.get()});
    EXPECT_EQ(none.Loaded(), 0u);
    Right();
    Seconds(1.0);
    LoseByWrongAnswer();
    EXPECT_TRUE(gm().IsGameOver());
    // Goes on into a second game, to show that the missing device does not disturb a restart; the
    // score of 1 below counts only the answer given after it.
    Click(game->scene.menus.tryAgainButton);
    Right();
    EXPECT_EQ(gm().Values().Score(), 1);
    EXPECT_TRUE(none.Entries().empty());
}

TEST_F(GameSoundsTest, ADeviceThatOpensAfterTheSceneIsBuiltIsHeardFromTheNextFrame) {
    // The desktop opens its device once the first frame is on screen.
    engine::RecordingAudioSink late(false);
    game = std::make_unique<GameSceneFixture>(true, &prefs,
                                              GameSounds::Sources{&late, settings.get()});
    // Several frames pass without a device, and none of them may load anything.
    Seconds(0.1);
    EXPECT_EQ(late.Loaded(), 0u);
    late.SetAvailable(true);
    // Seven frames run here, so an exact count also shows that the loading is not repeated on each
    // frame.
    Seconds(0.1);
    EXPECT_EQ(late.Loaded(), GameSounds::FileNames().size()) << "every effect, once";
    Right();
    EXPECT_EQ(late.Played(), Sounds{"right_0"});
    Seconds(1.0);
    EXPECT_EQ(late.Loaded(), GameSounds::FileNames().size()) << "loaded once only";
}

}  // namespace
}  // namespace Numbrawl
