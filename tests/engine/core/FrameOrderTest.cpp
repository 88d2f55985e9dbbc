// The frame order and the lifetime rules of hooks and routines, checked against a journal that a
// probe component writes: every hook, every routine step and every frame stage leaves a line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Logs each hook as "<name>.<Hook>" and lets a scenario act inside any hook.
class Probe : public Component {
  public:
    using Action = std::function<void(Probe&)>;

    Probe(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    // Runs `action` inside the given hook (once per call of that hook).
    Probe& On(const std::string& hook, Action action) {
        // Several actions may share a hook and run in the order they were added. Returning the
        // probe lets a call to On follow MakeProbe directly.
        actions_.push_back({hook, std::move(action)});
        return *this;
    }
    void Note(const std::string& what) { journal_.push_back(name_ + "." + what); }
    const std::string& name() const { return name_; }

  protected:
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

  private:
    // The hook's own line is written before its actions run, so whatever an action causes shows up
    // after it in the journal. An action must not call On on the same probe, since growing the
    // vector would invalidate the loop over it.
    void Hook(const std::string& hook) {
        Note(hook);
        for (auto& [name, action] : actions_) {
            if (name == hook)
                action(*this);
        }
    }

    Journal& journal_;
    std::string name_;
    std::vector<std::pair<std::string, Action>> actions_;
};

class Manager : public Component {};

// A routine that notes each of its steps; `waits` decides what it awaits between steps.
Routine Steps(Probe& probe, std::string name, int steps, std::function<Routine::Wait(int)> waits) {
    // Steps count from 1 and the last one ends the routine without another wait, so two steps mean
    // a single suspension. The probe is held by reference and has to live as long as the routine;
    // the name is a copy kept in the coroutine.
    for (int i = 1; i <= steps; ++i) {
        probe.Note(name + "#" + std::to_string(i));
        if (i == steps)
            break;
        switch (waits(i)) {
            case Routine::Wait::EndOfFrame:
                co_await EndOfFrame();
                break;
            case Routine::Wait::Seconds:
                co_await WaitSeconds(0.0);
                break;
            default:
                co_await NextFrame();
                break;
        }
    }
}

Routine::Wait AlwaysNextFrame(int) {
    return Routine::Wait::NextFrame;
}

// Sets up an engine whose first and last regular stages write "frame N" and "draw". A hook's or
// routine's place between, or after, those two lines tells in which part of the frame it ran.
class FrameOrder : public ::testing::Test {
  protected:
    FrameOrder() {
        engine_.AddStageHandler(FrameStage::PlatformEvents, [this] {
            journal_.push_back("frame " + std::to_string(engine_.Time().frameCount));
        });
        engine_.AddStageHandler(FrameStage::LayoutAndDraw, [this] { journal_.push_back("draw"); });
    }

    // The object is switched off before the component is added, so an inactive probe gets no Awake
    // until it is activated. On an active object, outside a build scope, Awake and OnEnable run
    // while the probe is being added, which is why many tests clear the journal after building.
    Probe& MakeProbe(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = scene().CreateObject(name, parent);
        if (!active)
            o.SetActive(false);
        return o.AddComponent<Probe>(journal_, name);
    }
    Scene& scene() { return engine_.GetScene(); }
    // Returns a copy of the whole journal since it was last cleared, not just the lines of these
    // frames.
    Journal Run(int frames) {
        runner_.Step(frames);
        return journal_;
    }

