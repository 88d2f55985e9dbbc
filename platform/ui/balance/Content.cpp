/*
 * Runs the progress bar the balance drawers share and decides whether their taps count. A run
 * starts through StartProgressBar, fills frame by frame in a coroutine, and ends by completing, by
 * StopProgressBar or by the content being disabled; each of these endings releases the panel that
 * the start had put into waiting. The run number ties a coroutine to its own start.
 */
#include "platform/ui/balance/Content.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

void Content::Initialize(PanelBalance* panel, PanelManager* panelManager,
                         const UISettings* settings, SlideVertical* slideVertical) {
    _panelBalance = panel;
    _panelManager = panelManager;
    _settings = settings;
    _slideVertical = slideVertical;
    SetProgressBarVisible(false);
}

bool Content::IsInteractionBlocked() const {
    if (_panelBalance != nullptr && _panelBalance->IsInteractionBlocked())
        return true;
    // Without a drawer only the panel can block; with one, a drawer whose target is not open
    // blocks too.
    return _slideVertical != nullptr &&
           (_slideVertical->IsSliding() || _slideVertical->IsDragging() ||
            !_slideVertical->IsOpenTarget());
}

void Content::SetProgressBarVisible(bool visible) {
    if (_progressBarMain == nullptr)
        return;
    _progressBarMain->SetFillAmount(0.0F);
    if (engine::GameObject* bar = _progressBarMain->gameObject().Parent())
        bar->SetActive(visible);
}

void Content::StartProgressBar() {
    if (_progressRunning)
        return;
    StartRoutine(ProgressBarMainRoutine());
}

void Content::StopProgressBar() {
    if (!_progressRunning)
        return;
    // Outdates the suspended coroutine, which compares its own number after each frame, so it
    // cannot complete a run that ended here.
    ++_progressRun;
    _progressRunning = false;
    SetProgressBarVisible(false);
    if (_panelBalance != nullptr)
        _panelBalance->SetIsProgressBarActive(false);
}

engine::Routine Content::ProgressBarMainRoutine() {
    const unsigned run = ++_progressRun;
    _progressRunning = true;
    SetProgressBarVisible(true);
    if (_panelBalance != nullptr)
        _panelBalance->SetIsProgressBarActive(true);
    const float duration = _settings != nullptr ? _settings->DurationProgressBarMain : 1.0F;
    float elapsed = 0.0F;
    float fraction = 0.0F;
    while (fraction < 1.0F) {
        co_await engine::NextFrame();
        if (run != _progressRun)
            co_return;
        elapsed += static_cast<float>(Time().deltaTime);
        // A duration of zero or less fills the bar in one frame instead of dividing by it. With 2
        // s and frames of 0.5 s the fraction goes 0.25, 0.5, 0.75, 1.
        fraction = duration > 0.0F ? std::clamp(elapsed / duration, 0.0F, 1.0F) : 1.0F;
        if (_progressBarMain != nullptr) {
            const float eased =
                _settings != nullptr ? _settings->CurveEaseOut.Evaluate(fraction) : fraction;
            _progressBarMain->SetFillAmount(eased);
        }
    }
    co_await engine::NextFrame();
    if (run != _progressRun)
        co_return;
    // Cleared before the completion hook, so a StopProgressBar reached from the hook returns at
    // once; the panel is released only after the hook.
    _progressRunning = false;
    ProgressBarRoutineComplete();
    SetProgressBarVisible(false);
    if (_panelBalance != nullptr)
        _panelBalance->SetIsProgressBarActive(false);
}

void Content::OnDisable() {
    // The drawer was hidden under a running bar: the panel must not stay waiting.
    if (_progressRunning) {
        _progressRunning = false;
        if (_panelBalance != nullptr)
            _panelBalance->SetIsProgressBarActive(false);
    }
}

}  // namespace kavo
