/*
 * Drives the UI event system with synthetic pointers and checks which object is hit and which
 * callbacks follow. The hit tests build one fixed scene, let each table row alter it, and compare
 * the name of the top-most object at a screen point. The routing tests then send presses, moves
 * and releases through the same event system, using click counters and a recorder's log to pin the
 * order of events. Each test builds its own UI, so presses, hover state and thresholds do not leak
 * between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

using testing::UiFixture;

// Screen layout (canvas centre at 540, 960):
//   Back        800 x 800 at the centre          x 140..940, y 560..1360
//   Front       200 x 200 at the centre          x 440..640, y 860..1060 (drawn over Back)
//   Mask        200 x 200 at (-250, 250), masks  x 190..390, y 1110..1310
//     Overflow  400 x 100, reaching past the mask x 240..640, y 1160..1260
//   Group       200 x 200 at (250, -250)         x 690..890, y 610..810, with a CanvasGroup
//     GroupChild 100 x 100 at its centre
class HitScene : public UiFixture {
  public:
    // Order matters among siblings: Front is created after Back and therefore wins where the two
    // overlap. Creating them the other way round would change the expected names in the table.
    HitScene() {
        back = &Box("Back", nullptr, {800, 800});
        front = &Box("Front", nullptr, {200, 200});
        mask = &Box("Mask", nullptr, {200, 200}, {-250, 250});
        mask->gameObject().AddComponent<RectMask>();
        // The offset is taken from the centre of the mask: 290 + 150 = 440, and a width of 400
        // gives x 240..640. Only x 240..390 lies inside the mask, which leaves a part on each side
        // of its edge to probe.
        Box("Overflow", mask, {400, 100}, {150, 0});
        group = &Box("Group", nullptr, {200, 200}, {250, -250});
        groupComponent = &group->gameObject().AddComponent<CanvasGroup>();
        groupChild = &Box("GroupChild", group, {100, 100});
    }

    // Turns a miss into the text "none", so that the table can hold hits and misses alike as plain
    // names.
    std::string TopAt(Vector2 p) {
        GameObject* o = ui.Events().ObjectAt(p);
        return o != nullptr ? o->Name() : "none";
    }

    RectTransform* back = nullptr;
    RectTransform* front = nullptr;
    RectTransform* mask = nullptr;
    RectTransform* group = nullptr;
    RectTransform* groupChild = nullptr;
    CanvasGroup* groupComponent = nullptr;
};

struct HitCase {
    const char* name;
    // Changes the scene before the probe; null leaves the standard layout.
    std::function<void(HitScene&)> setup;
    Vector2 point;
    const char* expected;
};

class HitTesting : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTesting, FindsTheTopMostElementThatCatchesHits) {
    const HitCase& c = GetParam();
    // A new scene for every row keeps one row's changes from reaching the next.
    HitScene scene;
    // Calling an empty std::function throws, so rows with a null setup must skip the call.
    if (c.setup)
        c.setup(scene);
    EXPECT_EQ(scene.TopAt(c.point), c.expected) << c.name;
}

// Adds a second root canvas with a 100 x 100 box over the centre of the screen. Its sorting order
// of 5 puts it above the fixture's canvas, but it catches hits only with a GraphicRaycaster;
// without one the same point still gives Front.
RectTransform& OverlayCanvas(HitScene& s, bool receivesInput) {
    RectTransform& rt = RectTransform::Create(s.engine.GetScene(), "Overlay Canvas");
    auto& canvas = rt.gameObject().AddComponent<Canvas>(s.ui);
    canvas.SetSortingOrder(5);
    if (receivesInput)
        rt.gameObject().AddComponent<GraphicRaycaster>();
    return s.Box("Overlay", &rt, {100, 100});
}

// The front box's image (every box has one).
Image& FrontImage(HitScene& s) {
    Image* image = s.front->gameObject().GetComponent<Image>();
    // Throws because the ASSERT macros return without a value and so cannot be used in a function
    // that returns a reference.
    if (image == nullptr)
        throw std::logic_error("the front box has no image");
    return *image;
}

// Rows are named by index, since GoogleTest does not allow the spaces of the descriptions in test
// names. The description is printed with a failure instead.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTesting,
    ::testing::Values(
        HitCase{"later sibling is on top", nullptr, {540, 960}, "Front"},
        HitCase{"only the back under the point", nullptr, {200, 600}, "Back"},
        HitCase{"outside everything", nullptr, {50, 50}, "none"},
        HitCase{"inside the mask and the child", nullptr, {300, 1210}, "Overflow"},
        HitCase{"child outside its mask passes to what is below", nullptr, {500, 1210}, "Back"},
        HitCase{"group child", nullptr, {790, 710}, "GroupChild"},
        HitCase{"group edge outside the child", nullptr, {700, 620}, "Group"},
        HitCase{"group that blocks no hits lets them through",
                [](HitScene& s) { s.groupComponent->SetBlocksRaycasts(false); },
                {790, 710},
                "Back"},
        HitCase{"a child group that ignores its parents catches hits again",
                [](HitScene& s) {
                    // The outer group is switched off first, so a hit can come only from the
                    // child's own group overruling it. The point (790, 710) is the centre of
                    // GroupChild.
                    s.groupComponent->SetBlocksRaycasts(false);
                    s.groupChild->gameObject().AddComponent<CanvasGroup>().SetIgnoreParentGroups(
                        true);
                },
                {790, 710},
                "GroupChild"},
        HitCase{"transparent group still catches hits",
                [](HitScene& s) { s.groupComponent->SetAlpha(0.0f); },
                {790, 710},
                "GroupChild"},
        HitCase{"graphic that is not a raycast target",
                [](HitScene& s) { FrontImage(s).SetRaycastTarget(false); },
                {540, 960},
                "Back"},
        HitCase{"inactive element",
                [](HitScene& s) { s.front->gameObject().SetActive(false); },
                {540, 960},
                "Back"},
        HitCase{"disabled graphic",
                [](HitScene& s) { FrontImage(s).SetEnabled(false); },
                {540, 960},
                "Back"},
        HitCase{"canvas on top with an input receiver",
                [](HitScene& s) { OverlayCanvas(s, true); },
                {540, 960},
                "Overlay"},
        HitCase{"canvas on top without an input receiver",
                [](HitScene& s) { OverlayCanvas(s, false); },
                {540, 960},
                "Front"},
        HitCase{"rotated element is hit in its turned shape",
                [](HitScene& s) {
                    // Turned by 90 degrees, the 400 x 40 bar covers x 520..560 and y 760..1160, so
                    // (540, 1140) is inside. Unturned it would reach only y 940..980, and the
                    // probe would find Back.
                    s.front->SetSizeDelta({400, 40});
                    s.front->SetLocalEulerAngles({0, 0, 90});
                },
                {540, 1140},
                "Front"},
        HitCase{"rotated element misses where it no longer is",
                [](HitScene& s) {
                    // Unturned, the bar would cover x 340..740 and catch (700, 960). Turned, it
                    // ends at x 560, so the hit falls through to Back.
                    s.front->SetSizeDelta({400, 40});
                    s.front->SetLocalEulerAngles({0, 0, 90});
                },
                {700, 960},
                "Back"}),
    [](const auto& param) { return std::to_string(param.index); });

TEST(HitTestingOrder, AllHitsComeTopMostFirst) {
    HitScene s;
    // Only Front and Back contain the centre point: the mask ends at x 390 and the group starts at
    // x 690.
    auto hits = s.ui.Events().RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject().Name(), "Front");
    EXPECT_EQ(hits[1]->gameObject().Name(), "Back");
}

// Records what reaches it.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
  public:
    void OnPointerDown(PointerEventData&) override { log += "down "; }
    void OnPointerUp(PointerEventData&) override { log += "up "; }
    void OnPointerClick(PointerEventData&) override { log += "click "; }
    void OnBeginDrag(PointerEventData&) override { log += "begin "; }
    // Counted rather than logged, so that the log shows the order of events whatever the number of
    // drag steps.
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { log += "end "; }
    std::string log;
    int drags = 0;
};

// One press, move and release: the distance moved in pixels against the threshold, and whether a
// click should result.
struct MoveCase {
    int pointerId;
    int threshold;
    float moved;
    bool clicks;
};

// Deriving from the fixture as well gives each row a fresh UI, so a threshold set by one row never
// reaches another.
class ClickAgainstDrag : public ::testing::TestWithParam<MoveCase>, public UiFixture {};

TEST_P(ClickAgainstDrag, ADragPastTheThresholdCancelsTheClick) {
    const MoveCase& c = GetParam();
    RectTransform& rt = Box("Button", nullptr, {300, 300});
    auto& button = rt.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick().Subscribe([&] { ++clicks; });
    EventSystem& events = ui.Events();
    events.SetPixelDragThreshold(c.threshold);
    EXPECT_EQ(events.pixelDragThreshold(), c.threshold);
    events.PointerDown(c.pointerId, {540, 960});
    // The factors 0.6 and 0.8 form a unit vector, so the pointer travels exactly the given
    // distance, but diagonally: 10 becomes (6, 8). Testing each axis alone against the threshold
    // would miss that drag.
    events.PointerMove(c.pointerId, {540 + c.moved * 0.6f, 960 + c.moved * 0.8f});
    events.PointerUp(c.pointerId, {540 + c.moved * 0.6f, 960 + c.moved * 0.8f});
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
}

// Reaching the threshold already counts as a drag: with 10, a move of 9.9 clicks and a move of 10
// does not. The rows repeat the check for mouse, finger and synthetic pointers, and with
// thresholds of 40 and 0.
INSTANTIATE_TEST_SUITE_P(AtTheThreshold, ClickAgainstDrag,
                         ::testing::Values(MoveCase{PointerEventData::kMouse, 10, 0, true},
                                           MoveCase{PointerEventData::kMouse, 10, 9.9f, true},
                                           MoveCase{PointerEventData::kMouse, 10, 10, false},
                                           MoveCase{PointerEventData::kMouse, 10, 60, false},
                                           MoveCase{0, 10, 9.5f, true},
                                           MoveCase{0, 10, 10.5f, false},
                                           MoveCase{PointerEventData::kSynthetic, 10, 9, true},
                                           MoveCase{PointerEventData::kSynthetic, 10, 11, false},
                                           MoveCase{1, 40, 30, true}, MoveCase{1, 40, 40, false},
                                           MoveCase{1, 0, 1, false}));

TEST(PointerRouting, DragGoesToTheNearestDragHandlerAndThePressGetsItsRelease) {
    UiFixture f;
    RectTransform& list = f.Box("List", nullptr, {600, 600});
    auto& listRecorder = list.gameObject().AddComponent<Recorder>();
    RectTransform& item = f.Box("Item", &list, {300, 100});
    auto& button = item.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick().Subscribe([&] { ++clicks; });

    // The press lands on Item, which covers y 910..1010, and the move ends above it but still
    // inside List. The button owns the press, while the drag passes up to the recorder on its
    // parent.
    f.ui.Events().Drag({540, 960}, {540, 1100}, 7);
    EXPECT_EQ(clicks, 0);
    // There is no "down" or "up" here because those went to the button, the nearer handler of
    // presses.
    EXPECT_EQ(listRecorder.log, "begin end ");
    EXPECT_EQ(listRecorder.drags, 7);
    EXPECT_FALSE(button.IsPressed());  // it had its pointer-up when the drag began

    // A plain tap afterwards shows that the finished drag left nothing behind that would block the
    // next click.
    f.ui.Events().Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, PressOwnerThatAlsoDragsGetsDragButNoClick) {
    UiFixture f;
    RectTransform& pad = f.Box("Pad", nullptr, {600, 600});
    auto& rec = pad.gameObject().AddComponent<Recorder>();
    f.ui.Events().Drag({540, 960}, {700, 960}, 4);
    // The release is delivered between the start and the end of the drag, so a handler of both
    // sees its press finished before the drag is. No click follows.
    EXPECT_EQ(rec.log, "down begin up end ");
    rec.log.clear();
    f.ui.Events().Tap({540, 960});
    // In a tap the release comes before the click.
    EXPECT_EQ(rec.log, "down up click ");
}

TEST(PointerRouting, ReleaseOverAnotherObjectDoesNotClick) {
    UiFixture f;
    // The pointer travels 400 pixels from A to B. With the threshold far above that, the missing
    // click can come only from releasing over another object, not from a drag.
    f.ui.Events().SetPixelDragThreshold(1000);
    auto& a = f.Box("A", nullptr, {100, 100}, {-200, 0}).gameObject().AddComponent<Button>();
    f.Box("B", nullptr, {100, 100}, {200, 0});
    int clicks = 0;
    a.onClick().Subscribe([&] { ++clicks; });
    f.ui.Events().PointerDown(0, {340, 960});
    f.ui.Events().PointerUp(0, {740, 960});
    EXPECT_EQ(clicks, 0);
}

TEST(PointerRouting, NonInteractableButtonAndGroupDoNotClick) {
    UiFixture f;
    RectTransform& rt = f.Box("Button", nullptr, {300, 300});
    auto& button = rt.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick().Subscribe([&] { ++clicks; });
    button.SetInteractable(false);
    f.ui.Events().Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    button.SetInteractable(true);
    // The group sits on the canvas, so it has to reach the button through its ancestors. The
    // button itself is interactable again by now, which leaves the group as the only reason for
    // the missing click.
    auto& group = f.canvasRect->gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    f.ui.Events().Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    group.SetInteractable(true);
    f.ui.Events().Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, ObjectDestroyedDuringAPressIsForgotten) {
    UiFixture f;
    RectTransform& rt = f.Box("Doomed", nullptr, {300, 300});
    auto& button = rt.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick().Subscribe([&] { ++clicks; });
    f.ui.Events().PointerDown(0, {540, 960});
    // Destruction is deferred, so the frame has to run before the release; otherwise the button
    // would still exist and the case would not be tested.
    f.engine.GetScene().Destroy(rt.gameObject());
    f.Frame();  // freed at the end of the frame
    f.ui.Events().PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST(PointerRouting, MouseHoverEntersAndLeaves) {
    UiFixture f;
    RectTransform& rt = f.Box("Button", nullptr, {300, 300});
    auto& button = rt.gameObject().AddComponent<Button>();
    // No button is held: the mouse hovers by moving alone, unlike the finger with id 3 below.
    f.ui.Events().PointerMove(PointerEventData::kMouse, {540, 960});
    EXPECT_TRUE(button.IsHovered());
    f.ui.Events().PointerMove(PointerEventData::kMouse, {10, 10});
    EXPECT_FALSE(button.IsHovered());
    // A finger hovers only while it touches.
    f.ui.Events().PointerMove(3, {540, 960});
    EXPECT_FALSE(button.IsHovered());
    f.ui.Events().PointerDown(3, {540, 960});
    EXPECT_TRUE(button.IsHovered());
    // Lifting the finger ends the hover even though it is still over the button.
    f.ui.Events().PointerUp(3, {540, 960});
    EXPECT_FALSE(button.IsHovered());
}

TEST(PointerRouting, CancelEndsTheDragWithoutAClick) {
    UiFixture f;
    RectTransform& pad = f.Box("Pad", nullptr, {600, 600});
    auto& rec = pad.gameObject().AddComponent<Recorder>();
    f.ui.Events().PointerDown(0, {540, 960});
    // The 60 pixel move starts the drag, so the cancel arrives in the middle of it.
    f.ui.Events().PointerMove(0, {600, 960});
    f.ui.Events().PointerCancel(0);
    // The drag handler still gets its end, so it is not left in the middle of a drag; the log
    // matches that of a drag finished normally.
    EXPECT_EQ(rec.log, "down begin up end ");
}

}  // namespace
}  // namespace engine