    Journal journal_;  // outlives the engine: the scene's teardown still writes to it
    FakeClock clock_;
    Engine engine_{clock_};
    // A frame of 1/64 s is exact in binary, so game time adds up without rounding: 32 frames are
    // exactly 0.5 s. The members are declared in the order they depend on each other, clock before
    // engine before runner.
    HeadlessRunner runner_{engine_, 1.0 / 64.0, &clock_};
};

struct Scenario {
    const char* name;
    std::function<void(FrameOrder&, Journal&)> setup;  // builds the scene; may clear the journal
    int frames;
    Journal expected;
};

// Gives the fixture's helpers to the scenario table.
class FrameOrderScenarios : public FrameOrder, public ::testing::WithParamInterface<Scenario> {
  public:
    using FrameOrder::MakeProbe;
    using FrameOrder::scene;
};

// The setup receives the fixture as a FrameOrder, whose helpers are protected, and casts it back
// to FrameOrderScenarios to reach them. That cast is valid because the object passed here really
// is of that class.
TEST_P(FrameOrderScenarios, JournalMatches) {
    const Scenario& s = GetParam();
    s.setup(*this, journal_);
    EXPECT_EQ(Run(s.frames), s.expected);
}

// The actions run long after setup has returned, so what they capture by reference must be objects
// that live on, such as probes owned by the scene, not values local to the setup.
const Scenario kScenarios[] = {
    {"ActivationInsideStart",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         Probe& b = fx.MakeProbe("B", nullptr, false);
         // Activating B from A's Start runs B's Awake and OnEnable on the spot. The pass that
         // calls Start is still going on, so it picks B up too and B gets its full first frame.
         fx.MakeProbe("A").On("Start", [&b](Probe&) { b.gameObject().SetActive(true); });
         j.clear();
     },
     1,
     // B was created first, so it updates first.
     {"frame 1", "A.Start", "B.Awake", "B.OnEnable", "B.Start", "B.Update", "A.Update",
      "B.LateUpdate", "A.LateUpdate", "draw"}},

