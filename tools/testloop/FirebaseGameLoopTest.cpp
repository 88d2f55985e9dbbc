/*
 * Walks a script of sections and steps through the real screens with synthetic pointer input and
 * stops at the first step that fails. Start launches the Run routine, which finds the screens,
 * makes a section's steps when it reaches it and awaits RunStep for one step at a time. The step
 * routines return no value, so they report failure through Fail into the shared _result, which Run
 * reads after each step. Meanwhile LateUpdate notes which panels and pop-ups are open, and Finish
 * turns those notes and the counters into one summary.
 */
#include "tools/testloop/FirebaseGameLoopTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRoot.h"
#include "platform/account/UserAccountData.h"
#include "platform/auth/AuthenticationManager.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelFront.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/widgets/Slide.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "tools/testloop/FirebaseGameLoopFeedback.h"
#include "tools/testloop/FirebaseGameLoopReferences.h"
#include "tools/testloop/FirebaseGameLoopSignInPanels.h"

namespace devtools {

namespace {

using Step = FirebaseGameLoopScript::Step;
using Ref = FirebaseGameLoopScript::Ref;
using Expect = FirebaseGameLoopScript::Expect;
using Section = FirebaseGameLoopScript::Section;

constexpr int kScenarioPlatformCrawl = 1;

// %g drops trailing zeros, so 4.0 reads "4" and 0.25 stays "0.25" in the messages.
std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(s));
    return text;
}

// A step's name as a file name: letters, digits and dashes, the rest as underscores.
std::string FileSafe(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Works byte by byte, so "Open FAQ: top" gives "Open_FAQ__top", and a UTF-8 letter outside
        // ASCII becomes one underscore for each of its bytes.
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        out += plain ? c : '_';
    }
    // Two long names that agree in their first 80 characters still give different files, because
    // Shot puts the step's number in front.
    return out.substr(0, 80);
}

std::string PopUpName(kavo::PopUpTypes type) {
    return std::string(kavo::PopUpTypesName(type));
}

// A rectangle on screen, in pixels.
struct ScreenBox {
    engine::Vector2 min;
    engine::Vector2 max;
};

// Takes two opposite corners and sorts them on each axis, so that min never exceeds max even if
// the rectangle is mirrored. It relies on the rectangle not being rotated, since the other two
// corners are not looked at.
ScreenBox BoxOf(const engine::RectTransform& rt) {
    const auto c = rt.GetWorldCorners();
    const engine::Vector2 a = engine::RectTransform::WorldToScreen(c[0]);
    const engine::Vector2 b = engine::RectTransform::WorldToScreen(c[2]);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// The nearest scroll view above `object` (not the object itself), or null.
engine::ScrollRect* ScrollAbove(const engine::GameObject& object) {
    for (const engine::GameObject* o = object.Parent(); o != nullptr; o = o->Parent())
        if (auto* scroll = o->GetComponent<engine::ScrollRect>())
            return scroll;
    return nullptr;
}

// The window a scroll view shows its content through: the content's parent.
const engine::RectTransform* WindowOf(const engine::ScrollRect& scroll) {
    // The result is null when the scroll view has no content, the content has no parent or the
    // parent has no RectTransform. ScrollIntoView then leaves the list alone, while ScrollToBottom
    // fails its step.
    const engine::RectTransform* content = scroll.content();
    const engine::GameObject* parent =
        content != nullptr ? content->gameObject().Parent() : nullptr;
    return parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
}

// How far, in screen pixels along each axis, the content must move so that `inner` lies
// wholly within `outer` (0 where it already does, or where it cannot fit).
float Shortfall(float innerMin, float innerMax, float outerMin, float outerMax) {
    // The sign gives the direction: within a window of 100 to 400, a button at 50 to 80 needs +50
    // and one at 380 to 420 needs -20. A button longer than the window gives 0, because no move
    // could show it whole and ScrollIntoView would drag until it gave up.
    if (innerMax - innerMin > outerMax - outerMin)
        return 0.0f;
    if (innerMin < outerMin)
        return outerMin - innerMin;
    if (innerMax > outerMax)
        return outerMax - innerMax;
    return 0.0f;
}

// Whether `object` is `ancestor` or lies below it.
bool Within(const engine::GameObject* object, const engine::GameObject& ancestor) {
    // The walk goes up from the object that was hit, so a hit on a button's label or icon counts
    // as a hit on the button. A null object, where nothing was hit, lies within nothing.
    for (; object != nullptr; object = object->Parent())
        if (object == &ancestor)
            return true;
    return false;
}

}  // namespace

// With 40 steps run and 3 skipped the line begins "test loop: passed; 40 steps ran, 3 skipped".
// The "not needed" count and the bracketed lists appear only when they have something to show.
std::string FirebaseGameLoopTest::Result::Summary() const {
    std::string line = "test loop: ";
    if (failed)
        line += "FAILED at step \"" + failedStep + "\" (" + why + "); ";
    else
        line += "passed; ";
    line += std::to_string(ran) + " steps ran, ";
    if (notNeeded > 0)
        line += std::to_string(notNeeded) + " not needed, ";
    // This one number covers the sections of both lists that follow, those not in the build and
    // those not in the product.
    line += std::to_string(skipped) + " skipped";
    if (!skippedSections.empty()) {
        line += " (not in this build: ";
        for (size_t i = 0; i < skippedSections.size(); ++i)
            line += (i > 0 ? ", " : "") + skippedSections[i];
        line += ")";
    }
    if (!notInProductSections.empty()) {
        line += " (not in this product: ";
        for (size_t i = 0; i < notInProductSections.size(); ++i)
            line += (i > 0 ? ", " : "") + notInProductSections[i];
        line += ")";
    }
    line += "; visited " + std::to_string(panelsVisited) + " of " + std::to_string(panels) +
            " panels and " + std::to_string(popUpsVisited) + " of " + std::to_string(popUps) +
            " pop-ups";
    if (!notVisited.empty()) {
        line += " (not visited: ";
        for (size_t i = 0; i < notVisited.size(); ++i)
            line += (i > 0 ? ", " : "") + notVisited[i];
        line += ")";
    }
    return line;
}

