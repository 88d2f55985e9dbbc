/*
 * Opens and closes a panel with a slide and a fade, and decides when its bound buttons may act.
 * Open and Close abandon any running transition, set _isOpen, then start the Slide and Fade
 * routines or complete at once. Slide reads _isOpen at its end to choose between OpenComplete and
 * CloseComplete, so the flag must be set first. Five state flags feed _isInteractionBlocked, which
 * is recomputed whenever a setter changes one. Initialize must run before the rest, as it supplies
 * the transform, the canvas group and the settings.
 */
#include "platform/ui/Panel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

void Panel::Initialize(PanelManager* panelManager, const UISettings* settings,
                       PopUpManager* popUpManager) {
    // Earlier subscribers are dropped here, so listeners have to subscribe after Initialize.
    OnPanelOpen.Clear();
    OnPanelClose.Clear();
    _panelManager = panelManager;
    _settings = settings;
    _popUpManager = popUpManager;
    _rectTransform = &engine::RectTransform::Of(gameObject());
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (_canvasGroup == nullptr)
        _canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    gameObject().SetActive(false);
    _isOpen = false;
    _isTransitioning = false;
    _isAnyPopUpOpen = false;
    _isWaiting = false;
    _isDragging = false;
    UpdateBlockInteractions();
}

// Does not recompute _isInteractionBlocked; Open and Close call SetIsOpen right afterwards, which
// does.
void Panel::AbandonTransition() {
    StopAllRoutines();
    // A slide stopped half-way never reaches the step that clears its flag; left set, it
    // would block the panel for good after an immediate open or close.
    _isTransitioning = false;
}

float Panel::Width() const {
    return _rectTransform != nullptr ? _rectTransform->rect().width : 0;
}

void Panel::Open(TransitionTypes type) {
    if (_isOpen) {
        engine::Log::Error("Panel::Open::IsOpen::" + gameObject().Name());
        return;
    }
    AbandonTransition();
    SetIsOpen(true);
    if (PanelType() != PanelTypes::Background)
        BringAboveOtherPanels();
    gameObject().SetActive(true);
    if (_rectTransform != nullptr)
        _rectTransform->SetLocalPosition(engine::Vector3::Zero());
    if (type != TransitionTypes::Immediate) {
        // Left means moving left: at a width of 800 the panel starts at x = 800 and slides to 0.
        // Other sliding types start at -800.
        const float x0 = type == TransitionTypes::Left ? Width() : -Width();
        StartRoutine(Slide({x0, 0, 0}, engine::Vector3::Zero()));
        StartRoutine(Fade(0, 1));
    } else {
        OpenComplete();
    }
    // Listeners hear this as the slide begins, not when it ends; for an immediate open,
    // OpenComplete has already run.
    OnPanelOpen.Invoke(this, type);
}

void Panel::Close(TransitionTypes type) {
    if (!_isOpen) {
        engine::Log::Error("Panel::Close::!IsOpen::" + gameObject().Name());
        return;
    }
    AbandonTransition();
    SetIsOpen(false);
    if (_rectTransform != nullptr)
        _rectTransform->SetLocalPosition(engine::Vector3::Zero());
    // A panel that is not active in the hierarchy skips the animation and completes at once.
    if (type != TransitionTypes::Immediate && gameObject().activeInHierarchy()) {
        const float x1 = type == TransitionTypes::Right ? Width() : -Width();
        StartRoutine(Slide(engine::Vector3::Zero(), {x1, 0, 0}));
        StartRoutine(Fade(1, 0));
    } else {
        CloseComplete();
    }
    OnPanelClose.Invoke(this, type);
}

// With the children this, B and a pop-up, self is 0 and lastPanel is 1. Taking this panel out
// moves B to 0, so index 1 puts it between B and the pop-up.
void Panel::BringAboveOtherPanels() {
    engine::GameObject* parent = gameObject().Parent();
    if (parent == nullptr)
        return;
    // The pop-ups share the canvas and stay above every panel, so the panel moves just past
    // the last other panel, not to the end.
    const std::vector<engine::GameObject*>& siblings = parent->Children();
    int self = -1;
    int lastPanel = -1;
    for (int i = 0; i < static_cast<int>(siblings.size()); ++i) {
        if (siblings[i] == &gameObject())
            self = i;
        else if (siblings[i]->GetComponent<Panel>() != nullptr)
            lastPanel = i;
    }
    // Once this panel is taken out, the last other panel sits one place earlier.
    if (self >= 0 && self < lastPanel)
        gameObject().SetParent(parent, lastPanel);
}