    {"RoutineFirstStepRunsInsideStartRoutine",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         // StartRoutine runs the body up to its first wait before it returns, hence R#1 ahead of
         // "StartRoutine returned". The next step comes in frame 2, after the Updates and before
         // the LateUpdates.
         fx.MakeProbe("A").On("Start", [](Probe& p) {
             p.StartRoutine(Steps(p, "R", 2, AlwaysNextFrame));
             p.Note("StartRoutine returned");
         });
         j.clear();
     },
     2,
     {"frame 1", "A.Start", "A.R#1", "A.StartRoutine returned", "A.Update", "A.LateUpdate", "draw",
      "frame 2", "A.Update", "A.R#2", "A.LateUpdate", "draw"}},

    {"RoutineStoppedInTheMiddleOfItsOwnStep",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         // A comes before Other in the update order. When Other activates it again in frame 1, A's
         // turn to update has passed, so it gets only LateUpdate there, and no second Start
         // because it has already started.
         Probe& a = fx.MakeProbe("A");
         a.On("Start", [](Probe& p) {
             // The probe is passed as an argument instead of being captured: the lambda object is
             // a temporary that is gone when the routine resumes, whereas arguments are kept in
             // the coroutine.
             p.StartRoutine([](Probe& self) -> Routine {
                 self.Note("R#1");
                 // Deactivation calls OnDisable at once and ends the routine, but code that is
                 // already running can't be cut off. It goes on to its next co_await and is not
                 // resumed from there.
                 self.gameObject().SetActive(false);
                 self.Note("R#1 goes on after the stop");
                 co_await NextFrame();
                 self.Note("R#2 must never run");
             }(p));
         });
         // Reactivated a frame later: the stopped routine stays stopped.
         fx.MakeProbe("Other").On("Update", [&a](Probe&) { a.gameObject().SetActive(true); });
         j.clear();
     },
     3,
     {"frame 1",
      "A.Start",
      "A.R#1",
      "A.OnDisable",
      "A.R#1 goes on after the stop",
      "Other.Start",
      "Other.Update",
      "A.OnEnable",
      "A.LateUpdate",
      "Other.LateUpdate",
      "draw",
      "frame 2",
      "A.Update",
      "Other.Update",
      "A.LateUpdate",
      "Other.LateUpdate",
      "draw",
      "frame 3",
      "A.Update",
      "Other.Update",
      "A.LateUpdate",
      "Other.LateUpdate",
      "draw"}},

    {"DeactivationEndsRoutinesBelowButDisablingAComponentDoesNot",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         Probe& parent = fx.MakeProbe("P");
         Probe& child = fx.MakeProbe("C", &parent.gameObject());
         Probe& kept = fx.MakeProbe("K");
         // Both first steps run here and are cleared with the journal. With five steps the child's
         // routine would still have work in frame 3, so its silence after frame 1 shows that it
         // was stopped and had not simply finished.
         child.StartRoutine(Steps(child, "R", 5, AlwaysNextFrame));
         kept.StartRoutine(Steps(kept, "R", 3, AlwaysNextFrame));
         kept.On("LateUpdate", [&](Probe&) {
             if (fx.scene().Time().frameCount == 1) {
                 kept.SetEnabled(false);                // disabling: its routine goes on
                 parent.gameObject().SetActive(false);  // deactivating: the child's ends
             }
         });
         j.clear();
     },
     3,
     {"frame 1",     "P.Start",     "C.Start",     "K.Start",      "P.Update",     "C.Update",
      "K.Update",    "C.R#2",       "K.R#2",       "P.LateUpdate", "C.LateUpdate", "K.LateUpdate",
      "K.OnDisable", "P.OnDisable", "C.OnDisable", "draw",         "frame 2",      "K.R#3",
      "draw",        "frame 3",     "draw"}},

    {"WaitSecondsZeroResumesNextFrame",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         Probe& a = fx.MakeProbe("A");
         // The routine starts during Update, before this frame's routine pass. A wait of zero
         // seconds must still skip that pass, so R#2 appears in frame 2 and not right after R#1.
         a.On("Update", [](Probe& p) {
             if (p.Time().frameCount == 1) {
                 p.StartRoutine(Steps(p, "R", 2, [](int) { return Routine::Wait::Seconds; }));
             }
         });
         j.clear();
     },
     2,
     {"frame 1", "A.Start", "A.Update", "A.R#1", "A.LateUpdate", "draw", "frame 2", "A.Update",
      "A.R#2", "A.LateUpdate", "draw"}},

    {"EndOfFrameAgainstNextFrame",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         // E resumes after "draw" and N between Update and LateUpdate of the next frame. Waiting
         // for the end of the frame from within that stage means the following frame's end, so E#3
         // comes in frame 2, not straight after E#2.
         fx.MakeProbe("A").On("Start", [](Probe& p) {
             p.StartRoutine(Steps(p, "E", 3, [](int) { return Routine::Wait::EndOfFrame; }));
             p.StartRoutine(Steps(p, "N", 2, AlwaysNextFrame));
         });
         j.clear();
     },
     2,
     {"frame 1", "A.Start", "A.E#1", "A.N#1", "A.Update", "A.LateUpdate", "draw", "A.E#2",
      "frame 2", "A.Update", "A.N#2", "A.LateUpdate", "draw", "A.E#3"}},

    {"EnabledAndDisabledBeforeItsFirstFrameNeverStarts",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         Probe& a = fx.MakeProbe("A");
         Probe& b = fx.MakeProbe("B");
         // These switches happen before any frame, so no Start is due when frame 1 begins.
         // Enabling B during frame 2's updates calls OnEnable at once, but that frame's Start pass
         // is over: Start follows in frame 3, and B gets no Update or LateUpdate before it.
         b.SetEnabled(false);
         b.SetEnabled(true);
         b.SetEnabled(false);
         // Enabled for good in the second frame: it starts then, once.
         a.On("Update", [&b](Probe& p) {
             if (p.Time().frameCount == 2)
                 b.SetEnabled(true);
         });
         j.clear();
     },
     3,
     {"frame 1", "A.Start", "A.Update", "A.LateUpdate", "draw", "frame 2", "A.Update", "B.OnEnable",
      "A.LateUpdate", "draw", "frame 3", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
      "B.LateUpdate", "draw"}},

    {"DisabledByAnEarlierUpdateOfTheFrameGetsNoUpdate",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         Probe& a = fx.MakeProbe("A");
         Probe& b = fx.MakeProbe("B");
         // Whether a component is enabled has to be checked when its turn comes, not when the pass
         // begins; otherwise B would still be updated in frame 1, after its OnDisable.
         a.On("Update", [&b](Probe& p) {
             if (p.Time().frameCount == 1)
                 b.SetEnabled(false);
         });
         j.clear();
     },
     2,
     {"frame 1", "A.Start", "B.Start", "A.Update", "B.OnDisable", "A.LateUpdate", "draw", "frame 2",
      "A.Update", "A.LateUpdate", "draw"}},

    {"DestroyingOneComponentEndsItsRoutinesOnly",
     [](FrameOrder& f, Journal& j) {
         auto& fx = static_cast<FrameOrderScenarios&>(f);
         Probe& a = fx.MakeProbe("A");
         // O shares the object with A, which shows that routines belong to the component that
         // started them: O.R goes on to its third step while A.R ends. A's OnDisable comes at
         // once, its OnDestroy only after "draw".
         Probe& other = a.gameObject().AddComponent<Probe>(j, "O");
         a.StartRoutine(Steps(a, "R", 4, AlwaysNextFrame));
         other.StartRoutine(Steps(other, "R", 3, AlwaysNextFrame));
         // Destroyed before the routines resume in this frame, its own never does.
         a.On("Update", [&fx](Probe& p) {
             if (p.Time().frameCount == 1)
                 fx.scene().Destroy(p);
         });
         j.clear();
     },
     3,
     {"frame 1", "A.Start", "O.Start", "A.Update", "A.OnDisable", "O.Update", "O.R#2",
      "O.LateUpdate", "draw", "A.OnDestroy", "frame 2", "O.Update", "O.R#3", "O.LateUpdate", "draw",
      "frame 3", "O.Update", "O.LateUpdate", "draw"}},
};

