#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/services/StorageKeys.h"
#include "game/Encryption.h"
#include "game/GameSound.h"

namespace engine {
class GameObject;
class GraphicRaycaster;
class Image;
class Prefs;
class Text;
}  // namespace engine

namespace kavo {
class KAVOPlatformGameConnector;
}

namespace Numbrawl {

class Brain;
class ButtonAnswer;
class Checkmark;
class Clock;
class FloatingText;
class GameSounds;
class MenuGameOver;
class MenuPause;
class OperatorParticles;
class Question;
class QuestionsManager;

// The controller of a game of Numbrawl. It prepares a game, runs the clock once the first
// answer is right, judges answers, keeps the score and the best score, ends the game when the
// clock runs out or an answer is wrong, shows the game-over menu (with the game-over ad when
// one is ready), pauses and resumes, and reports every step to the KAVO platform. It chooses
// the effect each event is heard with: right answers climbing in pitch over a quick streak,
// a wrong one, the last seconds' ticks, game over or new best, menu taps, and earned tokens.
//
// States: Ready (prepared, clock stopped) -> Running (first right answer) -> Over (clock at
// zero or a wrong answer) -> Ready (try again, or the pause menu's new game). Paused can be
// entered from Ready and Running; a running game enters it by itself when the app loses the
// foreground, and only the player leaves it.
//
// One per scene, on an object that stays active. Everything it is wired to belongs to the
// same scene and lives as long as it does. Main thread only.
class GameManager final : public engine::Component {
  public:
    // Preference key of the best score (an integer entry, kept in the clear).
    static constexpr std::string_view KEY_BEST = "nb_best";

    // Durations of the effects of an answer, in seconds.
    static constexpr float kPulseSeconds = 0.8f;
    static constexpr float kFloatingTextSeconds = 1.0f;
    static constexpr float kExplosionSeconds = 2.0f;
    static constexpr float kMenuDelayAfterExplosion = 0.5f;
    // Operator symbols after a wrong answer's explosion.
    static constexpr int kExplosionParticles = 32;
    // The clock's warning fill grows over this many last seconds.
    static constexpr float kWarningSeconds = 10.0f;
    // The clock ticks as it shows each of this many last seconds.
    static constexpr int32_t kTickSeconds = 5;
    // A right answer within this many seconds of the previous one carries on the streak
    // whose pitch rises; a slower one starts it again.
    static constexpr float kStreakSeconds = 2.5f;

    // The scene objects the controller drives, set by the scene's prefab function. Every one
    // is required; there are one to six answer buttons.
    struct Wiring {
        kavo::KAVOPlatformGameConnector* platformConnector = nullptr;
        QuestionsManager* questionManager = nullptr;
        engine::GameObject* panelGame = nullptr;
        MenuGameOver* menuGameOver = nullptr;
        MenuPause* menuPause = nullptr;
        engine::Text* textScore = nullptr;
        engine::Text* textTime = nullptr;
        engine::Text* textQuestion = nullptr;
        FloatingText* floatingTextTime = nullptr;
        FloatingText* floatingTextScore = nullptr;
        OperatorParticles* particlesOperators = nullptr;
        Brain* brain = nullptr;
        Clock* clock = nullptr;
        Checkmark* checkmark = nullptr;
        engine::Image* imageFill = nullptr;
        std::vector<ButtonAnswer*> buttonsAnswer;
        engine::GraphicRaycaster* grGame = nullptr;
        engine::GraphicRaycaster* grUI = nullptr;
        engine::Color platformColor = engine::Color::White();
        // The effects; optional (a game without is silent).
        GameSounds* sounds = nullptr;
    };

    // `prefs` keeps the best score, `random` places the right answer among the buttons and
    // `keys` encipher the game's values; all three must outlive the controller.
    GameManager(const Wiring& wiring, engine::Prefs& prefs, engine::Random& random,
                const engine::StorageKeys& keys);

    // The best score kept on the device (0 when none is kept).
    int32_t Best() const;
    void SetBest(int32_t best);

