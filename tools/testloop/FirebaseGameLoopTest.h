#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "platform/ui/ViewHandles.h"
#include "tools/testloop/FirebaseGameLoopScript.h"
#include "tools/testloop/FirebaseGameLoopSettings.h"

namespace engine {
class ScrollRect;
class UIRoot;
}  // namespace engine

namespace kavo {
class Panel;
class PanelManager;
}  // namespace kavo

namespace devtools {

class FirebaseGameLoopFeedback;
class FirebaseGameLoopSignInPanels;
class FirebaseGameLoopReferences;

// The automated test loop: when the app is launched for scenario 1 it drives the platform's
// screens as a player would and then ends the app with a verdict.
//
// How it acts: every tap is a press and release at the centre of the button's rectangle on
// screen, through the engine's event system and its hit test, exactly as a finger; every drag
// is a pointer moved frame by frame along one of the two drag curves. The tap marker shows
// where each lands. Nothing calls a button's handler directly. A button inside a scroll
// view that lies outside the view's visible window is first brought fully into it by
// dragging the list, as a player would, before it is tapped.
//
// Verdicts: a step stops the loop, and the loop ends failed naming the step, when its button
// is not there (no such handle, or its object is inactive), stays blocked or covered longer
// than the blocked limit, cannot be dragged into its list's window, or does not lead to the
// screen it should within the arrival limit, or when a drag never reaches its slider.
// A section whose screens are not in this build is skipped step by step, counted and named;
// skipped steps never count as passed. A step that is only needed in some states (the
// sign-up panel shows only for a new player) and is not needed now is counted apart. The summary
// line names what ran, was skipped and was seen. `onFinished` hears the result once, after the last
// step or the failure.
//
// The references are found on the scene's platform screens when they exist (the platform is
// built when the game loads it). The UI root must outlive the component. Main thread only.
class FirebaseGameLoopTest : public engine::Component {
  public:
    struct Result {
        bool failed = false;
        std::string failedStep;
        std::string why;
        int ran = 0;
        int skipped = 0;
        // Steps only needed in another state of the app (logged with the reason).
        int notNeeded = 0;
        // How many panels (the backdrop included) and pop-ups this build has, and how many
        // of them were seen open during the walk.
        int panels = 0;
        int popUps = 0;
        int panelsVisited = 0;
        int popUpsVisited = 0;
        // The screens of this build the walk never saw open.
        std::vector<std::string> notVisited;
        std::vector<std::string> skippedSections;
        // The sections skipped because what they walk does not exist in this product.
        std::vector<std::string> notInProductSections;
        // "test loop: passed; 12 steps ran, 1 not needed, 8 skipped (...); visited 17 of 17
        // panels and 5 of 7 pop-ups (not visited: ...)"
        std::string Summary() const;
    };

    FirebaseGameLoopTest(engine::UIRoot& ui, FirebaseGameLoopSettings settings,
                         std::vector<FirebaseGameLoopScript::Section> script);
    ~FirebaseGameLoopTest() override;

    // Whether a launch for `scenario` runs the loop; logs what it found, as the device
    // service's launch intent is read: -1 is no test loop, 0 or below does nothing, 1 is the
    // platform crawl, other numbers do nothing.
    static bool Detect(int scenario);

    void SetOnFinished(std::function<void(const Result&)> onFinished) {
        _onFinished = std::move(onFinished);
    }
    // A picture after each step: `save(file)` is called with DIR/NNN-step.png.
    void SetShots(std::string folder, std::function<bool(const std::string&)> save) {
        _shotFolder = std::move(folder);
        _saveShot = std::move(save);
    }
    // The front overlay's View handles (borrowed); without them the loop finds the scene's
    // front overlay itself when it starts.
    void SetFrontHandles(const kavo::ViewHandles* front) { _front = front; }

    // The panel manager whose table says which panels this build has (borrowed); without
    // it the loop waits for the scene's own.
    void SetPanelManager(kavo::PanelManager* panels) { _panels = panels; }

    const std::optional<Result>& Finished() const { return _finished; }

  protected:
    void Start() override;
    // Notes which panels and pop-ups are open this frame.
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    engine::Routine Run();
    engine::Routine RunStep(const FirebaseGameLoopScript::Step& step);
    engine::Routine Tap(const FirebaseGameLoopScript::Step& step);
    engine::Routine Drag(const FirebaseGameLoopScript::Step& step);
    engine::Routine WaitPanel(const FirebaseGameLoopScript::Step& step);
    engine::Routine WaitPopUp(const FirebaseGameLoopScript::Step& step);
    engine::Routine SignIn(const FirebaseGameLoopScript::Step& step);
    engine::Routine Shot(int index, const std::string& stepName);
    // Drags the scroll view that holds `handle` until the handle lies wholly in its window.
    engine::Routine ScrollIntoView(const FirebaseGameLoopScript::Step& step,
                                   const engine::Component& handle);
    // Drags the scroll view `step.ref` until its content's bottom end shows.
    engine::Routine ScrollToBottom(const FirebaseGameLoopScript::Step& step);
    // One drag of a list from `from` to `to` (screen pixels), held still before the release
    // so that the list does not fling on.
    engine::Routine DragList(engine::Vector2 from, engine::Vector2 to);
    // Why a step is not needed now, or "" when it is.
    std::string NotNeeded(const FirebaseGameLoopScript::Step& step) const;
    // Whether the section's screens are all built.
    bool Available(const FirebaseGameLoopScript::Section& section) const;
    bool Holds(const FirebaseGameLoopScript::Expect& expect) const;
    // Where a drag goes from its start, in screen pixels.
    engine::Vector2 DragVector(const FirebaseGameLoopScript::Step& step,
                               const engine::Component& handle) const;
    // The button's centre on screen, clamped to the screen.
    engine::Vector2 ScreenCentre(const engine::Component& handle) const;
    kavo::Panel* PanelOfStep(const FirebaseGameLoopScript::Step& step) const;
    // Gives the authentication manager its own panel manager back after a stand-in sign-in.
    void RestoreSignInPanels();
    void Fail(const FirebaseGameLoopScript::Step& step, std::string why);
    void Finish();

    engine::UIRoot& _ui;
    FirebaseGameLoopSettings _settings;
    std::vector<FirebaseGameLoopScript::Section> _script;
    std::unique_ptr<FirebaseGameLoopReferences> _references;
    std::unique_ptr<FirebaseGameLoopSignInPanels> _signInPanels;
    const kavo::ViewHandles* _front = nullptr;
    kavo::PanelManager* _panels = nullptr;
    kavo::ViewHandles _frontFound;
    FirebaseGameLoopFeedback* _feedback = nullptr;
    std::function<void(const Result&)> _onFinished;
    std::string _shotFolder;
    std::function<bool(const std::string&)> _saveShot;
    Result _result;
    std::vector<bool> _panelSeen;
    std::vector<bool> _popUpSeen;
    std::optional<Result> _finished;
    // The steps of the section that runs, kept while its routines refer to them.
    std::vector<FirebaseGameLoopScript::Step> _steps;
};

}  // namespace devtools