FirebaseGameLoopTest::FirebaseGameLoopTest(engine::UIRoot& ui, FirebaseGameLoopSettings settings,
                                           std::vector<Section> script)
    : _ui(ui), _settings(std::move(settings)), _script(std::move(script)) {}

FirebaseGameLoopTest::~FirebaseGameLoopTest() = default;

// Only scenario 1 makes this return true. -1 is logged as no test loop, 0 and the other negatives
// are refused once the number is logged, and 2 or more also gets an explanation in the log.
bool FirebaseGameLoopTest::Detect(int scenario) {
    if (scenario == -1) {
        engine::Log::Info("No test loop found");
        return false;
    }
    engine::Log::Info("Fetched scenario: " + std::to_string(scenario));
    if (scenario <= 0)
        return false;
    if (scenario != kScenarioPlatformCrawl) {
        engine::Log::Info("test loop: scenario " + std::to_string(scenario) +
                          " does nothing; scenario 1 is the platform crawl");
        return false;
    }
    return true;
}

void FirebaseGameLoopTest::Start() {
    // Made before the routine begins, so that the first tap already has a marker to show.
    _feedback = &FirebaseGameLoopFeedback::Create(
        scene(), _ui, _settings.markerCurve, _settings.markerDuration, _settings.markerDiameter);
    engine::Log::Info("test loop: tap marker created");
    StartRoutine(Run());
}

// Reads _references, so it may be called only after Run has built them. An empty list asks for
// nothing, and one absent screen is enough to rule the whole section out.
bool FirebaseGameLoopTest::Available(const Section& section) const {
    for (kavo::PanelTypes panel : section.panels)
        if (_references->PanelOf(panel) == nullptr)
            return false;
    for (kavo::PopUpTypes popUp : section.popUps)
        if (_references->PopUpOf(popUp) == nullptr)
            return false;
    return !section.needsFront || _references->HasFront();
}

engine::Routine FirebaseGameLoopTest::Run() {
    engine::Log::Info("test loop: waiting for the platform's screens");
    const double since = Time().time;
    kavo::PanelManager* panels = _panels;
    // A panel manager set beforehand is taken as it is; otherwise the scene is searched again each
    // frame, as the screens may appear later than this object. The search comes before the time
    // check, so a manager that turns up in the last frame still counts.
    while (panels == nullptr &&
           (panels = scene().FindObjectOfType<kavo::PanelManager>(true)) == nullptr) {
        if (Time().time - since > _settings.startLimit) {
            _result.failed = true;
            _result.failedStep = "start";
            _result.why = "the platform's screens did not appear within " +
                          Seconds(_settings.startLimit) + " s";
            // _references is still null here, so Finish leaves out the tally of visited screens
            // and only stores and reports the failure.
            Finish();
            co_return;
        }
        co_await engine::NextFrame();
    }
    if (_front == nullptr) {
        // Used only when no front overlay was set beforehand. Its handles go into a member rather
        // than a local, because _front still points at them after this block ends.
        if (const auto* front = scene().FindObjectOfType<kavo::PanelFront>(true)) {
            _frontFound.Declare(front->GetView());
            _front = &_frontFound;
        }
    }
    _references = std::make_unique<FirebaseGameLoopReferences>(
        *panels, scene().FindObjectOfType<kavo::PopUpManager>(true), _front);
    _result.panels = _references->PanelCount();
    _result.popUps = _references->PopUpCount();
    engine::Log::Info("test loop: " + std::to_string(_result.panels) + " panels and " +
                      std::to_string(_result.popUps) + " pop-ups in this build, in language " +
                      _ui.LanguageCode());

    int index = 0;
    for (const Section& section : _script) {
        if (!section.insteadOf.empty()) {
            const bool wanted =
                std::any_of(section.insteadOf.begin(), section.insteadOf.end(),
                            [&](kavo::PanelTypes p) { return _references->PanelOf(p) == nullptr; });
            if (!wanted)
                continue;
        }
        // The steps live in a member because the awaited routines hold references to them across
        // frames, so _steps must not change until the section's loop ends. They are made before
        // the checks below, which need their number for the counts; a section's function is
        // therefore called even when some of its screens are absent, and has to cope with that.
        _steps = section.steps ? section.steps(*_references) : std::vector<Step>{};
        if (!Available(section)) {
            _result.skipped += static_cast<int>(_steps.size());
            _result.skippedSections.push_back(section.name);
            engine::Log::Info("test loop: skipped \"" + section.name + "\" (" +
                              std::to_string(_steps.size()) +
                              " steps): its screens are not in this build");
            continue;
        }
        // Comes after the build check, so a section that fails both is listed once, as not in this
        // build.
        if (!section.notInProduct.empty()) {
            _result.skipped += static_cast<int>(_steps.size());
            _result.notInProductSections.push_back(section.name);
            engine::Log::Info("test loop: skipped \"" + section.name + "\" (" +
                              std::to_string(_steps.size()) + " steps): " + section.notInProduct);
            continue;
        }
        // Judged once, when the section is reached, so what earlier sections showed or hid counts.
        // A handle that cannot be found is treated like a hidden one and does not fail the run.
        if (section.onlyWhileShown) {
            const engine::Component* shown = _references->Find(*section.onlyWhileShown);
            if (shown == nullptr || !shown->gameObject().activeInHierarchy()) {
                _result.notNeeded += static_cast<int>(_steps.size());
                engine::Log::Info("test loop: not needed \"" + section.name + "\" (" +
                                  std::to_string(_steps.size()) +
                                  " steps): " + section.onlyWhileShown->field + " is not shown");
                continue;
            }
        }
        for (const Step& step : _steps) {
            // Asked just before the step's turn, since earlier steps of the same section may have
            // opened or closed the screen it depends on. A step that is not needed takes no
            // number, so the numbers in the log and in the picture files have no gaps.
            if (const std::string reason = NotNeeded(step); !reason.empty()) {
                ++_result.notNeeded;
                engine::Log::Info("test loop: not needed \"" + step.name + "\": " + reason);
                continue;
            }
            ++index;
            engine::Log::Info("test loop: step " + std::to_string(index) + ": " + step.name);
            co_await RunStep(step);
            // The failing step gets its picture too, taken before Finish so that it is done when
            // the finished callback runs. The step has used a number but is not counted as run: a
            // failure at step 12 reports 11 steps ran.
            if (_result.failed) {
                co_await Shot(index, step.name);
                Finish();
                co_return;
            }
            ++_result.ran;
            co_await Shot(index, step.name);
        }
    }
    Finish();
}

