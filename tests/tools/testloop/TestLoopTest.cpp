#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/ui/PanelFAQ.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PanelMainMenu.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelReferral.h"
#include "platform/ui/PanelSound.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ViewHandles.h"
#include "platform/ui/widgets/SlideDrag.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "platform/ui/widgets/UISettings.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tools/testloop/FirebaseGameLoopFeedback.h"
#include "tools/testloop/FirebaseGameLoopReferences.h"
#include "tools/testloop/FirebaseGameLoopTest.h"

namespace {

using devtools::FirebaseGameLoopScript;
using devtools::FirebaseGameLoopTest;
using Step = FirebaseGameLoopScript::Step;
using Ref = FirebaseGameLoopScript::Ref;
using Expect = FirebaseGameLoopScript::Expect;
using Section = FirebaseGameLoopScript::Section;
using kavo::PanelTypes;
using kavo::PopUpTypes;

// A View as a screen declares one: single handles, a list, and fields that are no handles.
struct SampleView {
    engine::Button* back = nullptr;
    engine::Text* title = nullptr;
    std::vector<engine::Button*> questions;
    std::string note;
    std::array<engine::Button*, 2> tabs{};
    int count = 0;
};

TEST(TestLoopViewHandles, EveryPointerFieldIsFoundByItsDeclaredNameAndPlace) {
    engine::Button* b[5] = {};
    // Distinct addresses stand in for the handles; nothing is dereferenced.
    char marks[5];
    for (int i = 0; i < 5; ++i)
        b[i] = reinterpret_cast<engine::Button*>(&marks[i]);
    SampleView view{b[0], nullptr, {b[1], b[2]}, "x", {b[3], b[4]}, 3};
    kavo::ViewHandles handles;
    handles.Declare(view);

    std::vector<std::string> seen;
    handles.Visit([&](std::string_view field, int index, void*, const std::type_info&) {
        seen.push_back(std::string(field) + (index >= 0 ? "[" + std::to_string(index) + "]" : ""));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"back", "title", "questions[0]", "questions[1]",
                                              "tabs[0]", "tabs[1]"}));
    struct Case {
        const char* field;
        int index;
        engine::Button* expected;
    };
    for (const Case& c :
         {Case{"back", -1, b[0]}, Case{"questions", 1, b[2]}, Case{"tabs", 0, b[3]},
          Case{"questions", 2, nullptr}, Case{"back", 0, nullptr}, Case{"note", -1, nullptr}}) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.index));
        EXPECT_EQ(handles.Get<engine::Button>(c.field, c.index), c.expected);
    }
    // A handle is only given back as the type it is declared with.
    EXPECT_EQ(handles.Get<engine::Text>("back"), nullptr);
    // Later changes to the View are seen: the View is borrowed, not copied.
    view.back = b[4];
    EXPECT_EQ(handles.Get<engine::Button>("back"), b[4]);
}

// A panel that lands later: it declares its View and is built with the kit, nothing more.
class ScratchMenu final : public kavo::Panel {
  public:
    struct View {
        engine::Button* back = nullptr;
        std::vector<engine::Button*> entries;
    };
    kavo::PanelTypes PanelType() const override { return kavo::PanelTypes::MainMenu; }
    const View& GetView() const { return _view; }

    static ScratchMenu& Build(kavo::PanelKit& k) {
        auto [panel, body, header] = k.MakePanel<ScratchMenu>("ScratchMenu", {});
        panel._view.back = &k.BackButton(header);
        for (int i = 0; i < 3; ++i)
            panel._view.entries.push_back(&k.MainAction(body, "menu_entry"));
        return panel;
    }

  private:
    View _view;
};

TEST(TestLoopReferences, APanelBuiltWithTheKitIsFoundByItsViewAlone) {
    engine::testing::UiFixture f;
    engine::Theme theme;
    engine::UIBuilder builder(f.engine.GetScene(), theme);
    kavo::PanelKit kit(builder, *f.canvasRect);
    ScratchMenu& menu = ScratchMenu::Build(kit);
    auto& managers = engine::RectTransform::Create(f.engine.GetScene(), "Managers").gameObject();
    auto& panels = managers.AddComponent<kavo::PanelManager>();
    panels.SetPanels({&menu});
    panels.StartManager();

    devtools::FirebaseGameLoopReferences refs(panels, nullptr);
    auto ref = [](std::string field, int index = -1) {
        return Ref{Ref::Screen::Panel, PanelTypes::MainMenu, PopUpTypes::OneButton,
                   std::move(field), index};
    };
    EXPECT_EQ(refs.Find(ref("back")), menu.GetView().back);
    EXPECT_EQ(refs.Find(ref("entries", 2)), menu.GetView().entries[2]);
    EXPECT_EQ(refs.CountOf(ref("entries")), 3);
    EXPECT_EQ(refs.Find(ref("sound")), nullptr);
    EXPECT_EQ(refs.PanelCount(), 1);
    EXPECT_EQ(refs.PopUpCount(), 0) << "no pop-up manager: no pop-ups";
    EXPECT_FALSE(refs.HasScreen(
        Ref{Ref::Screen::Panel, PanelTypes::Sound, PopUpTypes::OneButton, "back", -1}));
}

