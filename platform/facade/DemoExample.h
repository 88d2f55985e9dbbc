#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class Canvas;
class Text;
}  // namespace engine

namespace kavo {

class KAVOPlatformGameConnector;

// A sample integration of the platform, for game makers: it loads the platform with the
// scene's main canvas, runs a pretend game that scores one point per two seconds of play,
// and ends the game and asks for the game-over ad from buttons. Every reply of the platform
// is shown on the status line.
//
// The wired objects belong to the same scene and live as long as the sample. Main thread
// only.
class DemoExample : public engine::Component {
  public:
    static constexpr float kSecondsPerPoint = 2.0f;

    struct Wiring {
        KAVOPlatformGameConnector* connector = nullptr;  // required
        engine::Canvas* mainCamera = nullptr;            // handed to the platform; may be null
        engine::Text* status = nullptr;                  // may be null
        engine::Button* startButton = nullptr;           // may be null
        engine::Button* endButton = nullptr;             // may be null
        engine::Button* adButton = nullptr;              // may be null
    };

    explicit DemoExample(Wiring wiring);

    // Starts a game, or resumes one that the platform's pause button paused.
    void StartGame();
    // Ends the running game, telling the platform whether a game-over ad can be shown.
    void EndGame();
    // After a game: plays the game-over ad, crediting the game's tokens when it completes.
    void RequestGameOverAd();

    bool Playing() const { return _playing; }
    bool Paused() const { return _paused; }
    bool PlatformOpen() const { return _platformOpen; }
    bool InteractionsAllowed() const { return _interactionsAllowed; }
    float GameTime() const { return _gameTime; }
    int64_t Score() const;
    const std::string& LastEvent() const { return _lastEvent; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show(std::string event);

    Wiring _wiring;
    bool _playing = false;
    bool _paused = false;
    bool _ended = false;
    bool _platformOpen = false;
    bool _interactionsAllowed = true;
    float _gameTime = 0.0f;
    std::string _lastEvent;
    engine::EventToken _startToken = 0;
    engine::EventToken _endToken = 0;
    engine::EventToken _adToken = 0;
};

}  // namespace kavo