// Returns why the step is to be passed over, or an empty string when it is to be done. The
// conditions add up: a step that sets two of them is done only when both hold, and the first one
// unmet is the reason given.
std::string FirebaseGameLoopTest::NotNeeded(const Step& step) const {
    if (step.onlyWhileOpen != kavo::PanelTypes::None &&
        !_references->Panels().IsPanelOpen(step.onlyWhileOpen))
        return FirebaseGameLoopScript::PanelName(step.onlyWhileOpen) + " is not open";
    if (step.onlyWhilePopUp) {
        const kavo::PopUp* popUp = _references->PopUpOf(*step.onlyWhilePopUp);
        if (popUp == nullptr || !popUp->IsOpen())
            return "the pop-up " + PopUpName(*step.onlyWhilePopUp) + " is not shown";
    }
    if (step.onlyWhilePlatformClosed && !_references->Panels().OpenPanels().empty())
        return "the platform is already open on " +
               FirebaseGameLoopScript::PanelName(_references->Panels().CurrentPanelType());
    return "";
}

engine::Routine FirebaseGameLoopTest::Shot(int index, const std::string& stepName) {
    // Without a save callback or a folder the routine ends at once and costs the run no frame.
    if (!_saveShot || _shotFolder.empty())
        co_return;
    // After the frame that shows the step's outcome has been drawn.
    co_await engine::EndOfFrame();
    char number[16];
    // Three digits keep the files in step order when sorted by name: step 7, "Open FAQ", becomes
    // 007-Open_FAQ.png. A picture that cannot be saved gives a warning and does not fail the step.
    std::snprintf(number, sizeof number, "%03d-", index);
    const std::string file = _shotFolder + "/" + number + FileSafe(stepName) + ".png";
    if (!_saveShot(file))
        engine::Log::Warning("test loop: could not save " + file);
}

engine::Routine FirebaseGameLoopTest::RunStep(const Step& step) {
    // Waits for the step's action to end. An action that goes wrong calls Fail and returns
    // normally, so a return from here does not mean success; Run has to look at _result.failed.
    switch (step.action) {
        case Step::Action::Log:
            engine::Log::Info(step.text);
            break;
        case Step::Action::Wait:
            co_await engine::WaitSeconds(step.seconds < 0 ? _settings._delay : step.seconds);
            break;
        case Step::Action::Tap:
            co_await Tap(step);
            break;
        case Step::Action::Drag:
            co_await Drag(step);
            break;
        case Step::Action::WaitPanel:
            co_await WaitPanel(step);
            break;
        case Step::Action::WaitPopUp:
            co_await WaitPopUp(step);
            break;
        case Step::Action::SignIn:
            co_await SignIn(step);
            break;
        case Step::Action::ScrollToBottom:
            co_await ScrollToBottom(step);
            break;
        case Step::Action::TypeText:
        case Step::Action::Type: {
            // The handle may be any component of the field's object, since the input field is
            // looked up on that same object. A missing handle and an object without an input field
            // end in the same failure.
            engine::Component* handle = _references->Find(step.ref);
            auto* field = handle != nullptr
                              ? handle->gameObject().GetComponent<engine::InputField>()
                              : nullptr;
            if (field == nullptr) {
                Fail(step, "no input field \"" + step.ref.field + "\" on the screen");
                break;
            }
            // The text is set in one call, not key by key. For Type, "password" picks the password
            // and any other text picks the e-mail.
            if (step.action == Step::Action::TypeText)
                field->SetTextWithoutNotify(step.text);
            else
                field->SetTextWithoutNotify(step.text == "password" ? _settings.password
                                                                    : _settings.email);
            co_await engine::WaitSeconds(_settings._delay);
            break;
        }
    }
}

// Null also for steps on a pop-up or the front overlay, and callers take that to mean there is no
// panel to ask or to measure.
kavo::Panel* FirebaseGameLoopTest::PanelOfStep(const Step& step) const {
    return step.ref.screen == Ref::Screen::Panel ? _references->PanelOf(step.ref.panel) : nullptr;
}