// A View as wide as a busy panel's: counted and named to its last field.
struct WideView {
    engine::Button *w0 = nullptr, *w1 = nullptr, *w2 = nullptr, *w3 = nullptr, *w4 = nullptr,
                   *w5 = nullptr, *w6 = nullptr, *w7 = nullptr, *w8 = nullptr, *w9 = nullptr,
                   *w10 = nullptr, *w11 = nullptr, *w12 = nullptr, *w13 = nullptr, *w14 = nullptr,
                   *w15 = nullptr, *w16 = nullptr, *w17 = nullptr, *w18 = nullptr, *w19 = nullptr,
                   *w20 = nullptr, *w21 = nullptr, *w22 = nullptr, *w23 = nullptr, *w24 = nullptr,
                   *w25 = nullptr, *w26 = nullptr, *w27 = nullptr, *w28 = nullptr, *w29 = nullptr;
};
static_assert(kavo::viewfields::Count<WideView>() == 30);
static_assert(kavo::viewfields::Name<WideView, 0>() == "w0");
static_assert(kavo::viewfields::Name<WideView, 29>() == "w29");

// The platform's screens as the app builds them, on a 1080 x 1920 screen at scale 1.
class TestLoopScene : public engine::testing::UiFixture {
  public:
    TestLoopScene() {
        settings = kavo::UISettings::FromTheme(theme);
        settings.PanelDurationOpen = 0.25f;
        settings.DurationFadeElement = 0.125f;
        ui.SetTermSource(&terms);
        kavo::PlatformUIContext c;
        c.ui = &ui;
        c.theme = &theme;
        c.settings = &settings;
        c.appVersion = "1.0.0";
        parts = kavo::BuildPlatformUI(engine.GetScene(), nullptr, c);
        Frame();
    }
    ~TestLoopScene() { ui.SetTermSource(nullptr); }

    // A build whose manager's table holds only `panels`, though every screen still stands in
    // the scene with its View: the panels are filed with a manager of their own, which the
    // loop is then given.
    void OnlyInTheTable(std::vector<kavo::Panel*> panels) {
        auto& managers = engine.GetScene().CreateObject("ManagersOfThisBuild");
        table = &managers.AddComponent<kavo::PanelManager>();
        table->SetSettings(&settings);
        table->SetPopUpManager(parts.popUpManager);
        table->SetPanels(std::move(panels));
        table->StartManager();
    }
    kavo::PanelManager& Manager() { return table != nullptr ? *table : *parts.panelManager; }

    // The sound panel open, with somewhere to go back to.
    void OpenSound() {
        Manager().SetPreviousPanelType(PanelTypes::Background);
        Manager().OpenPanel(PanelTypes::Sound, kavo::TransitionTypes::Left);
        // The panel's back button goes through the manager it was built with.
        parts.panelManager->SetPreviousPanelType(PanelTypes::Background);
        parts.panelManager->SetCurrentPanelType(PanelTypes::Sound);
    }

    FirebaseGameLoopTest::Result RunLoop(std::vector<Section> script) {
        devtools::FirebaseGameLoopSettings s;
        s._delay = 0.0625f;
        s._delayPanelTransitionComplete = 0.0625f;
        s.blockedLimit = 0.5f;
        s.arrivalLimit = 1.0f;
        s.startLimit = 1.0f;
        loop = &engine.GetScene().CreateObject("Loop").AddComponent<FirebaseGameLoopTest>(
            ui, s, std::move(script));
        if (table != nullptr)
            loop->SetPanelManager(table);
        for (int i = 0; i < 64 * 60 && !loop->Finished(); ++i)
            Frame();
        EXPECT_TRUE(loop->Finished().has_value()) << "the loop never ended";
        return loop->Finished().value_or(FirebaseGameLoopTest::Result{});
    }

