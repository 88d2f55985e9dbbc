// The labels of one row of buttons share one type size: the smallest that each fits at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LabelSizeGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace engine {
namespace {

// Rows of two pills of 380 units, one under the other in a column; each label has 296 units
// of room and wraps.
class LabelSizeGroupTest : public ::testing::Test, public testing::UiFixture {
  protected:
    struct Pair {
        Button* left;
        Button* right;
    };
    Pair AddRow(const std::string& left, const std::string& right) {
        auto& row = kit.Row(column, {.align = TextAnchor::MiddleCenter});
        row.gameObject().AddComponent<LabelSizeGroup>();
        return {&kit.Button(row, {.term = left, .size = {380, -1}}),
                &kit.Button(row, {.term = right, .kind = ButtonKind::Main, .size = {380, -1}})};
    }
    static Text& Label(Button* b) { return *UIBuilder::ButtonLabel(*b); }
    // The size a label is drawn at (drawing lays it out for its last settings).
    static float DrawnSize(Button* b) {
        Label(b).UpdateLayout();
        return Label(b).LaidOutFontSize();
    }

    RectTransform& column = kit.Column(*canvasRect);
};

TEST_F(LabelSizeGroupTest, ButtonsOfOneRowShareTheSmallerFittingSize) {
    struct Case {
        const char* left;
        const char* right;
        bool shrinks;  // the longer of the two needs less than the heading size
    };
    const Case cases[] = {
        {"Cancel", "Send the code", true},  // two lines of 56 are higher than the pill
        {"Send the code", "Cancel", true},
        {"Cancel", "Send", false},
    };
    std::vector<Pair> rows;
    for (const Case& c : cases)
        rows.push_back(AddRow(c.left, c.right));
    Frame();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].left) + " | " + cases[i].right);
        const float left = DrawnSize(rows[i].left);
        EXPECT_FLOAT_EQ(left, DrawnSize(rows[i].right));
        if (cases[i].shrinks) {
            EXPECT_LT(left, theme.type.heading);
        } else {
            EXPECT_FLOAT_EQ(left, theme.type.heading);
        }
    }
}

TEST_F(LabelSizeGroupTest, TheSharedSizeFollowsTheTextsAndTheButtonsShown) {
    const Pair p = AddRow("Cancel", "Send the code");
    Frame();
    ASSERT_LT(DrawnSize(p.left), theme.type.heading);
    // The long text goes: both labels go back to the full size.
    Label(p.right).SetTerm("Send");
    Frame();
    EXPECT_FLOAT_EQ(DrawnSize(p.left), theme.type.heading);
    EXPECT_FLOAT_EQ(DrawnSize(p.right), theme.type.heading);
    // It comes back, then its button is hidden: the one left keeps its own size.
    Label(p.right).SetTerm("Send the code");
    Frame();
    EXPECT_LT(DrawnSize(p.left), theme.type.heading);
    p.right->gameObject().SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(DrawnSize(p.left), theme.type.heading);
}

}  // namespace
}  // namespace engine