engine::Vector2 FirebaseGameLoopTest::ScreenCentre(const engine::Component& handle) const {
    const auto* rt = handle.gameObject().GetComponent<engine::RectTransform>();
    if (rt == nullptr)
        return {};
    const auto corners = rt->GetWorldCorners();
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Vector2 screen = engine::RectTransform::WorldToScreen(centre);
    const engine::Vector2 size = _ui.ScreenSize();
    // The point is held on the screen, so on one 1080 pixels wide x stays within 0 to 1079. The
    // inner max keeps the upper bound from going below 0 on a screen of size 0, where std::clamp
    // would have no defined result.
    return {std::clamp(screen.x, 0.0f, std::max(0.0f, size.x - 1)),
            std::clamp(screen.y, 0.0f, std::max(0.0f, size.y - 1))};
}

// Brings the button into its list's window, waits until a press would reach it, taps, and waits
// for the expected screen. The waits have limits of their own: blockedLimit runs before the tap,
// and arrivalLimit starts only after the delay that follows it, so with a delay of 0.25 s and a
// limit of 10 s a tap without effect fails about 10.25 s later.
engine::Routine FirebaseGameLoopTest::Tap(const Step& step) {
    engine::Component* handle = _references->Find(step.ref);
    if (handle == nullptr) {
        Fail(step, "its button \"" + step.ref.field + "\" is missing");
        co_return;
    }
    // A hidden button is not scrolled to; it goes straight to the loop below, which waits for it
    // to show.
    if (handle->gameObject().activeInHierarchy()) {
        co_await ScrollIntoView(step, *handle);
        // ScrollIntoView returns nothing, so this flag is how its failure is noticed. Going on
        // would put a second reason over the first.
        if (_result.failed)
            co_return;
    }
    // The button must be there, its panel taking taps, and nothing on top of it.
    const double since = Time().time;
    // Null for a pop-up or the front overlay; their buttons are judged only by being shown and
    // uncovered.
    kavo::Panel* panel = PanelOfStep(step);
    std::string hinder;
    // The hindrance is worked out anew each frame, so the failure message names what stood in the
    // way at the end of the wait, which may differ from what did at its start.
    for (;;) {
        if (!handle->gameObject().activeInHierarchy()) {
            hinder = "its button \"" + step.ref.field + "\" is not shown";
        } else if (panel != nullptr && panel->IsInteractionBlocked()) {
            hinder = "its panel stayed blocked";
        } else {
            // What lies at the button's centre decides. The button or something below it in the
            // hierarchy lets the tap go ahead; another object hinders it, and so does an empty
            // spot, which is reported as covered by "nothing".
            const engine::GameObject* top = _ui.Events().ObjectAt(ScreenCentre(*handle));
            hinder = Within(top, handle->gameObject())
                         ? ""
                         : "its button is covered by \"" +
                               (top != nullptr ? top->Path() : std::string("nothing")) + "\"";
        }
        if (hinder.empty())
            break;
        if (Time().time - since > _settings.blockedLimit) {
            Fail(step, hinder + " for more than " + Seconds(_settings.blockedLimit) + " s");
            co_return;
        }
        co_await engine::NextFrame();
    }
    // No frame passes between the last check and the tap, so the point tapped is the one just
    // found free. A wait put in between would let the button move or be covered again.
    const engine::Vector2 point = ScreenCentre(*handle);
    _ui.Events().Tap(point);
    if (_feedback != nullptr)
        _feedback->ShowAt(point);
    // Waited even when the step expects nothing, so that the game has time to react before the
    // next step.
    co_await engine::WaitSeconds(_settings._delay);
    if (step.expect.kind == Expect::Kind::Nothing)
        co_return;
    const double tapped = Time().time;
    // The expectation is tested before the time, so one that is already met ends the wait at once,
    // and one met in the last frame still passes.
    while (!Holds(step.expect)) {
        if (Time().time - tapped > _settings.arrivalLimit) {
            std::string wanted;
            switch (step.expect.kind) {
                case Expect::Kind::PanelOpen:
                    wanted = "open " + FirebaseGameLoopScript::PanelName(step.expect.panel);
                    if (step.expect.orPanel != kavo::PanelTypes::None)
                        wanted += " or " + FirebaseGameLoopScript::PanelName(step.expect.orPanel);
                    break;
                case Expect::Kind::AnyPanelOpen:
                    wanted = "open the platform";
                    break;
                case Expect::Kind::PanelClosed:
                    wanted = "close " + FirebaseGameLoopScript::PanelName(step.expect.panel);
                    break;
                case Expect::Kind::PopUpOpen:
                    wanted = "show the pop-up " + PopUpName(step.expect.popUp);
                    break;
                case Expect::Kind::PopUpClosed:
                    wanted = "hide the pop-up " + PopUpName(step.expect.popUp);
                    break;
                // Not reached, because a step expecting nothing has already returned; it keeps the
                // switch complete.
                case Expect::Kind::Nothing:
                    break;
            }
            Fail(step,
                 "the tap did not " + wanted + " within " + Seconds(_settings.arrivalLimit) +
                     " s; the current panel is " +
                     FirebaseGameLoopScript::PanelName(_references->Panels().CurrentPanelType()));
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine FirebaseGameLoopTest::DragList(engine::Vector2 from, engine::Vector2 to) {
    constexpr int kPointer = engine::PointerEventData::kSynthetic;
    constexpr float kMoveSeconds = 0.4f;
    // The list measures its fling speed while dragged; a pointer held still this long
    // leaves it next to none.
    constexpr float kHoldSeconds = 0.35f;
    // From here to the PointerUp below there is no early return, so a drag that has begun is
    // released at its end point before the routine finishes. A return added in between would leave
    // the synthetic pointer down for the next step.
    _ui.Events().PointerDown(kPointer, from);
    if (_feedback != nullptr)
        _feedback->ShowAt(from);
    const double start = Time().time;
    for (;;) {
        // The frame passes first, so that the press and the first move fall in different frames.
        co_await engine::NextFrame();
        // The pointer moves evenly in a straight line: 0.1 s into the 0.4 s it is a quarter of the
        // way. The clamp makes the last move land exactly on the end point however long the frame
        // was.
        const float p =
            std::clamp(static_cast<float>((Time().time - start) / kMoveSeconds), 0.0f, 1.0f);
        const engine::Vector2 at{from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p};
        _ui.Events().PointerMove(kPointer, at);
        if (_feedback != nullptr)
            _feedback->ShowAt(at);
        if (p >= 1.0f)
            break;
    }
    const double still = Time().time;
    // The move is repeated at the same point each frame, so the list is told of a pointer that
    // stands still instead of being told nothing.
    while (Time().time - still < kHoldSeconds) {
        co_await engine::NextFrame();
        _ui.Events().PointerMove(kPointer, to);
    }
    _ui.Events().PointerUp(kPointer, to);
    // The list springs back from past its ends within its elasticity.
    co_await engine::WaitSeconds(0.25f);
}

engine::Routine FirebaseGameLoopTest::ScrollIntoView(const Step& step,
                                                     const engine::Component& handle) {
    // Drags the nearest list above the button until the button lies wholly within that list's
    // window. Button and window are measured again before each drag, because one drag may fall
    // short through its cap or the list's end. A button in no list is left where it is, and that
    // is no failure.
    engine::ScrollRect* scroll = ScrollAbove(handle.gameObject());
    const auto* rt = handle.gameObject().GetComponent<engine::RectTransform>();
    const engine::RectTransform* window = scroll != nullptr ? WindowOf(*scroll) : nullptr;
    if (window == nullptr || rt == nullptr)
        co_return;
    // A list that ends before the button can be brought in takes a few drags at most; more
    // than this means the list does not move under a finger.
    constexpr int kMaxDrags = 12;
    // Each drag starts and ends inside the window, so that it lands on the list.
    constexpr float kReach = 0.6f;
    constexpr float kMargin = 2.0f;
    for (int drag = 0;; ++drag) {
        const ScreenBox box = BoxOf(*rt);
        const ScreenBox win = BoxOf(*window);
        engine::Vector2 need{Shortfall(box.min.x, box.max.x, win.min.x, win.max.x),
                             Shortfall(box.min.y, box.max.y, win.min.y, win.max.y)};
        if (need.x == 0.0f && need.y == 0.0f)
            co_return;
        // Checked after measuring, so that the outcome of the twelfth drag still counts: up to 12
        // drags are made and 13 measurements taken.
        if (drag == kMaxDrags) {
            Fail(step, "its button \"" + step.ref.field +
                           "\" stayed outside its list's visible window after " +
                           std::to_string(kMaxDrags) + " drags");
            co_return;
        }
        const engine::Vector2 size = win.max - win.min;
        // Goes 2 pixels further than needed, so that rounding does not leave the button just
        // short, and caps the drag at 0.6 of the window. In a window 500 pixels high a need of 120
        // gives a drag of 122, and a need of 900 gives 300 with the rest left to later rounds. An
        // axis with no need stays at 0.
        auto towards = [&](float v, float extent) {
            const float push = v + (v > 0 ? kMargin : v < 0 ? -kMargin : 0.0f);
            return std::clamp(push, -extent * kReach, extent * kReach);
        };
        const engine::Vector2 move{towards(need.x, size.x), towards(need.y, size.y)};
        const engine::Vector2 centre = (win.min + win.max) * 0.5f;
        // Half the move lies on each side of the window's centre. With the cap above, both ends
        // stay within 0.3 of the window's size from the centre, and so inside it.
        const engine::Vector2 from = centre - move * 0.5f;
        engine::Log::Info("test loop: dragging the list by " +
                          std::to_string(static_cast<int>(move.y)) + " px to show " +
                          step.ref.field);
        co_await DragList(from, from + move);
    }
}

// Drags the list as a finger would, without setting its position. It ends well when the list is at
// its bottom or when a drag no longer moves it, and fails only if twelve drags have each moved it.
engine::Routine FirebaseGameLoopTest::ScrollToBottom(const Step& step) {
    engine::Component* handle = _references->Find(step.ref);
    auto* scroll =
        handle != nullptr ? handle->gameObject().GetComponent<engine::ScrollRect>() : nullptr;
    const engine::RectTransform* window = scroll != nullptr ? WindowOf(*scroll) : nullptr;
    // A window exists only if the handle and its scroll view do, so testing it first is what
    // allows the handle to be used in the second half of the condition.
    if (window == nullptr || !handle->gameObject().activeInHierarchy()) {
        Fail(step, "no scroll view \"" + step.ref.field + "\" on the screen");
        co_return;
    }
    constexpr int kMaxDrags = 12;
    for (int drag = 0; drag < kMaxDrags; ++drag) {
        const float before = scroll->verticalNormalizedPosition();
        // The position is 1 at the top and 0 at the bottom; the small allowance accepts a list
        // that comes to rest just short of 0.
        if (before <= 0.001f)
            co_return;
        const ScreenBox win = BoxOf(*window);
        const engine::Vector2 centre = (win.min + win.max) * 0.5f;
        // The finger goes from 0.3 of the window's height below the centre to 0.3 above it, so a
        // window 1000 pixels high is dragged by 600 a round with both ends on the list.
        const float reach = (win.max.y - win.min.y) * 0.3f;
        // Content moves up to show its bottom: the finger goes up the screen.
        co_await DragList({centre.x, centre.y - reach}, {centre.x, centre.y + reach});
        if (std::abs(scroll->verticalNormalizedPosition() - before) < 0.0005f)
            co_return;  // the content fits its window, or is at its end
    }
    Fail(step, "the scroll view \"" + step.ref.field + "\" did not reach its bottom after " +
                   std::to_string(kMaxDrags) + " drags");
}

engine::Vector2 FirebaseGameLoopTest::DragVector(const Step& step,
                                                 const engine::Component& handle) const {
    // A slider's own unit: from its first target towards its second (one page, or the
    // drawer's travel), taken to screen pixels through its parent's rectangle.
    const auto* slide = dynamic_cast<const kavo::Slide*>(&handle);
    const engine::GameObject* parent = handle.gameObject().Parent();
    const auto* space = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    // A slider with fewer than two targets, or without a parent rectangle, has no unit of its own
    // and is measured in panel sizes like anything else.
    if (slide != nullptr && slide->TargetPositions().size() >= 2 && space != nullptr) {
        const engine::Vector2 d = slide->TargetPositions()[1] - slide->TargetPositions()[0];
        // Both the origin and the offset are transformed and then subtracted, which cancels the
        // parent's position and keeps its scale.
        const engine::Vector3 a = space->TransformPoint({0, 0, 0});
        const engine::Vector3 b = space->TransformPoint({d.x, d.y, 0});
        // Adding x and y lets a script write the factor on either axis; the direction comes from
        // the targets. Targets 1000 apart to the left under a scale of 0.5 give -500 pixels for a
        // factor of 1 and +500 for -1.
        const float factor = step.distance.x + step.distance.y;
        return {(b.x - a.x) * factor, (b.y - a.y) * factor};
    }
    // Anything else: in widths and heights of the step's panel on screen.
    engine::Vector2 unit = _ui.ScreenSize();
    // The whole screen remains the unit when the step names no panel or the panel has no
    // rectangle. On a panel 1600 pixels high a distance of 0.5 in y is a drag of 800.
    if (kavo::Panel* panel = PanelOfStep(step); panel != nullptr && panel->PanelRect() != nullptr) {
        const auto c = panel->PanelRect()->GetWorldCorners();
        unit = {c[2].x - c[0].x, c[2].y - c[0].y};
    }
    return {step.distance.x * unit.x, step.distance.y * unit.y};
}

bool FirebaseGameLoopTest::Holds(const Expect& expect) const {
    switch (expect.kind) {
        case Expect::Kind::Nothing:
            return true;
        case Expect::Kind::PanelOpen:
        case Expect::Kind::PanelClosed: {
            // An absent panel counts as not open: PanelOpen cannot hold through it, and
            // PanelClosed holds at once.
            const kavo::Panel* panel = _references->PanelOf(expect.panel);
            bool open = panel != nullptr && panel->IsOpen();
            // The second panel matters only when waiting for one to open; PanelClosed looks at the
            // first alone.
            if (expect.kind == Expect::Kind::PanelOpen &&
                expect.orPanel != kavo::PanelTypes::None) {
                const kavo::Panel* other = _references->PanelOf(expect.orPanel);
                open = open || (other != nullptr && other->IsOpen());
            }
            // One comparison serves both kinds: open must be true for PanelOpen and false for
            // PanelClosed. The pop-ups below do the same.
            return open == (expect.kind == Expect::Kind::PanelOpen);
        }
        case Expect::Kind::AnyPanelOpen:
            return !_references->Panels().OpenPanels().empty();
        case Expect::Kind::PopUpOpen:
        case Expect::Kind::PopUpClosed: {
            const kavo::PopUp* popUp = _references->PopUpOf(expect.popUp);
            const bool open = popUp != nullptr && popUp->IsOpen();
            return open == (expect.kind == Expect::Kind::PopUpOpen);
        }
    }
    return false;
}

// Presses the middle of what shows of the handle, follows one of the two drag curves to the end
// point and releases there. A slider must also have reported that it was being dragged, or the
// step fails; for other handles nothing is checked after the drag.
engine::Routine FirebaseGameLoopTest::Drag(const Step& step) {
    engine::Component* handle = _references->Find(step.ref);
    if (handle == nullptr || !handle->gameObject().activeInHierarchy()) {
        Fail(step, "its slider \"" + step.ref.field + "\" is missing");
        co_return;
    }
    // From the middle of what shows: a strip of pages moves inside its window, whose middle
    // always shows a page; a drawer reaches past the screen's edge.
    engine::Vector2 from = ScreenCentre(*handle);
    const engine::GameObject* window = handle->gameObject().Parent();
    const engine::GameObject& origin =
        dynamic_cast<const kavo::SlideHorizontal*>(handle) != nullptr && window != nullptr
            ? *window
            : handle->gameObject();
    if (const auto* rt = origin.GetComponent<engine::RectTransform>()) {
        const ScreenBox box = BoxOf(*rt);
        const engine::Vector2 size = _ui.ScreenSize();
        // Cuts the rectangle to the screen and presses its middle. A drawer from x -600 to 200 is
        // cut to 0 to 200 and pressed at 100, where its own centre would be off the screen. When
        // no part is on the screen the clamped centre from above stays.
        const engine::Vector2 lo{std::max(box.min.x, 0.0f), std::max(box.min.y, 0.0f)};
        const engine::Vector2 hi{std::min(box.max.x, size.x - 1), std::min(box.max.y, size.y - 1)};
        if (lo.x < hi.x && lo.y < hi.y)
            from = (lo + hi) * 0.5f;
    }
    const engine::Vector2 to = from + DragVector(step, *handle);
    // Any curve number other than 0 picks the second curve.
    const engine::AnimationCurve& curve =
        step.curve == 0 ? _settings._curveDragVertical0 : _settings._curveDragVertical1;
    constexpr int kPointer = engine::PointerEventData::kSynthetic;
    // A slider the finger's drag never reaches does not move for a player either.
    const auto* slide = dynamic_cast<const kavo::Slide*>(handle);
    bool reached = false;
    // Noted before the press, because the drag may change what lies there. It serves only the
    // failure message, which names where the drag began.
    const engine::GameObject* pressed = _ui.Events().ObjectAt(from);
    _ui.Events().PointerDown(kPointer, from);
    const double start = Time().time;
    for (;;) {
        // A step with no duration makes its whole move at once, which also avoids dividing by
        // zero.
        const float p =
            step.seconds > 0
                ? std::clamp(static_cast<float>((Time().time - start) / step.seconds), 0.0f, 1.0f)
                : 1.0f;
        // The curve turns time passed into way covered: if it gives 0.25 at half time, the pointer
        // has gone a quarter of the way. The clamp keeps a curve that overshoots from carrying the
        // pointer past either end.
        const float k = std::clamp(curve.Evaluate(p), 0.0f, 1.0f);
        const engine::Vector2 at{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
        _ui.Events().PointerMove(kPointer, at);
        if (_feedback != nullptr)
            _feedback->ShowAt(at);
        // Looked at after each move while the pointer is still down. Once seen it stays true, so
        // dragging in a single frame is enough.
        reached = reached || (slide != nullptr && slide->IsDragging());
        // Waiting before the end test gives the last move a frame of its own before the release.
        co_await engine::NextFrame();
        if (p >= 1.0f)
            break;
    }
    // Released before the slider is judged, so that a failed step does not leave the pointer down
    // either.
    _ui.Events().PointerUp(kPointer, to);
    if (slide != nullptr && !reached) {
        Fail(step, "the drag never reached its slider \"" + step.ref.field + "\" (it began on \"" +
                       (pressed != nullptr ? pressed->Path() : std::string("nothing")) + "\")");
        co_return;
    }
    co_await engine::WaitSeconds(_settings._delay);
}

engine::Routine FirebaseGameLoopTest::WaitPanel(const Step& step) {
    // Looked up once, so a panel that is absent now stays null and the step fails when the limit
    // has passed.
    const kavo::Panel* panel = _references->PanelOf(step.ref.panel);
    const double since = Time().time;
    // Being open is not enough: a panel still in transition is waited for under the same limit,
    // and the settled delay starts only once it is still.
    while (panel == nullptr || !panel->IsOpen() || panel->IsTransitioning()) {
        if (Time().time - since > _settings.arrivalLimit) {
            Fail(step,
                 "the panel did not open within " + Seconds(_settings.arrivalLimit) +
                     " s; the current panel is " +
                     FirebaseGameLoopScript::PanelName(_references->Panels().CurrentPanelType()));
            co_return;
        }
        co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds(_settings._delayPanelTransitionComplete);
}

engine::Routine FirebaseGameLoopTest::WaitPopUp(const Step& step) {
    const kavo::PopUp* popUp = _references->PopUpOf(step.ref.popUp);
    const double since = Time().time;
    // Only being open is asked here, with no transition test as for panels, so the delay after the
    // loop is all the time the pop-up gets to settle.
    while (popUp == nullptr || !popUp->IsOpen()) {
        if (Time().time - since > _settings.arrivalLimit) {
            Fail(step, "the pop-up did not show within " + Seconds(_settings.arrivalLimit) + " s");
            co_return;
        }
        co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds(_settings._delayPanelTransitionComplete);
}

engine::Routine FirebaseGameLoopTest::SignIn(const Step& step) {
    auto* platform = scene().FindObjectOfType<kavo::KAVOPlatformManager>(true);
    kavo::UserAccountData* user = platform != nullptr ? platform->GetUserData() : nullptr;
    auto* firebase = scene().FindObjectOfType<kavo::FirebaseManager>(true);
    auto* authentication = scene().FindObjectOfType<kavo::AuthenticationManager>(true);
    auto* panels = scene().FindObjectOfType<kavo::PanelManager>(true);
    if (user == nullptr || firebase == nullptr || authentication == nullptr || panels == nullptr) {
        Fail(step, "the platform has no account record or no authentication manager");
        co_return;
    }
    engine::Log::Info(
        "test loop: the sign-in panels are not in this build; the authentication manager "
        "signs the test account in, with the loop standing in for the login panel");
    const double since = Time().time;
    // The automatic sign-in of the start-up settles first, so it cannot undo this one.
    while (!firebase->SafeToUse() || !authentication->AttemptedAutoLoginComplete()) {
        if (Time().time - since > _settings.startLimit) {
            Fail(step, "the identity service and the start-up's sign-in were not done within " +
                           Seconds(_settings.startLimit) + " s");
            co_return;
        }
        co_await engine::NextFrame();
    }
    // An account that the start-up has already made valid is kept, and no sign-in is started.
    if (!user->AccountIsValid()) {
        // Kept in a member and not in a local, so that OnDestroy can still put the real manager
        // back if this object goes away during the wait. It has to be set before the sign-in
        // starts, because the authentication manager must find the login panel open when the back
        // end answers.
        _signInPanels = std::make_unique<FirebaseGameLoopSignInPanels>(*panels);
        authentication->SetSignInPanelManager(_signInPanels.get());
        firebase->signInUser(_settings.email, _settings.password);
        // The clock is not started again, so the start-up wait and this one share one limit: if
        // the first took 15 of 20 seconds, 5 are left for the sign-in.
        while (!user->AccountIsValid() && Time().time - since <= _settings.startLimit)
            co_await engine::NextFrame();
        // Done before the outcome is judged, so the real panel manager is back after a timeout as
        // well as after a success.
        RestoreSignInPanels();
    }
    if (!user->AccountIsValid()) {
        Fail(step, "the test account " + _settings.email + " was not signed in within " +
                       Seconds(_settings.startLimit) + " s");
        co_return;
    }
    engine::Log::Info("test loop: signed in as " + _settings.email);
}

void FirebaseGameLoopTest::RestoreSignInPanels() {
    if (!_signInPanels)
        return;
    // Searched for again instead of remembered, since either object may be gone by the time
    // OnDestroy calls this.
    auto* authentication = scene().FindObjectOfType<kavo::AuthenticationManager>(true);
    auto* panels = scene().FindObjectOfType<kavo::PanelManager>(true);
    if (authentication != nullptr)
        authentication->SetSignInPanelManager(panels);
    // Freed only after the authentication manager has been pointed elsewhere; the other way round
    // it would briefly hold a pointer to a destroyed object.
    _signInPanels.reset();
}

void FirebaseGameLoopTest::LateUpdate() {
    // There is nothing to ask before Run has found the screens, and once the result is stored the
    // notes no longer matter.
    if (!_references || _finished)
        return;
    // Growing the lists happens on the first call only; later calls ask for the same size and keep
    // the marks already made.
    _panelSeen.resize(kavo::kPanelTypeCount);
    _popUpSeen.resize(kavo::kPopUpClassCount);
    const bool platformOpen = !_references->Panels().OpenPanels().empty();
    for (int i = 0; i < kavo::kPanelTypeCount; ++i) {
        const kavo::Panel* panel = _references->PanelOf(static_cast<kavo::PanelTypes>(i));
        // The backdrop is never in the open list: it is seen with any open panel.
        const bool backdrop = static_cast<kavo::PanelTypes>(i) == kavo::PanelTypes::Background;
        // Marks are set and not cleared, so a panel counts as visited even if it was open during
        // just one of these looks.
        if (panel != nullptr && (backdrop ? platformOpen : panel->IsOpen()))
            _panelSeen[static_cast<size_t>(i)] = true;
    }
    for (int i = 0; i < kavo::kPopUpClassCount; ++i) {
        const kavo::PopUp* popUp = _references->PopUpOf(static_cast<kavo::PopUpTypes>(i));
        if (popUp != nullptr && popUp->IsOpen())
            _popUpSeen[static_cast<size_t>(i)] = true;
    }
}

void FirebaseGameLoopTest::OnDestroy() {
    // Covers an end in the middle of SignIn, whose own call to this would then not be reached.
    RestoreSignInPanels();
}

// Only records the failure; it does not stop the calling routine, which has to return by itself.
// Run ends the walk when it sees the flag. A second call would replace the first reason.
void FirebaseGameLoopTest::Fail(const Step& step, std::string why) {
    _result.failed = true;
    _result.failedStep = step.name;
    _result.why = std::move(why);
}

void FirebaseGameLoopTest::Finish() {
    // The counts below are added to _result, so a second pass would double them and call the
    // callback again.
    if (_finished)
        return;
    // Takes one last look, so that a screen opened since the previous one is counted. It must come
    // before _finished is set, after which LateUpdate returns at once.
    LateUpdate();
    if (_references) {
        for (int i = 0; i < kavo::kPanelTypeCount; ++i) {
            const auto type = static_cast<kavo::PanelTypes>(i);
            // A panel that is not built is neither visited nor missed, so the visited count and
            // the names in notVisited together add up to the screens that are built.
            if (_references->PanelOf(type) == nullptr)
                continue;
            if (i < static_cast<int>(_panelSeen.size()) && _panelSeen[static_cast<size_t>(i)])
                ++_result.panelsVisited;
            else
                _result.notVisited.push_back(FirebaseGameLoopScript::PanelName(type));
        }
        for (int i = 0; i < kavo::kPopUpClassCount; ++i) {
            const auto type = static_cast<kavo::PopUpTypes>(i);
            if (_references->PopUpOf(type) == nullptr)
                continue;
            if (i < static_cast<int>(_popUpSeen.size()) && _popUpSeen[static_cast<size_t>(i)])
                ++_result.popUpsVisited;
            else
                _result.notVisited.push_back("pop-up " + PopUpName(type));
        }
    }
    // Stored before the callback is called, so that code run from there already finds the loop
    // finished.
    _finished = _result;
    if (_result.failed)
        engine::Log::Error(_result.Summary());
    else
        engine::Log::Info(_result.Summary());
    if (_onFinished)
        _onFinished(_result);
}

}  // namespace devtools
