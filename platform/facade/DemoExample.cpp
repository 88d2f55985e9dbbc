/*
 * Runs a pretend game against the platform connector. Start loads the platform and subscribes the
 * buttons; from then on the connector's callbacks set the open, paused and allowed flags, which
 * the button handlers and Update read. StartGame, Update and EndGame report one game in that
 * order, and _ended then opens the way for one ad request. Events go through Show to the console
 * and the status line.
 */
#include "platform/facade/DemoExample.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/core/KAVOPlatformGameConnector.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

DemoExample::DemoExample(Wiring wiring) : _wiring(wiring) {
    // Refused here because the later methods use the connector without a null check.
    if (_wiring.connector == nullptr)
        throw std::invalid_argument("DemoExample needs the platform connector");
}

// Only full two-second steps count: 5.9 s / 2 = 2.95, which gives 2 points.
int64_t DemoExample::Score() const {
    return static_cast<int64_t>(std::floor(_gameTime / kSecondsPerPoint));
}

void DemoExample::Start() {
    std::vector<engine::Canvas*> cameras;
    if (_wiring.mainCamera != nullptr)
        cameras.push_back(_wiring.mainCamera);
    _wiring.connector->LoadPlatform(
        cameras,
        [this] {
            _platformOpen = true;
            Show("platform opened");
        },
        [this] {
            _platformOpen = false;
            Show("platform closed");
        },
        [this] {
            // A pause press outside a game leaves the flag alone, so Paused() is true only during
            // a running game.
            if (_playing)
                _paused = true;
            Show("pause button");
        },
        [this](const std::string& code) { Show("language " + code); },
        [this](bool allowed) { _interactionsAllowed = allowed; });
    if (_wiring.startButton != nullptr)
        _startToken = _wiring.startButton->onClick().Subscribe([this] { StartGame(); });
    if (_wiring.endButton != nullptr)
        _endToken = _wiring.endButton->onClick().Subscribe([this] { EndGame(); });
    if (_wiring.adButton != nullptr)
        _adToken = _wiring.adButton->onClick().Subscribe([this] { RequestGameOverAd(); });
    Show("platform loaded");
}

// The button handlers capture this, so they must be gone before the component is.
void DemoExample::OnDestroy() {
    if (_wiring.startButton != nullptr)
        _wiring.startButton->onClick().Unsubscribe(_startToken);
    if (_wiring.endButton != nullptr)
        _wiring.endButton->onClick().Unsubscribe(_endToken);
    if (_wiring.adButton != nullptr)
        _wiring.adButton->onClick().Unsubscribe(_adToken);
}

void DemoExample::StartGame() {
    if (!_interactionsAllowed || _platformOpen)
        return;
    // While a game runs, a press can only resume it; time and score carry on, and the connector is
    // not told of a new game.
    if (_playing) {
        if (_paused) {
            _paused = false;
            Show("game resumed");
        }
        return;
    }
    _playing = true;
    _paused = false;
    _ended = false;
    _gameTime = 0.0f;
    _wiring.connector->StartNewGamePlay(0);
    Show("game started");
}

void DemoExample::Update() {
    if (!_playing)
        return;
    // The time stands still while paused or while the platform is open; reporting the same
    // time tells the platform that the game is not running.
    if (!_paused && !_platformOpen)
        _gameTime += static_cast<float>(Time().deltaTime);
    // Reported on every frame of a running game, paused or not.
    _wiring.connector->UpdateGameData(_gameTime, Score());
    if (_wiring.status != nullptr)
        _wiring.status->SetText("time " + std::to_string(static_cast<int>(_gameTime)) +
                                " s   score " + std::to_string(Score()) + "\n" + _lastEvent);
}

void DemoExample::EndGame() {
    if (!_playing || !_interactionsAllowed)
        return;
    // Cleared before Show below, which writes the status line itself only when no game is running.
    _playing = false;
    _paused = false;
    _ended = true;
    // Asked once, so that the report to the platform and the status text agree.
    bool adReady = _wiring.connector->IsGameOverAdReady();
    _wiring.connector->EndCurrentGamePlay(_gameTime, Score(), adReady, GameStates::GameOver, 0);
    Show("game over, score " + std::to_string(Score()) +
         (adReady ? ", a game-over ad is ready" : ", no ad is ready"));
}

void DemoExample::RequestGameOverAd() {
    if (!_ended || !_interactionsAllowed)
        return;
    // _ended stays set here, so the player can press again once an ad is ready.
    if (!_wiring.connector->IsGameOverAdReady()) {
        Show("no game-over ad is ready");
        return;
    }
    // Spends the game's one request: further presses do nothing until another game has ended, even
    // if this ad fails to show.
    _ended = false;
    _wiring.connector->ShowGameOverAd(
        true, [this] { Show("ad closed"); }, [this] { Show("ad failed to show"); },
        [this] { Show("ad rewarded"); });
    Show("showing the game-over ad");
}

void DemoExample::Show(std::string event) {
    // Printed first, because the next line moves the text away.
    PlatformDebugConsole::Print("DemoExample " + event);
    _lastEvent = std::move(event);
    // During a game Update rewrites the status each frame with _lastEvent on its second line, so
    // writing it here would be redundant.
    if (_wiring.status != nullptr && !_playing)
        _wiring.status->SetText(_lastEvent);
}

}  // namespace kavo