// The scenario's name becomes part of the test's name, so names must be unique and made of letters
// and digits only; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(Core, FrameOrderScenarios, ::testing::ValuesIn(kScenarios),
                         [](const auto& param) { return std::string(param.param.name); });

// The first activation runs Awake and OnEnable inside the call, while Start waits for the next
// frame, so a caller can still set the component up in between.
TEST_F(FrameOrder, StartIsNeverCalledInsideSetActive) {
    Probe& a = MakeProbe("A", nullptr, false);
    journal_.clear();
    a.gameObject().SetActive(true);
    EXPECT_EQ(journal_, (Journal{"A.Awake", "A.OnEnable"}));
    EXPECT_EQ(Run(1), (Journal{"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update",
                               "A.LateUpdate", "draw"}));
}

TEST_F(FrameOrder, BuildScopeAwakesThePrefabWhenItIsComplete) {
    Probe* inner = nullptr;
    {
        // While the scope is open, Awake and OnEnable are held back, so parts of a prefab can be
        // linked before any of them wakes.
        Scene::BuildScope scope(scene());
        Probe& outer = MakeProbe("Outer");
        // The pointer is captured by reference and read when Awake runs. It is null at this point
        // and set by the time the scope closes.
        outer.On("Awake", [&](Probe& p) { p.Note(inner ? "sees Inner" : "sees nothing"); });
        inner = &MakeProbe("Inner", &outer.gameObject());
        EXPECT_TRUE(journal_.empty());
    }
    // Each component gets its Awake and OnEnable together, parent first; OnEnable does not wait
    // until every Awake is done.
    EXPECT_EQ(journal_, (Journal{"Outer.Awake", "Outer.sees Inner", "Outer.OnEnable", "Inner.Awake",
                                 "Inner.OnEnable"}));
}

TEST_F(FrameOrder, DestroyDeactivatesNowAndFreesAtTheEndOfTheFrame) {
    Probe& victim = MakeProbe("Victim");
    Probe& child = MakeProbe("Child", &victim.gameObject());
    // Killer is created last, so the victim and its child have already had their Update in this
    // frame. Both then get OnDisable inside the call and miss LateUpdate, while OnDestroy waits
    // until after "draw".
    MakeProbe("Killer").On("Update", [&](Probe&) {
        if (scene().Time().frameCount == 1)
            scene().Destroy(victim.gameObject());
    });
    journal_.clear();
    Run(1);
    EXPECT_EQ(journal_,
              (Journal{"frame 1", "Victim.Start", "Child.Start", "Killer.Start", "Victim.Update",
                       "Child.Update", "Killer.Update", "Victim.OnDisable", "Child.OnDisable",
                       "Killer.LateUpdate", "draw", "Victim.OnDestroy", "Child.OnDestroy"}));
    (void)child;
    // Only Killer's object is left: destroying the parent took the child with it.
    EXPECT_EQ(scene().ObjectCount(), 1u);
    EXPECT_EQ(scene().FindObject("Victim"), nullptr);
}

