// The UI builder: stacks lay their children out by the theme, leaves size themselves, and
// what it builds takes taps through the real event system.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SettingsReader.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"

namespace engine {
namespace {

using testing::UiFixture;

// The screen-space centre of an object's rectangle.
Vector2 Centre(const RectTransform& rt) {
    // Corner 0 is the bottom left and corner 2 the top right, so their mean is the centre. Call it
    // after a Frame, when layout has placed the object.
    auto c = rt.GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

class UIBuilderTest : public ::testing::Test, public UiFixture {
  protected:
    // Fixes the gap that the tests count on, whatever the theme's default is. It runs before a
    // test builds its first stack.
    UIBuilderTest() { theme.spacing.gap = 20; }
};

TEST_F(UIBuilderTest, ColumnStacksLabelAndButtonsTopDownWithThemeSpacing) {
    // The padding of 40 on each side leaves 1000 of the canvas width for the children.
    auto& col = kit.Column(*canvasRect, {.padding = 40});
    Text& title = kit.Label(col, "title_term", {.style = Theme::TextStyle::Title});
    Button& ok = kit.Button(col, {.term = "ok_btn", .kind = ButtonKind::Main});
    Button& back = kit.Button(col, {.term = "back_btn", .size = {300, 150}});
    Frame();

    const auto& titleRt = RectTransform::Of(title.gameObject());
    const auto& okRt = RectTransform::Of(ok.gameObject());
    const auto& backRt = RectTransform::Of(back.gameObject());
    // The title is one line of the title size (1.25 sizes high with the fixed measurer).
    EXPECT_FLOAT_EQ(titleRt.Size().y, theme.type.title * 1.25f);
    // Screen y grows upwards, so the first child's top edge is the canvas top less the padding.
    EXPECT_FLOAT_EQ(titleRt.GetWorldCorners()[1].y, 1920.0f - 40.0f);
    // Buttons are the touch target high; one without a width fills the column.
    EXPECT_FLOAT_EQ(okRt.Size().y, theme.spacing.touchTarget);
    EXPECT_FLOAT_EQ(okRt.Size().x, 1080.0f - 80.0f);
    // The lower edge of the title less the upper edge of the button is the gap between them, which
    // comes from the theme because the column names no spacing.
    EXPECT_FLOAT_EQ(titleRt.GetWorldCorners()[0].y - okRt.GetWorldCorners()[1].y, 20.0f);
    // A size given to the button wins over the touch target.
    EXPECT_FLOAT_EQ(backRt.Size().y, 150.0f);
    EXPECT_EQ(UIBuilder::ButtonLabel(ok)->term(), "ok_btn");
    EXPECT_EQ(title.term(), "title_term");
}

TEST_F(UIBuilderTest, ButtonsToggleAndFieldTakeTapsThroughTheEventSystem) {
    auto& col = kit.Column(*canvasRect, {.padding = 40});
    Button& ok = kit.Button(col, {.term = "ok_btn"});
    Toggle& sound = kit.Toggle(col, {.term = "sound_lbl", .on = true});
    InputField& email = kit.Field(
        col, {.placeholderTerm = "email_lbl", .content = InputField::ContentType::EmailAddress});
    int clicks = 0;
    ok.onClick().Subscribe([&] { ++clicks; });
    // The widgets get their places in this layout pass; a tap before it would aim at positions
    // that are not set yet.
    Frame();

    ui.Events().Tap(Centre(RectTransform::Of(ok.gameObject())));
    EXPECT_EQ(clicks, 1);
    // The toggle was built on, so one tap turns it off.
    ui.Events().Tap(Centre(RectTransform::Of(sound.gameObject())));
    EXPECT_FALSE(sound.isOn());
    ui.Events().Tap(Centre(RectTransform::Of(email.gameObject())));
    EXPECT_TRUE(ui.Events().WantsTextInput());
    // Typed text goes to the focused field, so the tap on the field has to come first.
    ui.Events().SendText("a@b.c");
    EXPECT_EQ(email.text(), "a@b.c");
}

TEST_F(UIBuilderTest, RowPlacesChildrenLeftToRight) {
    auto& row = kit.Row(*canvasRect, {.padding = 10});
    Button& a = kit.Button(row, {.term = "a", .size = {200, 120}});
    Button& b = kit.Button(row, {.term = "b", .size = {300, 120}});
    Frame();
    const auto ca = RectTransform::Of(a.gameObject()).GetWorldCorners();
    const auto cb = RectTransform::Of(b.gameObject()).GetWorldCorners();
    // The first button spans x 10 to 210, the gap of 20 follows, and the second spans 230 to 530.
    // Both keep their own widths although the row has room to spare.
    EXPECT_FLOAT_EQ(ca[0].x, 10.0f);
    EXPECT_FLOAT_EQ(cb[0].x - ca[2].x, 20.0f);
    EXPECT_FLOAT_EQ(cb[2].x - cb[0].x, 300.0f);
}

TEST_F(UIBuilderTest, AFlexibleTitleTakesTheRowsRoomBetweenItsButtons) {
    // The explicit spacing of 0 overrides the theme's gap; with the gap of 20 the title would be
    // 40 narrower.
    auto& row = kit.Row(*canvasRect, {.spacing = 0, .size = {-1, 120}});
    Button& back = kit.Button(row, {.icon = "<", .kind = ButtonKind::Plain, .size = {120, 120}});
    Text& title = kit.Label(row, "title", {.flexible = 1});
    Button& action = kit.Button(row, {.icon = ">", .kind = ButtonKind::Plain, .size = {120, 120}});
    Frame();
    // The two buttons take 240 and the title, the one flexible child, gets the remaining 840. This
    // pushes the second button against the right edge.
    EXPECT_FLOAT_EQ(RectTransform::Of(title.gameObject()).Size().x, 1080.0f - 240.0f);
    EXPECT_FLOAT_EQ(RectTransform::Of(action.gameObject()).GetWorldCorners()[2].x, 1080.0f);
    EXPECT_FLOAT_EQ(RectTransform::Of(back.gameObject()).GetWorldCorners()[0].x, 0.0f);
}

TEST(ThemeTest, ShippedThemeReadsAndHoldsTheGamePalette) {
    const Theme t =
        Theme::LoadFile(std::string(NUMBRAWL_ASSET_DIR) + "/" + std::string(Theme::kFileName));
    EXPECT_EQ(t.colors.accent, Color::FromHex(0xFFD34D));
    EXPECT_FLOAT_EQ(t.colors.warningFill.a, static_cast<float>(0xA8) / 255.0f);
    // The curve must end at 1, so that a motion driven by it finishes on its target.
    EXPECT_FLOAT_EQ(t.motion.easeOut.Evaluate(1.0f), 1.0f);
    Color c;
    // The lookup reports an unknown name through its return value and hands the colour back
    // through the second argument.
    EXPECT_TRUE(t.ColorByName("tryAgainFill", c));
    EXPECT_EQ(c, t.colors.tryAgainFill);
    EXPECT_FALSE(t.ColorByName("nope", c));
    // A theme made in code (tools, house ads) looks like the shipped one.
    const Theme built;
    for (const char* role : {"text", "mutedText", "accent", "clockRing", "tryAgainFill", "card",
                             "groundTop", "groundBottom", "surface", "warningFill", "dangerFill"}) {
        Color shipped, inCode;
        ASSERT_TRUE(t.ColorByName(role, shipped));
        ASSERT_TRUE(built.ColorByName(role, inCode));
        EXPECT_EQ(shipped, inCode) << role;
    }
}

TEST(ThemeTest, FaultsNameTheKey) {
    const std::string path = std::string(NUMBRAWL_ASSET_DIR) + "/" + std::string(Theme::kFileName);
    const nlohmann::json shipped = nlohmann::json::parse(SettingsReader::ReadFile(path, "theme"));
    // The pointer finds the key to damage in the JSON, while messages name that key with dots:
    // "/type/body" is reported as "type.body".
    struct Fault {
        const char* pointer;
        const char* value;  // JSON; null: remove the key
        const char* message;
    };
    const Fault faults[] = {
        {"/colors/accent", "\"#12345G\"", "\"colors.accent\" must be a colour"},
        {"/type/body", "-3", "\"type.body\" is -3"},
        {"/motion/easeOut", "[[1, 0], [0, 1]]", "the times must grow"},
        {"/spacing/gap", nullptr, "\"spacing.gap\" is missing"},
        {"/radii/extra", "1", "unknown setting \"radii.extra\""},
    };
    // Each case starts from a fresh copy of the valid theme and damages one key, so the message
    // can come from that fault alone.
    for (const Fault& f : faults) {
        nlohmann::json j = shipped;
        const nlohmann::json::json_pointer ptr(f.pointer);
        // Removal needs the parent object: for "/spacing/gap", "gap" is erased from "/spacing".
        // Assigning through a pointer replaces a value or, as for "/radii/extra", creates the key.
        if (f.value == nullptr)
            j[ptr.parent_pointer()].erase(ptr.back());
        else
            j[ptr] = nlohmann::json::parse(f.value);
        // The failure line is reached just when the broken theme loads without throwing. The
        // message is searched for as a part of the whole text, so wording around it may change.
        try {
            Theme::FromJson(j.dump(), "theme.json");
            ADD_FAILURE() << f.pointer << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos)
                << f.pointer << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