// Analytics is told only on completion, so an opening that Close interrupts is not recorded.
void Panel::OpenComplete() {
    SetFade(1);
    if (_panelManager != nullptr && _panelManager->Analytics() != nullptr)
        _panelManager->Analytics()->RecordOpenPanel(PanelType());
}

void Panel::CloseComplete() {
    gameObject().SetActive(false);
}

void Panel::SetFade(float alpha) {
    if (_canvasGroup != nullptr)
        _canvasGroup->SetAlpha(alpha);
}

void Panel::SetIsAnyPopUpOpen(bool isAnyPopUpOpen) {
    _isAnyPopUpOpen = isAnyPopUpOpen;
    UpdateBlockInteractions();
}

void Panel::SetIsWaiting(bool isWaiting) {
    _isWaiting = isWaiting;
    UpdateBlockInteractions();
}

void Panel::SetIsDragging(bool isDragging) {
    _isDragging = isDragging;
    UpdateBlockInteractions();
}

// Any one of the five conditions blocks, so ending a wait does not unblock a panel that still has
// a pop-up open.
void Panel::UpdateBlockInteractions() {
    _isInteractionBlocked =
        !_isOpen || _isTransitioning || _isWaiting || _isAnyPopUpOpen || _isDragging;
}

void Panel::SetIsOpen(bool isOpen) {
    _isOpen = isOpen;
    UpdateBlockInteractions();
}

void Panel::SetIsTransitioning(bool isTransitioning) {
    _isTransitioning = isTransitioning;
    UpdateBlockInteractions();
}

// The block is tested at click time, not when binding. The subscription holds a pointer to the
// panel, so the panel must still exist when the button is clicked.
void Panel::Bind(engine::Button& button, std::function<void()> handler) {
    button.onClick().Subscribe([this, handler = std::move(handler)] {
        if (!_isInteractionBlocked && handler)
            handler();
    });
}

// Skips the block test, so the handler also runs during a transition or a wait.
void Panel::BindAlways(engine::Button& button, std::function<void()> handler) {
    button.onClick().Subscribe([handler = std::move(handler)] {
        if (handler)
            handler();
    });
}

engine::Routine Panel::Slide(engine::Vector3 from, engine::Vector3 to) {
    SetIsTransitioning(true);
    const double start = Time().time;
    const float duration = _settings != nullptr ? _settings->PanelDurationOpen : 0.0f;
    for (;;) {
        const double elapsed = Time().time - start;
        const float p =
            duration > 0 ? std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f) : 1.0f;
        const float e = _settings != nullptr ? _settings->CurveEaseOut.Evaluate(p) : p;
        // The position is held between the two end points even if the curve leaves 0 to 1, while
        // TransitionPercentUpdated receives the raw curve value.
        const float k = std::clamp(e, 0.0f, 1.0f);
        if (_rectTransform != nullptr)
            _rectTransform->SetLocalPosition(from + (to - from) * k);
        TransitionPercentUpdated(e);
        co_await engine::NextFrame();
        if (p >= 1.0f)
            break;
    }
    // One frame after the final position: the panel is complete where it was last drawn.
    if (_isOpen) {
        OpenComplete();
    } else {
        CloseComplete();
    }
    SetIsTransitioning(false);
}

// Runs on its own duration, separate from the slide's. Fading from 1 to 0, p = 0.25 sets an alpha
// of 0.75; without settings the target is set at once.
engine::Routine Panel::Fade(float from, float to) {
    const double start = Time().time;
    const float duration = _settings != nullptr ? _settings->DurationFadeElement : 0.0f;
    for (;;) {
        const double elapsed = Time().time - start;
        const float p =
            duration > 0 ? std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f) : 1.0f;
        SetFade(from + (to - from) * p);
        co_await engine::NextFrame();
        if (p >= 1.0f)
            break;
    }
}

}  // namespace kavo
