/*
 * Switches the button between its three faces and runs the token counter. ShowTokens formats the
 * account's count and passes it to UpdateTokens, which writes the text directly or queues it for
 * AnimateTokens, the routine that drains the queue. _animating keeps a second routine from
 * starting beside the first, and _currentTokenValue holds the last number set as the resting text.
 * Reset cuts a roll short and settles the counter.
 */
#include "platform/ui/ButtonOpenPlatform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

void ButtonOpenPlatform::Initialize() {
    gameObject().SetActive(true);
    _tokenQueue.clear();
    if (_animating)
        StopRoutine(_tokenCoroutine);
    _animating = false;
    // An empty value means there is no old number to roll out, so the next UpdateTokens writes its
    // text directly.
    _currentTokenValue.clear();
}

void ButtonOpenPlatform::Reset() {
    // The back of the queue is the newest value, and those before it are skipped: with "10" and
    // "25" waiting, the counter goes straight to "25".
    if (!_tokenQueue.empty()) {
        const std::string last = _tokenQueue.back();
        _tokenQueue.clear();
        SetTokensText(last);
    } else {
        SetWidth(WidthFor(_currentTokenValue));
    }
    if (_animating)
        StopRoutine(_tokenCoroutine);
    _animating = false;
    if (_parts.textTokens != nullptr)
        _parts.textTokens->gameObject().SetActive(true);
    if (_parts.rectTransformAnim0 != nullptr)
        _parts.rectTransformAnim0->gameObject().SetActive(false);
}

void ButtonOpenPlatform::ShowFace(engine::GameObject* face) {
    for (engine::GameObject* g : {_parts.goTokens, _parts.goLogin, _parts.goVerify})
        if (g != nullptr)
            g->SetActive(g == face);
}

void ButtonOpenPlatform::ShowLogin() {
    ShowFace(_parts.goLogin);
}
void ButtonOpenPlatform::ShowVerify() {
    ShowFace(_parts.goVerify);
}

void ButtonOpenPlatform::ShowTokens() {
    ShowFace(_parts.goTokens);
    // While a roll runs, the resting text must stay hidden and the rolling pair visible, so both
    // are left to AnimateTokens.
    if (!_animating) {
        if (_parts.textTokens != nullptr)
            _parts.textTokens->gameObject().SetActive(true);
        if (_parts.rectTransformAnim0 != nullptr)
            _parts.rectTransformAnim0->gameObject().SetActive(false);
    }
    if (_userData != nullptr && _userData->AccountIsValid()) {
        const int64_t tokens = _userData->CurrentTokens();
        UpdateTokens(_format ? _format(tokens) : std::to_string(tokens));
    }
}

void ButtonOpenPlatform::UpdateTokens(const std::string& newValue) {
    // The label's own text is compared as well, so a label that no longer matches the stored value
    // is still updated.
    const bool shown = _currentTokenValue == newValue && _parts.textTokens != nullptr &&
                       _parts.textTokens->text() == newValue;
    if (shown || std::ranges::find(_tokenQueue, newValue) != _tokenQueue.end())
        return;
    if (gameObject().activeInHierarchy() && !_currentTokenValue.empty()) {
        _tokenQueue.push_back(newValue);
        if (!_animating) {
            // Set before the routine starts, so the flag already holds if its first steps run
            // inside StartRoutine.
            _animating = true;
            _tokenCoroutine = StartRoutine(AnimateTokens());
        }
    } else if (!_animating) {
        SetTokensText(newValue);
    }
}

void ButtonOpenPlatform::SetTokensText(const std::string& value) {
    _currentTokenValue = value;
    if (_parts.textTokens != nullptr)
        _parts.textTokens->SetText(value);
    SetWidth(WidthFor(value));
}

// Measures by writing the value into a label, forcing a layout and reading the width, then puts
// the old text back. The incoming label is preferred, which leaves the resting counter untouched.
// The result is capped at ExpandContractMaxWidth, and is 0 without a label.
float ButtonOpenPlatform::WidthFor(const std::string& value) const {
    engine::Text* measure =
        _parts.textTokensAnim1 != nullptr ? _parts.textTokensAnim1 : _parts.textTokens;
    if (measure == nullptr)
        return 0;
    const std::string before = measure->text();
    measure->SetText(value);
    measure->UpdateLayout();
    const float width = measure->Layout().Width();
    measure->SetText(before);
    return std::min(width, _settings.ExpandContractMaxWidth);
}

float ButtonOpenPlatform::Width() const {
    return _parts.tokenLayoutElement != nullptr ? _parts.tokenLayoutElement->preferredWidth() : 0;
}

void ButtonOpenPlatform::SetWidth(float width) {
    if (_parts.tokenLayoutElement != nullptr)
        _parts.tokenLayoutElement->SetPreferredSize(width, -1);
}

engine::Routine ButtonOpenPlatform::AnimateTokens() {
    if (_parts.textTokens != nullptr)
        _parts.textTokens->gameObject().SetActive(false);
    if (_parts.rectTransformAnim0 != nullptr)
        _parts.rectTransformAnim0->gameObject().SetActive(true);
    // Runs `step(k)` for k from 0 to 1, linearly over `duration` seconds of game time.
    auto over = [this](float duration, auto step) -> engine::Routine {
        const double start = Time().time;
        for (;;) {
            // With a duration of 0.5 and 0.125 seconds elapsed, k is 0.25. A duration of zero
            // gives 1 at once, so the step runs a single time and no frame is waited for.
            const float k =
                duration > 0
                    ? std::clamp(static_cast<float>((Time().time - start) / duration), 0.0f, 1.0f)
                    : 1.0f;
            step(k);
            if (k >= 1.0f)
                break;
            co_await engine::NextFrame();
        }
    };
    while (!_tokenQueue.empty()) {
        // The value stays at the front of the queue while it rolls, so UpdateTokens still
        // recognises it as a duplicate and Reset can still jump to it.
        const std::string value = _tokenQueue.front();
        const float from = Width();
        const float to = WidthFor(value);
        if (_parts.textTokensAnim0 != nullptr)
            _parts.textTokensAnim0->SetText(_currentTokenValue);
        if (_parts.textTokensAnim1 != nullptr)
            _parts.textTokensAnim1->SetText(value);
        engine::RectTransform* roll = _parts.rectTransformAnim0;
        const engine::Vector2 rest = roll != nullptr ? roll->anchoredPosition() : engine::Vector2{};
        // Going from width 40 to 60, k = 0.5 sets 50. Equal widths skip both this step and the
        // narrowing one.
        if (to > from)
            co_await over(_settings.ExpandContractDuration,
                          [&](float k) { SetWidth(from + (to - from) * k); });
        const float height = roll != nullptr ? roll->rect().height : 0;
        co_await over(_settings.DurationPlatformButtonAnimation, [&](float k) {
            if (roll != nullptr)
                roll->SetAnchoredPosition({rest.x, rest.y + height * k});
        });
        if (roll != nullptr)
            roll->SetAnchoredPosition(rest);
        if (to < from)
            co_await over(_settings.ExpandContractDuration,
                          [&](float k) { SetWidth(from + (to - from) * k); });
        // The value becomes current before it leaves the queue, so the next pass rolls out from
        // it.
        SetTokensText(value);
        if (!_tokenQueue.empty())
            _tokenQueue.pop_front();
    }
    if (_parts.textTokens != nullptr)
        _parts.textTokens->gameObject().SetActive(true);
    if (_parts.rectTransformAnim0 != nullptr)
        _parts.rectTransformAnim0->gameObject().SetActive(false);
    _animating = false;
}

}  // namespace kavo