    engine::Theme theme;
    kavo::UISettings settings;
    engine::testing::MemoryTerms terms;
    kavo::PlatformUIParts parts;
    kavo::PanelManager* table = nullptr;
    FirebaseGameLoopTest* loop = nullptr;
};

Ref PanelRef(PanelTypes panel, std::string field) {
    return {Ref::Screen::Panel, panel, PopUpTypes::OneButton, std::move(field), -1};
}

Step TapStep(std::string name, Ref ref, Expect expect) {
    Step s;
    s.name = std::move(name);
    s.action = Step::Action::Tap;
    s.ref = std::move(ref);
    s.expect = expect;
    return s;
}

Step WaitFor(PanelTypes panel) {
    Step s;
    s.name = FirebaseGameLoopScript::PanelName(panel) + ": wait for the panel";
    s.action = Step::Action::WaitPanel;
    s.ref = PanelRef(panel, "");
    return s;
}

Step WaitForSound() {
    return WaitFor(PanelTypes::Sound);
}

Section Only(std::string name, std::vector<PanelTypes> panels, std::vector<Step> steps) {
    Section section;
    section.name = std::move(name);
    section.panels = std::move(panels);
    section.steps = [steps](const devtools::FirebaseGameLoopReferences&) { return steps; };
    return section;
}

class TestLoop : public ::testing::Test, public TestLoopScene {};

const Expect kSoundCloses{Expect::Kind::PanelClosed, PanelTypes::Sound, PopUpTypes::OneButton};