TEST_F(FrameOrder, ChildRoutineRunsInsideItsParentAndParentResumesRightAfter) {
    Probe& a = MakeProbe("A");
    a.StartRoutine([](Probe& p) -> Routine {
        p.Note("parent before");
        // Awaiting a routine runs it at once as part of the same step. "parent before" and "child
        // 1" are therefore written during the setup and cleared with the journal.
        co_await [](Probe& q) -> Routine {
            q.Note("child 1");
            co_await NextFrame();
            q.Note("child 2");
        }(p);
        p.Note("parent after");
        // When a child ends, its parent goes on in the same pass without losing a frame. This
        // holds as well for a child that ends before its first wait.
        co_await [](Probe& q) -> Routine {  // a child that never suspends
            q.Note("quick child");
            co_return;
        }(p);
        p.Note("parent end");
    }(a));
    journal_.clear();
    Run(1);
    EXPECT_EQ(journal_, (Journal{"frame 1", "A.Start", "A.Update", "A.child 2", "A.parent after",
                                 "A.quick child", "A.parent end", "A.LateUpdate", "draw"}));
    EXPECT_EQ(scene().Routines().Count(), 0u);
}

TEST_F(FrameOrder, WaitSecondsAndWaitUntilUseGameTime) {
    Probe& a = MakeProbe("A");
    bool flag = false;
    a.StartRoutine([](Probe& p) -> Routine {
        // Waiting begins at time 0, so with frames of 1/64 s it ends in frame 32, at exactly 0.5.
        // The 40 frames run below leave room for that.
        co_await WaitSeconds(0.5);
        p.Note("half a second at " + std::to_string(p.Time().time));
    }(a));
    // The flag goes in by reference so that the condition sees the later change. It is set in
    // frame 10's Update, and the routine pass that follows in the same frame already notices it.
    a.StartRoutine([](Probe& p, bool& f) -> Routine {
        co_await WaitUntil([&f] { return f; });
        p.Note("flag at frame " + std::to_string(p.Time().frameCount));
    }(a, flag));
    a.On("Update", [&](Probe& p) {
        if (p.Time().frameCount == 10)
            flag = true;
    });
    journal_.clear();
    Run(40);
    Journal notes;
    for (const auto& line : journal_) {
        // A match at position 0, the only one rfind may try here, means that the line starts with
        // this text.
        if (line.rfind("A.half", 0) == 0 || line.rfind("A.flag", 0) == 0)
            notes.push_back(line);
    }
    EXPECT_EQ(notes, (Journal{"A.flag at frame 10", "A.half a second at 0.500000"}));
}

TEST_F(FrameOrder, InstanceFindsAnInactiveComponent) {
    GameObject& holder = scene().CreateObject("Holder");
    holder.SetActive(false);
    Manager& existing = holder.AddComponent<Manager>();
    // An unchanged object count shows that the inactive manager was found and no second one was
    // made beside it.
    size_t objects = scene().ObjectCount();
    EXPECT_EQ(&scene().Instance<Manager>(), &existing);
    EXPECT_EQ(scene().ObjectCount(), objects);
}

TEST_F(FrameOrder, InstanceCreatesAnObjectNamedAfterTheClass) {
    Manager& made = scene().Instance<Manager>();
    EXPECT_EQ(made.gameObject().Name(), "Manager");
    EXPECT_EQ(&scene().Instance<Manager>(), &made);
    scene().Destroy(made.gameObject());
    // Destroyed objects are freed at the end of a frame, so one frame has to pass first. After it
    // the reference `made` is dangling, and comparing addresses would prove nothing because memory
    // can be reused; the test counts the managers instead.
    Run(1);
    Manager& again = scene().Instance<Manager>();  // the old one is gone: a new one is made
    EXPECT_EQ(again.gameObject().Name(), "Manager");
    EXPECT_EQ(scene().FindObjectsOfType<Manager>().size(), 1u);
}

