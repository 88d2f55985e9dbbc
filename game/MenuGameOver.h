#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Culture;
class Image;
class Text;
}  // namespace engine

namespace Numbrawl {

// The game-over menu: the title ("NEW BEST" or "GAME OVER"), the score and the best score,
// and the try-again button. When a game-over ad is due, the button first fills up over
// 2.5 s reading "AD IN 3", "2", "1", and then asks for the ad; it becomes "TRY AGAIN" and
// clickable once the ad is over (or at once when no ad is due).
class MenuGameOver final : public engine::Component {
  public:
    struct Parts {
        engine::Text* textTitle = nullptr;
        engine::Text* textTitleShadow = nullptr;
        engine::Text* textScore = nullptr;
        engine::Text* textBest = nullptr;
        engine::Text* textButton = nullptr;
        engine::Image* imageFill = nullptr;
        engine::Button* button = nullptr;
    };

    // Every part is set, on this object or below it. `culture` formats the numbers and must
    // outlive the menu.
    MenuGameOver(const Parts& parts, const engine::Culture& culture);

    // Called when the ad countdown has run out.
    engine::Event<> HandlerCountdownComplete;
    // Called when the player asks for a new game.
    engine::Event<> HandlerNewGame;

    // Shows the menu for a finished game; with `countdown` the ad countdown runs first.
    void Set(int32_t score, int32_t best, bool countdown, bool isNewBest);
    // Bound to the button: asks for a new game.
    void ClickedTryAgain();
    // The ad is over (or none is due): the button full, clickable, reading "TRY AGAIN".
    void OnAdComplete();

    bool IsCountingDown() const;
    // Whether the try-again button takes a press now.
    bool CanTryAgain() const;

    static constexpr float kCountdownSeconds = 2.5f;
    // The button's text while the countdown runs: "AD IN " and the seconds left, never 0.
    static std::string CountdownText(float progress);
    // The whole seconds the countdown shows at `progress`, at least 1.
    static int CountdownSeconds(float progress);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine CountdownRoutine();

    engine::Text* _textTitle;
    engine::Text* _textTitleShadow;
    engine::Text* _textScore;
    engine::Text* _textBest;
    engine::Text* _textButton;
    engine::Image* _imageFill;
    engine::Button* _button;
    const engine::Culture& _culture;
    engine::RoutineHandle _countdown;
    engine::EventToken _clickToken = 0;
};

}  // namespace Numbrawl