    // Resets everything for a new game and shows its first question; the clock waits.
    void PrepareGame();
    // Starts the clock (the first right answer of a game does this).
    void StartGame();
    // Shows the next question for the score, the right answer on a random button.
    void StartNewQuestion();
    // Judges the number of a pressed answer button.
    void CheckAnswer(int32_t answer);
    // Ends the game and reports it to the platform.
    void EndGame();
    // Keeps the best score and shows the game-over menu.
    void ShowMenuGameOver();
    // The pause menu's new game: ends the game under way (reported with its score so far)
    // and prepares a new one.
    void RestartGame();
    void PauseGame();
    void ResumeGame();
    // The platform's panels opened or closed over the game, or its pause button was pressed.
    void OnPlatformOpen();
    void OnPlatformClosed();
    void OnPauseButtonClicked();
    // The play screen's pause button was pressed.
    void PauseButtonPressed();
    // The game-over menu's countdown ran out: shows the game-over ad if it is still ready.
    void ShowInterstitial();
    // The game-over ad closed or failed: the try-again button can be used.
    void OnAdComplete();
    // Which layers take touches: the play screen only while playing with the platform shut,
    // the menus while the platform is shut.
    void UpdateGraphicRaycasters();

    bool IsPaused() const { return _isPaused; }
    bool IsGameStarted() const { return _isGameStarted; }
    bool IsGameOver() const { return _isGameOver; }
    bool IsPlatformOpen() const { return _isPlatformOpen; }
    // The button that holds the right answer.
    int32_t CorrectAnswerIndex() const { return _correctAnswerIndex; }
    // The question shown; null before the first one.
    const Question* CurrentQuestion() const { return _currentQuestion; }
    const std::vector<ButtonAnswer*>& Buttons() const { return _buttonsAnswer; }
    // The game's values (score, clock, play time).
    Encryption& Values() { return _values; }
    const Encryption& Values() const { return _values; }
    // Whether the wrong-answer sequence is still playing.
    bool IsShowingWrongAnswer() const;

    // Particles for the score a right answer reached: a third of it, from 1 to 16.
    static int ParticlesForScore(int32_t score);
    // The warning fill for the seconds left.
    static float FillForRemainingTime(float remaining);
    // The clock's text for the seconds left: whole seconds, rounded up, never below 0.
    static int32_t ShownSeconds(float remaining);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Losing the foreground (the window's focus on a desktop) pauses a running game with the
    // pause menu, as Escape does, so that nobody studies a question with the clock stopped;
    // coming back leaves it paused until the player resumes.
    void OnApplicationPause(bool paused) override;

  private:
    engine::Routine WrongAnswerSequence();
    void SubscribeHandlers();
    void PlaySound(GameSound sound, int step = 0);

    kavo::KAVOPlatformGameConnector* _platformConnector;
    QuestionsManager* _questionManager;
    engine::GameObject* _panelGame;
    MenuGameOver* _menuGameOver;
    MenuPause* _menuPause;
    engine::Text* _textScore;
    engine::Text* _textTime;
    engine::Text* _textQuestion;
    FloatingText* _floatingTextTime;
    FloatingText* _floatingTextScore;
    OperatorParticles* _particlesOperators;
    Brain* _brain;
    Clock* _clock;
    Checkmark* _checkmark;
    engine::Image* _imageFill;
    std::vector<ButtonAnswer*> _buttonsAnswer;
    engine::GraphicRaycaster* _grGame;
    engine::GraphicRaycaster* _grUI;
    engine::Color _platformColor;
    GameSounds* _sounds;

    engine::Prefs& _prefs;
    engine::Random& _random;
    Encryption _values;

    const Question* _currentQuestion = nullptr;
    bool _isPaused = false;
    bool _isGameStarted = false;
    bool _isGameOver = false;
    bool _isPlatformOpen = false;
    int32_t _correctAnswerIndex = 0;
    engine::RoutineHandle _wrongAnswer;
    // Right answers in the current quick streak, and the game time of the last one.
    int32_t _streak = 0;
    double _lastRightAnswerTime = 0.0;
    // The seconds the clock showed at the last frame, for its ticks.
    int32_t _shownSeconds = 0;
};

}  // namespace Numbrawl
