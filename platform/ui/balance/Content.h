#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace kavo {

class PanelBalance;
class PanelManager;
class SlideVertical;
struct UISettings;

// The base of the balance panel's slide-up contents (convert, withdraw IOTA, withdraw cash).
// It owns the shared progress bar's run: while the bar fills the panel waits, so none of its
// buttons takes a tap, and one frame after it is full ProgressBarRoutineComplete tells the
// content to show how its request ended. A content ignores taps while its drawer is sliding
// or dragged, so a half-open drawer never sends anything.
//
// The panel, the manager, the settings and the drawer are borrowed and outlive the content.
class Content : public engine::Component {
  public:
    virtual void Initialize(PanelBalance* panel, PanelManager* panelManager,
                            const UISettings* settings, SlideVertical* slideVertical);
    // The bar has reached its end.
    virtual void ProgressBarRoutineComplete() {}

    // The main bar's fill picture (a filled image); the content shows it only while it runs.
    void SetProgressBarMain(engine::Image* fill) { _progressBarMain = fill; }
    bool IsInteractionBlocked() const;
    bool ProgressBarRunning() const { return _progressRunning; }

  protected:
    // Shows the bar, puts the panel into waiting, fills the bar on the ease-out curve over
    // DurationProgressBarMain, then completes.
    void StartProgressBar();
    // Ends a running bar at once, without completing it: the request it stood for has
    // already ended and the content shows its buttons again, so they must take taps.
    void StopProgressBar();
    void SetProgressBarVisible(bool visible);
    void OnDisable() override;

    PanelBalance* _panelBalance = nullptr;
    PanelManager* _panelManager = nullptr;
    const UISettings* _settings = nullptr;
    SlideVertical* _slideVertical = nullptr;
    engine::Image* _progressBarMain = nullptr;

  private:
    engine::Routine ProgressBarMainRoutine();
    bool _progressRunning = false;
    // Bumped by every start and stop, so a stopped run's routine knows it is no longer the
    // bar's and leaves without touching it.
    unsigned _progressRun = 0;
};

}  // namespace kavo
