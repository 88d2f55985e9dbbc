#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "platform/facade/PanelTypes.h"
#include "platform/facade/TransitionTypes.h"
#include "platform/ui/ViewHandles.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace kavo {

class PanelManager;
class PopUpManager;
struct UISettings;

// One full-screen platform screen. Exactly one panel object exists per PanelTypes member; it
// is shown by Open and hidden by Close, each with a transition: a slide across the panel's
// own width with a fade, or an immediate switch.
//
// Open and close:
// - Open: IsOpen from its start; the object becomes active at the origin; a slide starts one
//   width to the right (Left) or to the left (Right) with alpha 0, and completes one frame
//   after it reached the origin (OpenComplete: alpha 1, the "panel_" analytics event). An
//   immediate open completes at once, before OnPanelOpen is raised.
// - Close: IsOpen false from its start; the slide leaves one width to the left (Left) or to
//   the right (Right) and CloseComplete makes the object inactive; immediate: at once.
// - Opening an open panel or closing a closed one writes "Panel::Open::IsOpen::<name>" or
//   "Panel::Close::!IsOpen::<name>" to the error log and changes nothing.
// - Starting an open or a close stops the slide and fade in progress, so a panel never runs
//   two slides at once. Slide and fade run independently: the slide takes
//   UISettings::PanelDurationOpen on CurveEaseOut, the fade DurationFadeElement, linearly.
//
// The blocking rule, recomputed whenever one of its inputs changes: the panel ignores its
// buttons while it is not open, is sliding, waits for a request it started, any pop-up is
// shown, or one of its sliders is dragged. Bind(button, handler) is the one place the rule is
// applied: a handler bound with it is skipped while the panel is blocked. BindAlways is for
// the few buttons that must act even then (the language list's buttons).
//
// The manager, the settings and the pop-up manager are set by Initialize and must outlive
// the panel. Main thread only.
class Panel : public engine::Component {
  public:
    // Raised at the end of Open and Close with the panel and the transition.
    engine::Event<Panel*, TransitionTypes> OnPanelOpen;
    engine::Event<Panel*, TransitionTypes> OnPanelClose;

    virtual PanelTypes PanelType() const = 0;

    // Called once by the manager at its start: the panel is closed, inactive and unblocked.
    // Subclasses that override it call the base first.
    virtual void Initialize(PanelManager* panelManager, const UISettings* settings,
                            PopUpManager* popUpManager);
    // Subclasses that override them call the base first, then refresh their content.
    virtual void Open(TransitionTypes type);
    virtual void Close(TransitionTypes type);
    virtual void OpenComplete();
    virtual void CloseComplete();
    // The panel's alpha (the fade's target).
    virtual void SetFade(float alpha);
    // Each slide step, with the eased (unclamped) progress.
    virtual void TransitionPercentUpdated(float /*percent*/) {}
    virtual void SetIsAnyPopUpOpen(bool isAnyPopUpOpen);
    // True while a request the panel started is outstanding; false when its answer arrived.
    virtual void SetIsWaiting(bool isWaiting);
    virtual void SetIsDragging(bool isDragging);
    virtual void UpdateBlockInteractions();

    bool IsOpen() const { return _isOpen; }
    bool IsInteractionBlocked() const { return _isInteractionBlocked; }
    bool IsTransitioning() const { return _isTransitioning; }
    bool IsWaiting() const { return _isWaiting; }

    // Runs `handler` on a click unless the panel is blocked at that moment.
    void Bind(engine::Button& button, std::function<void()> handler);
    // Runs `handler` on every click, blocked or not.
    void BindAlways(engine::Button& button, std::function<void()> handler);

    engine::RectTransform* PanelRect() const { return _rectTransform; }
    PanelManager* Manager() const { return _panelManager; }
    // The handles of the panel's View by field name (declared by the panel kit).
    ViewHandles& Handles() { return _handles; }
    const ViewHandles& Handles() const { return _handles; }

  protected:
    void SetIsOpen(bool isOpen);
    void SetIsTransitioning(bool isTransitioning);

    PanelManager* _panelManager = nullptr;
    PopUpManager* _popUpManager = nullptr;
    const UISettings* _settings = nullptr;
    engine::RectTransform* _rectTransform = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;

  private:
    // The panel that opens shows over the panels already open (the verification panel over
    // the balance that led to it); the backdrop stays behind them all.
    void BringAboveOtherPanels();
    engine::Routine Slide(engine::Vector3 from, engine::Vector3 to);
    engine::Routine Fade(float from, float to);
    float Width() const;
    // Stops the slide and fade in progress, wherever they are.
    void AbandonTransition();

    bool _isOpen = false;
    bool _isInteractionBlocked = true;
    bool _isTransitioning = false;
    bool _isAnyPopUpOpen = false;
    bool _isWaiting = false;
    bool _isDragging = false;
    ViewHandles _handles;
};

}  // namespace kavo
