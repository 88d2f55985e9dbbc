/*
 * Checks the geometry of UI rectangles against figures worked out by hand: placement by anchors
 * and pivot, conversion between local, world and screen space, scaling of the canvas to the
 * window, and matrix inversion. The fixture's window is 1080 x 1920 at scale 1 with its origin at
 * the bottom left, so canvas units equal screen pixels unless a test changes the screen size.
 * Placement and scaling run from tables, each row on a fresh fixture. Comparisons that pass
 * through matrices allow a small tolerance.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Matrix4x4.h"

namespace engine {
namespace {

using testing::UiFixture;

// The five inputs that place a child in its parent, and the screen rectangle they should give.
// Anchors and pivot are fractions; position and size are in canvas units.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;  // screen rectangle; the parent covers (100,100)-(500,300)
};

class RectTransformMath : public ::testing::TestWithParam<AnchorCase>, public UiFixture {};

TEST_P(RectTransformMath, PlacesCornersByAnchorsAndPivot) {
    const AnchorCase& c = GetParam();
    // Parent: 400 x 200, its bottom-left at screen (100, 100).
    RectTransform& parent = RectTransform::Create(engine.GetScene(), "Parent", canvasRect);
    parent.Place({0.0f, 0.0f}, {400, 200}, {100, 100});
    RectTransform& rt = RectTransform::Create(engine.GetScene(), "Child", &parent);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchoredPosition);
    rt.SetSizeDelta(c.sizeDelta);

    // Corner 0 is the bottom left and corner 2 the top right; the two fix the whole rectangle as
    // long as nothing is rotated.
    auto corners = rt.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.expectedWorld.xMin(), 1e-3) << c.name;
    EXPECT_NEAR(corners[0].y, c.expectedWorld.yMin(), 1e-3) << c.name;
    EXPECT_NEAR(corners[2].x, c.expectedWorld.xMax(), 1e-3) << c.name;
    EXPECT_NEAR(corners[2].y, c.expectedWorld.yMax(), 1e-3) << c.name;
    // The pivot sits at its fraction of the rectangle.
    Vector3 pivotWorld = rt.position();
    EXPECT_NEAR(pivotWorld.x, c.expectedWorld.x + c.expectedWorld.width * c.pivot.x, 1e-3)
        << c.name;
    EXPECT_NEAR(pivotWorld.y, c.expectedWorld.y + c.expectedWorld.height * c.pivot.y, 1e-3)
        << c.name;
}

// With equal anchors sizeDelta is the size itself; with spread anchors it is added to the span
// between them. Stretched over 400 x 200, (-40, -20) gives 360 x 180 around the centre (300, 200),
// hence (120, 110). For the top-right case the pivot lands at (500 - 10, 300 - 10) = (490, 290),
// and subtracting the full size of 100 x 50 gives (390, 240).
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectTransformMath,
    ::testing::Values(AnchorCase{"centre point, centre pivot",
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 50},
                                 Rect(250, 175, 100, 50)},
                      AnchorCase{"bottom-left corner, offset",
                                 {0, 0},
                                 {0, 0},
                                 {0, 0},
                                 {10, 20},
                                 {100, 50},
                                 Rect(110, 120, 100, 50)},
                      AnchorCase{"top-right corner, top-right pivot",
                                 {1, 1},
                                 {1, 1},
                                 {1, 1},
                                 {-10, -10},
                                 {100, 50},
                                 Rect(390, 240, 100, 50)},
                      AnchorCase{"stretch both, inset by sizeDelta",
                                 {0, 0},
                                 {1, 1},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {-40, -20},
                                 Rect(120, 110, 360, 180)},
                      AnchorCase{"stretch horizontally, fixed height at top",
                                 {0, 1},
                                 {1, 1},
                                 {0.5f, 1},
                                 {0, -5},
                                 {0, 60},
                                 Rect(100, 235, 400, 60)},
                      AnchorCase{"stretch with off-centre pivot moves by anchoredPosition",
                                 {0, 0},
                                 {1, 1},
                                 {0, 0},
                                 {30, 0},
                                 {0, 0},
                                 Rect(130, 100, 400, 200)},
                      AnchorCase{"anchors span half the parent",
                                 {0.25f, 0},
                                 {0.75f, 1},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {0, 0},
                                 Rect(200, 100, 200, 200)}),
    [](const auto& param) { return std::to_string(param.index); });

TEST(RectTransformOffsets, OffsetsMoveOnlyTheirCorner) {
    UiFixture f;
    RectTransform& rt = RectTransform::Create(f.engine.GetScene(), "R", f.canvasRect);
    // The arguments are insets from left, bottom, right and top. The last two come back negated in
    // offsetMax, because it is measured from the top-right anchor and an inset points down and
    // left.
    rt.Stretch(10, 20, 30, 40);
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
    Vector2 size = rt.Size();
    // Both insets of an axis come off the canvas: 10 + 30 across and 20 + 40 up.
    EXPECT_FLOAT_EQ(size.x, 1080 - 40);
    EXPECT_FLOAT_EQ(size.y, 1920 - 60);
    // Moving the lower corner changes the size as well, and the upper corner must stay where it
    // is.
    rt.SetOffsetMin({0, 0});
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
}

TEST(RectTransformSpaces, LocalWorldAndScreenRoundTripThroughRotationAndScale) {
    UiFixture f;
    // The pivot lands at (540 + 100, 960 - 50) = (640, 910), the point that rotation and scale
    // turn about.
    RectTransform& rt = f.Box("Turned", nullptr, {200, 100}, {100, -50});
    rt.SetLocalEulerAngles({0, 0, 90});
    rt.SetLocalScale({2, 2, 1});
    // The local point (50, 0) is 100 units along the turned x axis: straight up from the pivot.
    Vector3 world = rt.TransformPoint({50, 0, 0});
    EXPECT_NEAR(world.x, 540 + 100, 1e-3);
    EXPECT_NEAR(world.y, 960 - 50 + 100, 1e-3);
    Vector3 back = rt.InverseTransformPoint(world);
    EXPECT_NEAR(back.x, 50, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    Vector2 local;
    // The world position can serve as the screen point because the two spaces coincide here.
    ASSERT_TRUE(rt.ScreenPointToLocal(world.xy(), local));
    EXPECT_NEAR(local.x, 50, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
}

TEST(RectTransformSpaces, RotationAboutYNarrowsOnScreen) {
    UiFixture f;
    RectTransform& rt = f.Box("Flip", nullptr, {200, 100});
    rt.SetLocalEulerAngles({0, 60, 0});
    auto c = rt.GetWorldCorners();
    EXPECT_NEAR(c[2].x - c[0].x, 100.0f, 1e-2);  // cos 60 of the width
    EXPECT_NEAR(c[2].y - c[0].y, 100.0f, 1e-2);  // height unchanged
    // The cosine of 90 degrees is 0, so the rectangle projects to a line and no screen point maps
    // back to a single local one.
    rt.SetLocalEulerAngles({0, 90, 0});
    Vector2 local;
    EXPECT_FALSE(rt.ScreenPointToLocal({540, 960}, local));  // edge-on: nothing to hit
}

TEST(RectTransformSpaces, SetLocalPositionKeepsAnchoredPositionConsistent) {
    UiFixture f;
    RectTransform& rt = RectTransform::Create(f.engine.GetScene(), "R", f.canvasRect);
    // Anchored away from the parent's centre, so that the local and the anchored position differ
    // and a mix-up would show.
    rt.Place({1, 0}, {100, 100});
    rt.SetLocalPosition({10, 20, 0});
    // Anchor reference is the parent's bottom-right corner (540, -960) in parent space.
    EXPECT_EQ(rt.anchoredPosition(), Vector2(10 - 540, 20 + 960));
    // Setting the local position must rewrite the anchored one to (-530, 980), and reading it back
    // adds the anchor reference again: 540 - 530 = 10 and -960 + 980 = 20.
    EXPECT_EQ(rt.localPosition(), Vector3(10, 20, 0));
}

struct ScaleCase {
    Vector2 screen;
    ScreenMatchMode mode;
    float expectedScale;
    Vector2 expectedCanvasSize;
};

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, FitsTheReferenceResolutionToTheWindow) {
    const ScaleCase& c = GetParam();
    UiFixture f;
    // The weight of 0.5 matters only to the MatchWidthOrHeight row; the Expand and Shrink figures
    // do not depend on it.
    f.canvas->SetMatchMode(c.mode, 0.5f);
    f.ui.SetScreenSize(c.screen);
    EXPECT_NEAR(f.canvas->scaleFactor(), c.expectedScale, 1e-4);
    Vector2 size = f.canvasRect->Size();
    // The canvas size is the window divided by the scale, so one side can exceed the reference of
    // 1080 x 1920.
    EXPECT_NEAR(size.x, c.expectedCanvasSize.x, 0.05);
    EXPECT_NEAR(size.y, c.expectedCanvasSize.y, 0.05);
    // The canvas covers the window exactly.
    auto corners = f.canvasRect->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2);
    EXPECT_NEAR(corners[0].y, 0, 1e-2);
    EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2);
    EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2);
    // A child anchored to the top-right corner follows the window's corner.
    RectTransform& badge = RectTransform::Create(f.engine.GetScene(), "Badge", f.canvasRect);
    badge.Place({1, 1}, {100, 100});
    Vector3 p = badge.position();
    EXPECT_NEAR(p.x, c.screen.x, 1e-2);
    EXPECT_NEAR(p.y, c.screen.y, 1e-2);
}

// For 1920 x 1080 the ratios to the reference are 1.7778 across and 0.5625 up. Expand takes the
// smaller, giving a width of 1920 / 0.5625 = 3413.3; Shrink takes the larger, giving a height of
// 1080 / 1.7778 = 607.5. For 720 x 1920 the ratios are 0.6667 and 1, and an even weight gives
// their geometric mean, 0.8165, not the average of 0.8333.
INSTANTIATE_TEST_SUITE_P(
    ThreeWindows, CanvasScaling,
    ::testing::Values(ScaleCase{{540, 960}, ScreenMatchMode::Expand, 0.5f, {1080, 1920}},
                      ScaleCase{{1080, 2400}, ScreenMatchMode::Expand, 1.0f, {1080, 2400}},
                      ScaleCase{{1920, 1080}, ScreenMatchMode::Expand, 0.5625f, {3413.333f, 1920}},
                      ScaleCase{{1920, 1080}, ScreenMatchMode::Shrink, 1.7777778f, {1080, 607.5f}},
                      ScaleCase{{720, 1920},
                                ScreenMatchMode::MatchWidthOrHeight,
                                0.8164966f,
                                {881.8163f, 2351.5101f}}));

TEST(MatrixMath, InverseUndoesTransform) {
    // Three different angles and an uneven scale make the order of the steps matter, so an inverse
    // that undid them in the wrong order would miss the point.
    Matrix4x4 m = Matrix4x4::TRS({10, -5, 3}, {20, 35, -70}, {2, 0.5f, 1.5f});
    Matrix4x4 inv;
    ASSERT_TRUE(m.TryInverse(inv));
    Vector3 p{3, 4, 5};
    Vector3 q = inv.MultiplyPoint(m.MultiplyPoint(p));
    EXPECT_NEAR(q.x, p.x, 1e-4);
    EXPECT_NEAR(q.y, p.y, 1e-4);
    EXPECT_NEAR(q.z, p.z, 1e-4);
    // A scale of 0 on y flattens space and loses that coordinate, so there is no inverse and the
    // call has to report failure.
    EXPECT_FALSE(Matrix4x4::Scale({1, 0, 1}).TryInverse(inv));
}

}  // namespace
}  // namespace engine