// Each way a step can go wrong stops the loop at that step, with a reason that says which.
TEST(TestLoopSteps, AStepStopsTheLoopAndIsNamedWhenItsButtonIsGoneCoveredOrLeadsElsewhere) {
    struct Case {
        const char* name;
        std::function<void(TestLoopScene&)> spoil;
        std::string field;
        Expect expect;
        const char* why;  // empty: the loop passes
    };
    const std::vector<Case> cases = {
        {"as built", [](TestLoopScene&) {}, "back", kSoundCloses, ""},
        {"button taken away",
         [](TestLoopScene& t) { t.parts.sound->GetView().back->gameObject().SetActive(false); },
         "back", kSoundCloses, "is not shown for more than"},
        {"a field the View does not declare", [](TestLoopScene&) {}, "close", kSoundCloses,
         "its button \"close\" is missing"},
        {"covered by a pop-up",
         [](TestLoopScene& t) { t.parts.popUpManager->OpenPopUp(PopUpTypes::OneButton); }, "back",
         kSoundCloses, "for more than 0.5 s"},
        {"leads to the wrong panel", [](TestLoopScene&) {}, "back",
         Expect{Expect::Kind::PanelOpen, PanelTypes::MainMenu, PopUpTypes::OneButton},
         "the tap did not open MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLoopScene t;
        t.OpenSound();
        t.Frame(30);
        c.spoil(t);
        const auto result = t.RunLoop(
            {Only("Sound", {PanelTypes::Sound},
                  {WaitForSound(),
                   TapStep("Sound: tap back", PanelRef(PanelTypes::Sound, c.field), c.expect)})});
        if (std::string(c.why).empty()) {
            EXPECT_FALSE(result.failed) << result.Summary();
            EXPECT_EQ(result.ran, 2);
            EXPECT_FALSE(t.parts.sound->IsOpen()) << "the tap did not reach the back button";
        } else {
            EXPECT_TRUE(result.failed);
            EXPECT_EQ(result.failedStep, "Sound: tap back");
            EXPECT_NE(result.why.find(c.why), std::string::npos) << result.why;
            EXPECT_EQ(result.ran, 1) << "only the steps before the failing one count as run";
            EXPECT_NE(result.Summary().find("FAILED at step \"Sound: tap back\""),
                      std::string::npos)
                << result.Summary();
        }
    }
}

// A drag goes through the pointer to the slider under it: it moves the referral drawer open,
// and a drawer that takes no drag from a finger stops the loop at that step.
TEST(TestLoopDrags, ADragOpensTheDrawerAndFailsNamedWhenItNeverReachesTheSlider) {
    struct Case {
        const char* name;
        bool takesDrags;
    };
    for (const Case& c : {Case{"as built", true}, Case{"the drawer takes no drag", false}}) {
        SCOPED_TRACE(c.name);
        TestLoopScene t;
        t.parts.panelManager->SetPreviousPanelType(PanelTypes::Background);
        t.parts.panelManager->OpenPanel(PanelTypes::Referral, kavo::TransitionTypes::Immediate);
        auto* drawer = t.parts.referral->GetView().drawer;
        if (!c.takesDrags)
            t.engine.GetScene().Destroy(*drawer->gameObject().GetComponent<kavo::SlideDrag>());
        t.Frame(30);
        Step drag;
        drag.name = "Referral: drag drawer";
        drag.action = Step::Action::Drag;
        drag.ref = PanelRef(PanelTypes::Referral, "drawer");
        drag.distance = {1, 0};
        drag.seconds = 0.5f;
        const auto result = t.RunLoop(
            {Only("Referral", {PanelTypes::Referral}, {WaitFor(PanelTypes::Referral), drag})});
        if (c.takesDrags) {
            EXPECT_FALSE(result.failed) << result.Summary();
            EXPECT_TRUE(drawer->IsOpenTarget()) << "one drawer distance up opens it";
        } else {
            EXPECT_TRUE(result.failed);
            EXPECT_EQ(result.failedStep, "Referral: drag drawer");
            EXPECT_NE(result.why.find("the drag never reached its slider \"drawer\""),
                      std::string::npos)
                << result.why;
            EXPECT_FALSE(drawer->IsOpenTarget());
        }
    }
}

// What is built is what the panel manager's table holds: a screen that stands in the scene
// with its View but is not in the table is skipped, counted and named, never walked; a
// stand-in runs only while a screen it stands in for is missing; a section whose target does
// not exist in the product is skipped with its reason; a step or section needed only in
// another state is counted apart.
TEST_F(TestLoop, SectionsForScreensNotInTheManagersTableAreSkippedCountedAndNamed) {
    std::vector<kavo::Panel*> withoutMenu = parts.panels;
    std::erase(withoutMenu, static_cast<kavo::Panel*>(parts.mainMenu));
    OnlyInTheTable(withoutMenu);
    OpenSound();
    Frame(30);
    ASSERT_TRUE(parts.mainMenu->Handles().Declared()) << "the menu keeps its View";
    Step log;
    log.name = "log";
    log.action = Step::Action::Log;
    log.text = "stand-in ran";
    Section standIn = Only("Stand-in for the sound panel", {}, {log});
    standIn.insteadOf = {PanelTypes::Sound};
    Section standInForMenu = Only("Stand-in for the menu", {}, {log, log});
    standInForMenu.insteadOf = {PanelTypes::MainMenu};
    Section absent = Only("Absent", {PanelTypes::Sound}, {log, log, log});
    absent.notInProduct = "nothing opens it";
    // The verification row shows only for an unverified account; here it is hidden.
    Section whileShown = Only("While shown", {PanelTypes::Sound}, {log, log});
    whileShown.onlyWhileShown = PanelRef(PanelTypes::Sound, "effects");
    parts.sound->GetView().effects->gameObject().SetActive(false);
    // A step for a panel that shows only sometimes: not needed while that panel is closed.
    Step whileBalance = log;
    whileBalance.onlyWhileOpen = PanelTypes::Balance;
    const auto result = RunLoop({
        Only("Menu", {PanelTypes::MainMenu},
             {TapStep("MainMenu: tap sound", PanelRef(PanelTypes::MainMenu, "buttonSound"), {}),
              WaitForSound(), WaitForSound()}),
        std::move(standIn),
        std::move(standInForMenu),
        std::move(absent),
        std::move(whileShown),
        Only("Sound", {PanelTypes::Sound},
             {whileBalance, WaitForSound(),
              TapStep("Sound: tap back", PanelRef(PanelTypes::Sound, "back"), kSoundCloses)}),
    });
    EXPECT_FALSE(result.failed) << result.Summary();
    EXPECT_EQ(result.ran, 4) << "the menu's stand-in and the sound panel";
    EXPECT_EQ(result.skipped, 6) << "the menu's 3 steps and the absent section's 3";
    EXPECT_EQ(result.notNeeded, 3);
    EXPECT_EQ(result.skippedSections, std::vector<std::string>{"Menu"});
    EXPECT_EQ(result.notInProductSections, std::vector<std::string>{"Absent"});
    EXPECT_FALSE(parts.sound->IsOpen()) << "the tap did not reach the back button";
    // The table's screens: every panel but the menu, the backdrop included; the pop-ups.
    EXPECT_EQ(result.panels, static_cast<int>(withoutMenu.size()));
    EXPECT_EQ(result.popUps, 7);
    // Seen open: the sound panel and the backdrop behind it.
    EXPECT_EQ(result.panelsVisited, 2);
    EXPECT_EQ(std::count(result.notVisited.begin(), result.notVisited.end(), "MainMenu"), 0)
        << "the menu is not in this build, so it is not owed a visit";
    EXPECT_EQ(std::count(result.notVisited.begin(), result.notVisited.end(), "Balance"), 1);
    EXPECT_NE(result.Summary().find("passed; 4 steps ran, 3 not needed, 6 skipped (not in this "
                                    "build: Menu) (not in this product: Absent); visited 2 of"),
              std::string::npos)
        << result.Summary();
}

// The crawl itself, on a build of only the backdrop and the sound panel: whatever it cannot
// reach is skipped, not passed, and what is left passes.
TEST_F(TestLoop, TheCrawlSkipsWhatIsNotBuiltAndFailsOnlyOnWhatIs) {
    OnlyInTheTable({parts.panels.front(), parts.sound});
    auto crawl = FirebaseGameLoopScript::PlatformCrawl();
    // Without a platform facade nobody can sign in here; that stand-in is left out.
    std::erase_if(crawl, [](const Section& s) { return !s.insteadOf.empty(); });
    const auto result = RunLoop(std::move(crawl));
    EXPECT_FALSE(result.failed) << result.Summary();
    EXPECT_GT(result.skipped, 100);
    EXPECT_EQ(result.ran, 4) << "the start and completion steps";
    for (const char* section : {"Sound", "Front overlay", "FAQ", "Logout", "Language"})
        EXPECT_NE(std::find(result.skippedSections.begin(), result.skippedSections.end(), section),
                  result.skippedSections.end())
            << section;
}

// A row below its list's window is dragged into view through the pointer, then tapped: each
// tap lands on its own row (a tap at a row outside the window reaches nothing, and a drag
// that clicked would open the row it started on out of turn).
TEST_F(TestLoop, ARowBelowItsListsWindowIsDraggedIntoViewThenTapped) {
    Manager().SetPreviousPanelType(PanelTypes::Background);
    Manager().OpenPanel(PanelTypes::FAQ, kavo::TransitionTypes::Immediate);
    Frame(30);
    const auto& view = parts.faq->GetView();
    ASSERT_GE(view.questions.size(), 4u);
    // Every question opened in turn: the open answers push the later rows out of the window.
    std::vector<Step> steps{WaitFor(PanelTypes::FAQ)};
    for (size_t i = 0; i < view.questions.size(); ++i) {
        Step tap = TapStep("FAQ: tap questions[" + std::to_string(i) + "]",
                           PanelRef(PanelTypes::FAQ, "questions"), {});
        tap.ref.index = static_cast<int>(i);
        steps.push_back(tap);
    }
    const float before = view.scroll->verticalNormalizedPosition();
    const auto result = RunLoop({Only("FAQ", {PanelTypes::FAQ}, steps)});
    EXPECT_FALSE(result.failed) << result.Summary();
    EXPECT_LT(view.scroll->verticalNormalizedPosition(), before) << "the list never moved";
    for (size_t i = 0; i < view.answerRows.size(); ++i)
        EXPECT_TRUE(view.answerRows[i]->activeSelf()) << "question " << i << " was not opened";
}

// The marker appears where a tap lands and fades along its curve.
TEST_F(TestLoop, TheTapMarkerStartsFadedShowsAtATapAndFadesOverItsDuration) {
    auto& marker = devtools::FirebaseGameLoopFeedback::Create(
        engine.GetScene(), ui, engine::AnimationCurve::Linear(0, 1, 1, 0), 0.5f, 90);
    Frame();
    EXPECT_FLOAT_EQ(marker.Alpha(), 0.0f) << "a new marker starts at the end of its curve";
    marker.ShowAt({300, 400});
    EXPECT_FLOAT_EQ(marker.Alpha(), 1.0f);
    const auto corners =
        marker.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 300, 0.5);
    EXPECT_NEAR((corners[0].y + corners[2].y) / 2, 400, 0.5);
    Frame(16);  // a quarter of a second
    EXPECT_NEAR(marker.Alpha(), 0.5f, 0.05f);
    Frame(32);
    EXPECT_FLOAT_EQ(marker.Alpha(), 0.0f);
    EXPECT_TRUE(ui.Events().ObjectAt({300, 400}) == nullptr ||
                ui.Events().ObjectAt({300, 400}) != &marker.gameObject())
        << "the marker never takes a tap itself";
}

}  // namespace
