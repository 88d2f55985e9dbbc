/*
 * Turns frame callbacks, button presses and platform events into the state changes of one game,
 * with three flags (started, over, paused) deciding which of them count. Start subscribes the
 * handlers and then prepares a game; after that CheckAnswer and Update drive it, sharing the
 * remaining time that one adds to and the other counts down. Both can reach EndGame: Update goes
 * straight on to the menu, while CheckAnswer starts a routine that shows it after the explosion.
 * Score and times live in _values, which Awake initializes before Start prepares the first game.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Prefs.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Brain.h"
#include "game/ButtonAnswer.h"
#include "game/Checkmark.h"
#include "game/Clock.h"
#include "game/FloatingText.h"
#include "game/GameSounds.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"
#include "game/OperatorParticles.h"
#include "game/Question.h"
#include "game/QuestionsManager.h"
#include "platform/core/KAVOPlatformGameConnector.h"

namespace Numbrawl {
namespace {

constexpr size_t kMaxAnswerButtons = 6;

// Takes an untyped pointer so that one helper can check parts of unrelated types. The name ends
// the message, as in "GameManager is not wired to its clock".
void Require(const void* part, const char* name) {
    if (part == nullptr)
        throw std::invalid_argument(std::string("GameManager is not wired to its ") + name);
}

}  // namespace

// Pointers are copied from the wiring first and checked in the body, so a missing part throws
// before a callback can use it. The sounds are the one pointer left unchecked, since PlaySound
// copes with null.
GameManager::GameManager(const Wiring& wiring, engine::Prefs& prefs, engine::Random& random,
                         const engine::StorageKeys& keys)
    : _platformConnector(wiring.platformConnector),
      _questionManager(wiring.questionManager),
      _panelGame(wiring.panelGame),
      _menuGameOver(wiring.menuGameOver),
      _menuPause(wiring.menuPause),
      _textScore(wiring.textScore),
      _textTime(wiring.textTime),
      _textQuestion(wiring.textQuestion),
      _floatingTextTime(wiring.floatingTextTime),
      _floatingTextScore(wiring.floatingTextScore),
      _particlesOperators(wiring.particlesOperators),
      _brain(wiring.brain),
      _clock(wiring.clock),
      _checkmark(wiring.checkmark),
      _imageFill(wiring.imageFill),
      _buttonsAnswer(wiring.buttonsAnswer),
      _grGame(wiring.grGame),
      _grUI(wiring.grUI),
      _platformColor(wiring.platformColor),
      _sounds(wiring.sounds),
      _prefs(prefs),
      _random(random),
      _values(keys) {
    Require(_platformConnector, "platform connector");
    Require(_questionManager, "questions manager");
    Require(_panelGame, "play screen");
    Require(_menuGameOver, "game-over menu");
    Require(_menuPause, "pause menu");
    Require(_textScore, "score text");
    Require(_textTime, "time text");
    Require(_textQuestion, "question text");
    Require(_floatingTextTime, "time floating text");
    Require(_floatingTextScore, "score floating text");
    Require(_particlesOperators, "operator particles");
    Require(_brain, "brain");
    Require(_clock, "clock");
    Require(_checkmark, "check mark");
    Require(_imageFill, "clock fill");
    Require(_grGame, "play screen input receiver");
    Require(_grUI, "menu input receiver");
    // At least one button is needed because StartNewQuestion draws the right answer's place from
    // the number of buttons.
    if (_buttonsAnswer.empty() || _buttonsAnswer.size() > kMaxAnswerButtons)
        throw std::invalid_argument("GameManager needs one to six answer buttons");
    for (ButtonAnswer* button : _buttonsAnswer)
        Require(button, "answer buttons");
}

// --- Best score ---

int32_t GameManager::Best() const {
    return _prefs.GetInt(KEY_BEST, 0);
}

// A failed write is logged and the game goes on; ShowMenuGameOver gives the menu its own local
// best, not one read back from the preferences.
void GameManager::SetBest(int32_t best) {
    if (!_prefs.SetInt(KEY_BEST, best))
        engine::Log::Error("GameManager: the best score could not be kept");
}

// --- Frame hooks ---

void GameManager::Awake() {
    _values.Initialize();
}

void GameManager::Start() {
    _platformConnector->LoadPlatform(
        {}, [this] { OnPlatformOpen(); }, [this] { OnPlatformClosed(); },
        [this] { OnPauseButtonClicked(); }, {}, {});
    _platformConnector->SetPlatformButtonColor(_platformColor);
    SubscribeHandlers();
    // Earning is heard: the game's credit after its ad, a credit sent again, a streak reward.
    kavo::KAVOPlatformGameConnector::OnTokensCredited.Set(
        [this] { PlaySound(GameSound::TokensCredited); });
    kavo::KAVOPlatformGameConnector::OnStreakTokensClaimed.Set(
        [this] { PlaySound(GameSound::StreakClaimed); });
    // Runs last, so the handlers are in place before the first question can be answered.
    PrepareGame();
}

// Runs once from Start and not from PrepareGame, because the menus and buttons are kept from game
// to game and their subscriptions with them.
void GameManager::SubscribeHandlers() {
    _menuGameOver->HandlerCountdownComplete.Subscribe([this] { ShowInterstitial(); });
    _menuGameOver->HandlerNewGame.Subscribe([this] {
        PlaySound(GameSound::ButtonTap);
        PrepareGame();
    });
    _menuPause->HandlerResume.Subscribe([this] {
        PlaySound(GameSound::ButtonTap);
        ResumeGame();
    });
    _menuPause->HandlerNewGame.Subscribe([this] {
        PlaySound(GameSound::ButtonTap);
        RestartGame();
    });
    // A button reports the number it shows, not its index, so CheckAnswer judges by value.
    for (ButtonAnswer* button : _buttonsAnswer)
        button->HandlerButtonPressed.Subscribe([this](int32_t number) { CheckAnswer(number); });
}

void GameManager::Update() {
    if (!_isGameStarted || _isGameOver || _isPaused)
        return;
    const float dt = static_cast<float>(Time().deltaTime);
    const float remaining = _values.RemainingTime() - dt;
    _values.SetRemainingTime(remaining);
    _imageFill->SetFillAmount(FillForRemainingTime(remaining));
    // Example: going from 5.02 to 4.99 seconds changes the text from 6 to 5, which ticks; going
    // from 0.01 to -0.01 changes it from 1 to 0, which does not.
    const int32_t shown = ShownSeconds(remaining);
    _textTime->SetText(std::to_string(shown));
    // One tick as the clock comes to each of its last seconds; time won back and lost
    // again ticks again.
    if (shown < _shownSeconds && shown >= 1 && shown <= kTickSeconds)
        PlaySound(GameSound::Tick);
    // Stored also when the number has risen after a right answer, so the next frame compares with
    // what is really on the clock.
    _shownSeconds = shown;
    // Running out of time skips the explosion and opens the menu at once. The return comes before
    // this frame is added to the play time.
    if (remaining <= 0.0f) {
        EndGame();
        ShowMenuGameOver();
        return;
    }
    // Play time is counted apart from the remaining time, because right answers change only the
    // latter.
    const float gameTime = _values.GameTime() + dt;
    _values.SetGameTime(gameTime);
    _platformConnector->UpdateGameData(gameTime, static_cast<int64_t>(_values.Score()));
}

// --- The game ---

void GameManager::PrepareGame() {
    // A wrong-answer sequence still waiting would otherwise open the game-over menu over the new
    // game.
    StopRoutine(_wrongAnswer);
    _wrongAnswer = {};
    _values.SetScore(0);
    _values.SetGameTime(0.0f);
    _values.SetRemainingTime(static_cast<float>(_values.InitialTime()));
    for (ButtonAnswer* button : _buttonsAnswer) {
        // StartNewQuestion may have hidden spare buttons in the last game, so each is shown again
        // before its reset.
        button->gameObject().SetActive(true);
        button->Reset();
    }
    _imageFill->SetFillAmount(0.0f);
    _panelGame->SetActive(true);
    _menuPause->gameObject().SetActive(false);
    _menuGameOver->gameObject().SetActive(false);
    _isGameOver = false;
    _isPaused = false;
    _isGameStarted = false;
    _streak = 0;
    // Starts from the full time, so the first running frame compares with the number already on
    // the clock.
    _shownSeconds = ShownSeconds(_values.RemainingTime());
    _floatingTextTime->Despawn();
    _floatingTextScore->Despawn();
    _particlesOperators->Stop();
    _particlesOperators->SetSimulationSpeed(1.0f);
    _clock->Reset();
    _brain->Reset();
    _checkmark->Reset();
    _textScore->SetText("0");
    _textTime->SetText(std::to_string(_values.InitialTime()));
    _questionManager->CleanUp();
    // Reads the score, so it must come after the score is set to 0 above.
    StartNewQuestion();
    // Depends on _isPaused being cleared above: a game restarted from the pause menu gets its
    // touches back here.
    UpdateGraphicRaycasters();
}

void GameManager::StartGame() {
    _platformConnector->StartNewGamePlay(0);
    _isGameStarted = true;
    _clock->StartRotate();
    _brain->StartRotate();
}

// Chooses by score, so CheckAnswer stores the raised score before calling this. The question, the
// right index and the button numbers change together; with nothing to ask, the question and the
// index are left as they were.
void GameManager::StartNewQuestion() {
    const int32_t score = _values.Score();
    const Question* next = _questionManager->GetQuestionAtScore(score);
    if (next == nullptr) {
        // Only settings that leave no operation to ask can bring this about; the question
        // shown (if any) stays so that the game can go on.
        engine::Log::Error("GameManager: no question to ask at score " + std::to_string(score) +
                           "; check the questions settings");
        // With no earlier question to keep, the text is emptied, and CheckAnswer ignores presses
        // while _currentQuestion is null.
        if (_currentQuestion == nullptr) {
            _textQuestion->SetText("");
            for (ButtonAnswer* button : _buttonsAnswer)
                button->ShowCorrectAnswer(false);
        }
        return;
    }
    _currentQuestion = next;
    std::vector<int32_t> wrong = next->GetWrongAnswers(score);
    // Example: with four buttons, three wrong answers and index 2, buttons 0 and 1 take wrong[0]
    // and wrong[1], button 2 the right answer and button 3 wrong[2]. Wrong answers beyond the
    // number of buttons go unused.
    _correctAnswerIndex = _random.Range(0, static_cast<int>(_buttonsAnswer.size()));
    size_t nextWrong = 0;
    for (size_t i = 0; i < _buttonsAnswer.size(); ++i) {
        ButtonAnswer* button = _buttonsAnswer[i];
        if (static_cast<int32_t>(i) == _correctAnswerIndex) {
            button->SetNumber(next->CorrectAnswer());
        } else if (nextWrong < wrong.size()) {
            button->SetNumber(wrong[nextWrong++]);
        } else {
            // Fewer wrong answers than buttons: the spare button stays out of the way.
            button->gameObject().SetActive(false);
            continue;
        }
        // An earlier question may have hidden this button; the continue above keeps a spare one
        // from being shown here.
        button->gameObject().SetActive(true);
    }
    _textQuestion->SetText(next->GetQuestionString());
}

// Before the game has started a wrong answer does nothing: no sound, no end, and the question
// stays. Only a right one moves a prepared game on.
void GameManager::CheckAnswer(int32_t answer) {
    if (_isGameOver || _isPaused || _currentQuestion == nullptr)
        return;
    if (_currentQuestion->IsAnswerCorrect(answer)) {
        // The first right answer starts the clock instead of adding time, so the game begins with
        // just the initial time.
        if (_isGameStarted) {
            _values.SetRemainingTime(_values.RemainingTime() +
                                     static_cast<float>(_values.TimeIncrease()));
            _floatingTextTime->Spawn(kFloatingTextSeconds);
            _clock->Pulsate(kPulseSeconds);
        } else {
            StartGame();
        }
        const double now = Time().time;
        // Right answers at 10.0, 12.0 and 15.0 seconds give streaks of 1, 2 and 1, as the last gap
        // of 3.0 is over 2.5. Testing _streak > 0 keeps a new game's first answer from joining the
        // last game's streak, since PrepareGame resets the count but not the time.
        _streak = _streak > 0 && now - _lastRightAnswerTime <= kStreakSeconds ? _streak + 1 : 1;
        _lastRightAnswerTime = now;
        PlaySound(GameSound::RightAnswer, _streak - 1);
        const int32_t score = _values.Score() + 1;
        _values.SetScore(score);
        _textScore->SetText(std::to_string(score));
        _floatingTextScore->Spawn(kFloatingTextSeconds);
        _particlesOperators->Emit(ParticlesForScore(score));
        _brain->Pulsate(kPulseSeconds);
        _checkmark->Pulsate(kPulseSeconds);
        StartNewQuestion();
    } else if (_isGameStarted) {
        PlaySound(GameSound::WrongAnswer);
        // Comes before the routine, so _isGameOver already blocks further answers and the clock
        // while the sequence plays. The handle is kept so that PrepareGame can stop it.
        EndGame();
        _wrongAnswer = StartRoutine(WrongAnswerSequence());
    }
}

// Does not test whether the game is already over. Update, CheckAnswer and RestartGame do so before
// calling, which keeps one game from being reported as ended twice.
void GameManager::EndGame() {
    _questionManager->CleanUp();
    _isGameOver = true;
    _platformConnector->EndCurrentGamePlay(
        _values.GameTime(), static_cast<int64_t>(_values.Score()),
        _platformConnector->IsGameOverAdReady(), kavo::GameStates::GameOver, 0);
    // Only the clock is stopped here; WrongAnswerSequence stops the brain itself.
    _clock->StopRotate();
}

engine::Routine GameManager::WrongAnswerSequence() {
    _brain->StopRotate();
    _brain->Explode(kExplosionSeconds);
    _checkmark->IncorrectAnswer();
    _checkmark->Pulsate(kPulseSeconds);
    for (size_t i = 0; i < _buttonsAnswer.size(); ++i)
        _buttonsAnswer[i]->ShowCorrectAnswer(static_cast<int32_t>(i) == _correctAnswerIndex);
    // As long as the explosion, so the symbols burst when it is done. With the second wait, the
    // menu comes about 2.5 seconds after the wrong answer.
    co_await engine::WaitSeconds(kExplosionSeconds);
    _particlesOperators->Emit(kExplosionParticles);
    _brain->StartRotate();
    co_await engine::WaitSeconds(kMenuDelayAfterExplosion);
    // Cleared first, so _wrongAnswer no longer refers to this routine while it takes its last
    // step.
    _wrongAnswer = {};
    ShowMenuGameOver();
}

bool GameManager::IsShowingWrongAnswer() const {
    return scene().Routines().IsRunning(_wrongAnswer);
}

void GameManager::ShowMenuGameOver() {
    // Read before SetBest, because the sound and the menu both ask whether the old best was
    // beaten. With a best of 12, a score of 12 is no new best and 13 is.
    const int32_t previous = Best();
    const int32_t score = _values.Score();
    const int32_t best = std::max(previous, score);
    if (best != previous)
        SetBest(best);
    PlaySound(previous < score ? GameSound::NewBest : GameSound::GameOver);
    _panelGame->SetActive(false);
    _menuGameOver->Set(score, best, _platformConnector->IsGameOverAdReady(), previous < score);
    // The symbols keep playing until PrepareGame stops them.
    _particlesOperators->Play();
}

void GameManager::RestartGame() {
    // Only a game under way is reported as ended: one that never started was never reported
    // as begun, and one that is over has been reported already.
    if (_isGameStarted && !_isGameOver)
        EndGame();
    PrepareGame();
}

// --- Pause ---

void GameManager::PauseGame() {
    _isPaused = true;
    if (!_isPlatformOpen)
        _menuPause->gameObject().SetActive(true);
    _brain->StopRotate();
    _clock->StopRotate();
    // Speed 0 freezes symbols in flight; ResumeGame and PrepareGame set it back to 1.
    _particlesOperators->SetSimulationSpeed(0.0f);
    UpdateGraphicRaycasters();
}

void GameManager::ResumeGame() {
    _isPaused = false;
    _menuPause->gameObject().SetActive(false);
    // A game that is only prepared keeps its question and its still clock when resumed.
    const bool running = _isGameStarted && !_isGameOver;
    if (running) {
        _brain->StartRotate();
        _clock->StartRotate();
    }
    _particlesOperators->SetSimulationSpeed(1.0f);
    UpdateGraphicRaycasters();
    // A pause never lets the player keep studying the same question.
    if (running)
        StartNewQuestion();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused && _isGameStarted && !_isGameOver && !_isPaused)
        PauseGame();
}

// The flag is set before pausing, because PauseGame uses it to leave out the pause menu and to
// shut off both input layers.
void GameManager::OnPlatformOpen() {
    _isPlatformOpen = true;
    PauseGame();
}

// Cleared first, since ResumeGame works out the input layers from it.
void GameManager::OnPlatformClosed() {
    _isPlatformOpen = false;
    ResumeGame();
}

// Only pauses, unlike the toggle below: the play screen takes no touches once paused, so its
// button cannot be tapped to resume.
void GameManager::PauseButtonPressed() {
    PlaySound(GameSound::ButtonTap);
    PauseGame();
}

void GameManager::OnPauseButtonClicked() {
    PlaySound(GameSound::ButtonTap);
    if (_isPaused)
        ResumeGame();
    else
        PauseGame();
}

// Works from the flags alone, so callers must set them first. Paused with the platform shut gives
// play screen off and menus on.
void GameManager::UpdateGraphicRaycasters() {
    _grGame->SetEnabled(!_isPaused && !_isPlatformOpen);
    _grUI->SetEnabled(!_isPlatformOpen);
}

// --- Sound ---

void GameManager::PlaySound(GameSound sound, int step) {
    if (_sounds != nullptr)
        _sounds->Play(sound, step);
}

// --- The game-over ad ---

void GameManager::ShowInterstitial() {
    // Asked again because readiness can change during the countdown. With no ad, the menu is told
    // at once, so it does not wait for a callback.
    if (_platformConnector->IsGameOverAdReady()) {
        _platformConnector->ShowGameOverAd(
            true, [this] { OnAdComplete(); }, [this] { OnAdComplete(); }, {});
    } else {
        _menuGameOver->OnAdComplete();
    }
}

void GameManager::OnAdComplete() {
    _menuGameOver->OnAdComplete();
}

// --- Rules ---

int GameManager::ParticlesForScore(int32_t score) {
    // Whole-number division: a score of 2 gives 0 and is raised to 1, 20 gives 6, and from 48 on
    // the result stays at 16.
    return std::clamp(score / 3, 1, 16);
}

float GameManager::FillForRemainingTime(float remaining) {
    // Example: 10 seconds or more give 0, 7.5 give 0.25 and 0 gives 1.
    return remaining >= kWarningSeconds ? 0.0f : 1.0f - remaining / kWarningSeconds;
}

int32_t GameManager::ShownSeconds(float remaining) {
    // Rounding up keeps 1 on the clock until the time is used up. After a long frame, -1.5 rounds
    // to -1 and is held at 0.
    return std::max(0, static_cast<int32_t>(std::ceil(remaining)));
}

}  // namespace Numbrawl