// An exception in one hook or routine is logged and leaves the others running.
TEST_F(FrameOrder, ExceptionsEndOnlyTheirOwnCall) {
    Journal errors;
    // The exceptions are expected, so they are kept off the console. Echo is switched on again
    // before the checks, since a failing ASSERT would leave the test early.
    Log::SetConsoleEcho(false);
    ScopedLogListener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Exception)
            errors.emplace_back(line);
    });
    Probe& bad = MakeProbe("Bad");
    bad.On("Update", [](Probe&) { throw std::runtime_error("update broke"); });
    Probe& good = MakeProbe("Good");
    good.StartRoutine([](Probe& p) -> Routine {
        // An exception in a child ends that child alone. Its parent resumes as if the child had
        // finished, so "parent goes on" appears in the frame of the throw.
        co_await [](Probe& q) -> Routine {
            q.Note("child throws");
            co_await NextFrame();
            throw std::runtime_error("routine broke");
        }(p);
        p.Note("parent goes on");
        co_await NextFrame();
        p.Note("parent again");
    }(good));
    journal_.clear();
    Run(2);
    Log::SetConsoleEcho(true);
    EXPECT_EQ(journal_, (Journal{"frame 1", "Bad.Start", "Good.Start", "Bad.Update", "Good.Update",
                                 "Good.parent goes on", "Bad.LateUpdate", "Good.LateUpdate", "draw",
                                 "frame 2", "Bad.Update", "Good.Update", "Good.parent again",
                                 "Bad.LateUpdate", "Good.LateUpdate", "draw"}));
    // Two errors come from Bad's Update, one in each frame, and one from the routine, which breaks
    // after the updates of frame 1 and is therefore second. ASSERT guards the indexing below.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("update broke"), std::string::npos);
    EXPECT_NE(errors[0].find("Probe on Bad"), std::string::npos);
    EXPECT_NE(errors[1].find("routine broke"), std::string::npos);
}

TEST_F(FrameOrder, StopRoutineByHandleAndStartOnInactiveObject) {
    Probe& a = MakeProbe("A");
    // Ten steps are more than the frames run here can use up, so the missing R line in frame 3 is
    // due to the stop.
    RoutineHandle h = a.StartRoutine(Steps(a, "R", 10, AlwaysNextFrame));
    EXPECT_TRUE(scene().Routines().IsRunning(h));
    Run(2);
    a.StopRoutine(h);
    EXPECT_FALSE(scene().Routines().IsRunning(h));
    a.StopRoutine(h);  // a second stop is harmless
    Probe& sleeping = MakeProbe("Z", nullptr, false);
    Log::SetConsoleEcho(false);
    // An inactive object can't run routines, so the handle it returns tests as false.
    EXPECT_FALSE(sleeping.StartRoutine(Steps(sleeping, "R", 2, AlwaysNextFrame)));
    Log::SetConsoleEcho(true);
    journal_.clear();
    Run(1);
    EXPECT_EQ(journal_, (Journal{"frame 3", "A.Update", "A.LateUpdate", "draw"}));
}

TEST_F(FrameOrder, PausedApplicationStopsGameTime) {
    Probe& a = MakeProbe("A");
    Run(1);
    engine_.SetApplicationPaused(true);
    double before = engine_.Time().time;
    journal_.clear();
    Run(3);
    EXPECT_EQ(engine_.Time().time, before);
    // The event stage still runs while paused, but the frame count stands still and no hook,
    // routine or drawing follows.
    EXPECT_EQ(journal_, (Journal{"frame 1", "frame 1", "frame 1"}));  // only events are read
    engine_.SetApplicationPaused(false);
    (void)a;
}

}  // namespace
}  // namespace engine
