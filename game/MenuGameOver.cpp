/*
 * Runs the game-over menu around a single button. Set fills in the texts, then either starts the
 * countdown routine or goes straight to OnAdComplete. The routine ends by invoking
 * HandlerCountdownComplete and leaves the button unclickable, so OnAdComplete has to be called
 * afterwards to enable it. The two paths share _countdown, which holds the running routine and is
 * emptied when that routine is stopped or finishes.
 */
#include "game/MenuGameOver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/services/Culture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTerms.h"

namespace Numbrawl {

MenuGameOver::MenuGameOver(const Parts& parts, const engine::Culture& culture)
    : _textTitle(parts.textTitle),
      _textTitleShadow(parts.textTitleShadow),
      _textScore(parts.textScore),
      _textBest(parts.textBest),
      _textButton(parts.textButton),
      _imageFill(parts.imageFill),
      _button(parts.button),
      _culture(culture) {
    if (!_textTitle || !_textTitleShadow || !_textScore || !_textBest || !_textButton ||
        !_imageFill || !_button)
        throw std::invalid_argument("MenuGameOver needs every one of its parts");
}

void MenuGameOver::Awake() {
    _clickToken = _button->onClick().Subscribe([this] { ClickedTryAgain(); });
}

void MenuGameOver::OnDestroy() {
    _button->onClick().Unsubscribe(_clickToken);
}

void MenuGameOver::Set(int32_t score, int32_t best, bool countdown, bool isNewBest) {
    // A second Set during a countdown must not leave two routines driving the same fill and label.
    StopRoutine(_countdown);
    _countdown = {};
    _button->SetInteractable(false);
    gameObject().SetActive(true);
    const char* title = isNewBest ? "NEW BEST" : "GAME OVER";
    const char* term = isNewBest ? "game_new_best" : "game_over";
    GameTerms::Show(*_textTitle, term, title);
    GameTerms::Show(*_textTitleShadow, term, title);
    _textScore->SetText(_culture.FormatN0(static_cast<int64_t>(score)));
    _textBest->SetText(_culture.FormatN0(static_cast<int64_t>(best)));
    if (countdown)
        _countdown = StartRoutine(CountdownRoutine());
    else
        OnAdComplete();
}

void MenuGameOver::ClickedTryAgain() {
    HandlerNewGame.Invoke();
}

void MenuGameOver::OnAdComplete() {
    StopRoutine(_countdown);
    _countdown = {};
    _imageFill->SetFillAmount(1.0f);
    _button->SetInteractable(true);
    GameTerms::Show(*_textButton, "game_try_again", "TRY AGAIN");
}

bool MenuGameOver::IsCountingDown() const {
    return scene().Routines().IsRunning(_countdown);
}

bool MenuGameOver::CanTryAgain() const {
    return gameObject().activeInHierarchy() && _button->IsInteractable();
}

int MenuGameOver::CountdownSeconds(float progress) {
    // The time left is rounded up: at progress 0.5, 2.5 - 1.25 = 1.25 shows as 2. At progress 1
    // the ceiling is 0 and the max below lifts it to 1.
    const float left = kCountdownSeconds - kCountdownSeconds * engine::Mathf::Clamp01(progress);
    return std::max(1, static_cast<int>(std::ceil(left)));
}

std::string MenuGameOver::CountdownText(float progress) {
    return "AD IN " + std::to_string(CountdownSeconds(progress));
}

engine::Routine MenuGameOver::CountdownRoutine() {
    const double start = Time().time;
    while (true) {
        const float p =
            engine::Mathf::Clamp01(static_cast<float>((Time().time - start) / kCountdownSeconds));
        _imageFill->SetFillAmount(p);
        GameTerms::Show(*_textButton, "game_ad_in", CountdownText(p));
        _textButton->SetArguments({std::to_string(CountdownSeconds(p))});
        co_await engine::NextFrame();
        // Tested after the wait, so the full bar drawn at p = 1 stays up for a frame before the ad
        // is asked for.
        if (p >= 1.0f)
            break;
    }
    // Emptied before the event, so a handler that calls OnAdComplete or Set straight away does not
    // stop the very routine it is being called from.
    _countdown = {};
    HandlerCountdownComplete.Invoke();
}

}  // namespace Numbrawl
