// The scroll list keeps objects only for the rows in view and binds them by index, through
// real drags and taps of the event system.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIBuilder.h"

namespace engine {
namespace {

// A list over the whole 1080 x 1920 canvas; each row is a button that reports its item.
class ScrollListTest : public ::testing::Test, public testing::UiFixture {
  protected:
    ScrollList& Build(size_t count, std::function<float(size_t)> heightOf = {}) {
        auto& col = kit.Column(*canvasRect, {.spacing = 0});
        ScrollList& list = kit.ScrollList(
            col, {.count = count,
                  .rowHeight = 100,
                  .heightOf = std::move(heightOf),
                  .makeRow =
                      [this](UIBuilder& k, RectTransform& row) {
                          auto& b = k.Button(row, {.name = "Tap", .kind = ButtonKind::Plain});
                          RectTransform::Of(b.gameObject()).Stretch();
                          b.onClick().Subscribe([this, &row] { tapped.push_back(bound[&row]); });
                      },
                  .bindRow = [this](RectTransform& row, size_t i) { bound[&row] = i; }});
        Frame();
        return list;
    }
    // The item whose row is under a screen point, or -1.
    long ItemAt(ScrollList& list, float screenY) {
        for (size_t i = list.FirstVisible(); i < list.EndVisible(); ++i) {
            RectTransform* row = list.RowFor(i);
            if (row == nullptr)
                continue;
            auto c = row->GetWorldCorners();
            if (screenY >= c[0].y && screenY < c[1].y)
                return static_cast<long>(i);
        }
        return -1;
    }

    std::map<RectTransform*, size_t> bound;
    std::vector<size_t> tapped;
};

TEST_F(ScrollListTest, ThreeThousandItemsMakeOnlyTheRowsInView) {
    ScrollList& list = Build(3000);
    // 1920 units of view, 100 a row: 20 rows in view, and never more objects than fit.
    EXPECT_EQ(list.FirstVisible(), 0u);
    EXPECT_EQ(list.EndVisible(), 20u);
    EXPECT_LE(list.RowObjects(), 21u);
    EXPECT_FLOAT_EQ(list.Content().Size().y, 300000.0f);
    EXPECT_EQ(ItemAt(list, 1919), 0);
    EXPECT_EQ(ItemAt(list, 1), 19);
}

TEST_F(ScrollListTest, DraggingUpShowsLaterItemsInReusedRows) {
    ScrollList& list = Build(3000);
    list.Scroll().SetInertia(false);
    // Drag the list up by 1,050 units: item 10 now sits half out at the top.
    ui.Events().Drag({540, 300}, {540, 300 + 1050}, 10);
    Frame(2);
    EXPECT_EQ(list.FirstVisible(), 10u);
    EXPECT_EQ(ItemAt(list, 1919), 10);
    EXPECT_LE(list.RowObjects(), 21u);
    EXPECT_EQ(list.RowFor(0), nullptr);
    // A tap lands on the item now drawn under it, not on the row's first item.
    ui.Events().Tap({540, 1919 - 60});
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], 11u);
}

TEST_F(ScrollListTest, ScrollToAndCountChangesRebind) {
    ScrollList& list = Build(3000);
    list.ScrollTo(2990);  // the end: the last 20 items fill the view
    Frame();
    EXPECT_EQ(list.EndVisible(), 3000u);
    EXPECT_EQ(ItemAt(list, 1), 2999);
    list.SetCount(5);  // a shorter list moves back within its ends
    Frame(30);
    EXPECT_EQ(list.FirstVisible(), 0u);
    EXPECT_EQ(list.EndVisible(), 5u);
    EXPECT_EQ(ItemAt(list, 1919), 0);
    list.SetCount(0);
    Frame();
    EXPECT_EQ(list.EndVisible(), 0u);
    EXPECT_EQ(list.RowFor(0), nullptr);
}

TEST_F(ScrollListTest, RowsOfTheirOwnHeights) {
    // Every tenth item is an open answer, 600 units high.
    ScrollList& list = Build(1000, [](size_t i) { return i % 10 == 0 ? 600.0f : 100.0f; });
    EXPECT_FLOAT_EQ(list.ItemTop(10), 600.0f + 9 * 100.0f);
    EXPECT_EQ(ItemAt(list, 1919), 0);
    EXPECT_EQ(ItemAt(list, 1919 - 650), 1);
    list.ScrollTo(10);
    Frame();
    EXPECT_EQ(list.FirstVisible(), 10u);
    EXPECT_EQ(ItemAt(list, 1919), 10);
    EXPECT_EQ(ItemAt(list, 1919 - 650), 11);
}

// A row that the list's bottom edge cuts is drawn at its full size and clipped: its label
// keeps the font size of the rows above it rather than shrinking into the part in view. The
// items arrive after the list is laid out, the view then grows (the line above it hides) and
// the list scrolls, so the cut row is a new one, a reused one and a rebound one in turn.
TEST_F(ScrollListTest, RowCutByTheViewKeepsItsFontSize) {
    std::map<RectTransform*, Text*> labels;
    auto& col = kit.Column(*canvasRect, {.spacing = 0});
    // Above the list: room for all but 4 1/2 rows of 150.
    Image& above = kit.Picture(col, {.size = {-1, 1920 - 4 * 150 - 75}});
    ScrollList& list = kit.ScrollList(
        col, {.rowHeight = 150, .makeRow = [&labels](UIBuilder& k, RectTransform& row) {
                  auto& b = k.Button(row, {.name = "Tap", .kind = ButtonKind::Plain});
                  RectTransform::Of(b.gameObject()).Stretch();
                  auto& line = k.Row(RectTransform::Of(b.gameObject()), {.padding = 12});
                  line.Stretch();
                  auto& texts = k.Column(line, {.spacing = 4, .flexible = 1});
                  labels[&row] = &k.Value(texts, "Converted to cash",
                                          {.align = TextAnchor::MiddleLeft, .wrap = false});
                  k.Value(texts, "Dec 26, 2026",
                          {.style = Theme::TextStyle::Caption, .wrap = false});
              }});
    const auto expectFullSize = [&](size_t end, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(list.EndVisible(), end);
        for (size_t i = list.FirstVisible(); i < end; ++i) {
            Text* label = labels[list.RowFor(i)];
            ASSERT_NE(label, nullptr);
            label->UpdateLayout();
            EXPECT_FLOAT_EQ(label->LaidOutFontSize(), theme.type.body) << "item " << i;
        }
    };
    Frame(2);
    list.SetCount(40);
    Frame();
    expectFullSize(5, "the items arrived");
    above.gameObject().GetComponent<LayoutElement>()->SetPreferredSize(-1,
                                                                       1920 - 4 * 150 - 75 - 90);
    Frame();
    expectFullSize(6, "the view grew");
    Frame(3);
    expectFullSize(6, "frames later");
    list.ScrollTo(3);
    Frame(2);
    expectFullSize(9, "scrolled");
}

}  // namespace
}  // namespace engine
