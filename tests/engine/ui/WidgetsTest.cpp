/*
 * Drives toggles, input fields, scroll views, layout groups, particles and images and checks the
 * state, geometry or vertices that result. Input goes through the UI root's event system, as taps,
 * drags, typed text and keys. Frame steps the engine by 1/64 s and then lays out, so tests of
 * geometry or motion call it before they read a result. Boxes sit around the canvas centre, (540,
 * 960), which is why most taps aim there. Drawing tests build a draw list and count its commands,
 * indices and vertex colours.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HeadlessUIDriver.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using testing::UiFixture;

class Widgets : public ::testing::Test, public UiFixture {};

TEST_F(Widgets, ToggleFlipsOnTapAndCanBeSetWithoutNotification) {
    RectTransform& rt = Box("Toggle", nullptr, {100, 100});
    auto& toggle = rt.gameObject().AddComponent<Toggle>();
    auto& mark = Box("Mark", &rt, {50, 50}).gameObject();
    Image* markImage = mark.GetComponent<Image>();
    ASSERT_NE(markImage, nullptr);
    // The graphic is the toggle's check mark: its image is enabled while the toggle is on and
    // disabled while it is off, even when the state is set without notification.
    toggle.SetGraphic(markImage);
    std::vector<bool> heard;
    toggle.onValueChanged().Subscribe([&](bool on) { heard.push_back(on); });
    ui.Events().Tap({540, 960});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(markImage->enabled());
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(markImage->enabled());
    toggle.SetIsOn(true);
    // The tap and SetIsOn each report true. The quiet change to off between them reports nothing,
    // which is also what makes the last call a real change.
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    auto& groupObject = Box("Group", nullptr, {600, 100});
    auto& group = groupObject.gameObject().AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    // The toggles are centred at x 340, 540 and 740, so a tap at 540 + 200 hits the third.
    for (int i = 0; i < 3; ++i) {
        toggles[i] =
            &Box("T" + std::to_string(i), &groupObject, {100, 100}, {-200.0f + 200.0f * i, 0})
                 .gameObject()
                 .AddComponent<Toggle>();
        toggles[i]->SetGroup(&group);
    }
    toggles[0]->SetIsOn(true);
    ui.Events().Tap({540 + 200, 960});
    // Switching one member on switches the previous one off through the group; the test never
    // touches the first toggle again itself.
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    ui.Events().Tap({540 + 200, 960});  // tapping the one that is on keeps it on
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
}

// A field of 600 x 100 with a label for the typed text and a placeholder, both inset by 10 on the
// left and right. The events are recorded in order, so a test can check how often they fire as
// well as their values.
class InputFields : public Widgets {
  public:
    InputFields() {
        RectTransform& rt = Box("Field", nullptr, {600, 100});
        field = &rt.gameObject().AddComponent<InputField>();
        RectTransform& textRt = RectTransform::Create(engine.GetScene(), "Text", &rt);
        textRt.Stretch(10, 0, 10, 0);
        label = &textRt.gameObject().AddComponent<Text>();
        label->SetAlignment(TextAnchor::MiddleLeft);
        RectTransform& phRt = RectTransform::Create(engine.GetScene(), "Placeholder", &rt);
        phRt.Stretch(10, 0, 10, 0);
        placeholder = &phRt.gameObject().AddComponent<Text>();
        placeholder->SetText("E-mail");
        // The field writes what it shows into the label and switches the placeholder on or off, so
        // tests check those two as well as the field.
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->onValueChanged().Subscribe([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit().Subscribe([this](const std::string& s) { ends.push_back(s); });
    }
    // The scene owns these components; the pointers are borrowed for the length of the test.
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFields, TapFocusesTypingChangesEnterEndsTheEdit) {
    // The placeholder shows while the field is empty and goes away once there is text.
    EXPECT_TRUE(placeholder->enabled());
    ui.Events().Tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(ui.Events().WantsTextInput());
    ui.Events().SendText("ab");
    ui.Events().SendText("c");
    // The caret moves from 3 to 2, so Backspace removes the "b" before it and leaves the caret at
    // 1. Moving the caret is not a change, so three changes are heard.
    ui.Events().SendKey(EditKey::Left);
    ui.Events().SendKey(EditKey::Backspace);
    EXPECT_EQ(field->text(), "ac");
    EXPECT_EQ(field->caretPosition(), 1u);
    EXPECT_FALSE(placeholder->enabled());
    // Enter gives up the focus and reports the final text once.
    ui.Events().SendKey(EditKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc", "ac"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"ac"}));
}

TEST_F(InputFields, TappingElsewhereEndsTheEdit) {
    ui.Events().Tap({540, 960});
    ui.Events().SendText("x");
    // The field covers x 240 to 840 and y 910 to 1010, so this tap misses it. Losing the focus
    // ends the edit just as Enter does.
    ui.Events().Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
    ui.Events().SendText("y");  // nobody is focused: ignored
    EXPECT_EQ(field->text(), "x");
}

TEST_F(InputFields, SetWithAndWithoutNotification) {
    field->SetTextWithoutNotify("quiet");
    EXPECT_TRUE(changes.empty());
    // The quiet setter skips the event but must still refresh the label.
    EXPECT_EQ(label->text(), "quiet");
    field->SetText("loud");
    EXPECT_EQ(changes, (std::vector<std::string>{"loud"}));
    field->SetText("loud");  // unchanged: no event
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(InputFields, PasswordIsMaskedAndCanBeRevealed) {
    field->SetContentType(InputField::ContentType::Password);
    field->SetText("pässwörd");
    // The mask has one bullet per character, not per byte: this password is 8 characters but 10
    // bytes in UTF-8.
    EXPECT_EQ(label->text(), "••••••••");
    // The input type changes how the text is shown; the text itself stays, so it can be revealed
    // and masked again.
    field->SetInputType(InputField::InputType::Standard);
    EXPECT_EQ(label->text(), "pässwörd");
    field->SetInputType(InputField::InputType::Password);
    field->SetTextWithoutNotify("");
    EXPECT_EQ(label->text(), "");
}

TEST_F(InputFields, ContentTypesFilterWhatIsTyped) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    };
    // Unwanted characters are dropped one by one and the rest is kept. An integer keeps a minus
    // sign at its start but not later, a decimal number keeps its first point, and plain text
    // loses the control character.
    const Case cases[] = {{InputField::ContentType::EmailAddress, "a b@c.de\n", "ab@c.de"},
                          {InputField::ContentType::Password, "p w\td", "pwd"},
                          {InputField::ContentType::Pin, "12a3-", "123"},
                          {InputField::ContentType::IntegerNumber, "-12-3", "-123"},
                          {InputField::ContentType::DecimalNumber, "1.2.3", "1.23"},
                          {InputField::ContentType::Standard, "ok\x01 fine", "ok fine"}};
    for (const Case& c : cases) {
        // The field is shared by the cases, so each starts empty and has its type set before the
        // text arrives.
        field->SetTextWithoutNotify("");
        field->SetContentType(c.type);
        // Typed text reaches the focused field, so it is activated from code here, without a tap.
        // It is deactivated after each case, so that the next begins a new edit.
        field->ActivateInputField();
        ui.Events().SendText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        field->DeactivateInputField();
    }
}

TEST_F(InputFields, CharacterLimitCountsCharacters) {
    field->SetCharacterLimit(3);
    field->ActivateInputField();
    ui.Events().SendText("ภาษาไทย");
    // The limit counts code points: three Thai characters are 9 bytes. Text that arrives in one
    // piece is cut at the limit rather than refused as a whole.
    EXPECT_EQ(field->text(), "ภาษ");
}

TEST_F(InputFields, CaretFollowsTheTextAndScrollsALongText) {
    field->ActivateInputField();
    ui.Events().SendText(std::string(40, 'w'));  // 800 px of text in a 580 px area
    Frame();
    // The fixture makes no such child: the field adds the caret under its label, and it is found
    // by name.
    GameObject* caret = label->gameObject().FindChild("Caret");
    ASSERT_NE(caret, nullptr);
    auto corners = RectTransform::Of(*caret).GetWorldCorners();
    // The field's right edge is at x 840, with 1 px of slack. Without scrolling, the caret would
    // stand 800 px into the text, far beyond that edge.
    EXPECT_LE(corners[2].x, 540 + 300 + 1);  // still inside the field
    // The caret must also stay near the right end, since it follows the last character typed.
    EXPECT_GT(corners[0].x, 540 + 200);
}

TEST_F(Widgets, ScrollRectDragsFlingsAndReportsNormalisedPosition) {
    RectTransform& view = Box("View", nullptr, {400, 400});
    RectTransform& content = RectTransform::Create(engine.GetScene(), "Content", &view);
    // Anchor and pivot are at the top, so an anchored y of 0 shows the start of the content, and y
    // grows as it moves up. With 1200 of content in a view of 400, the range is 0 to 800.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 1200});
    content.SetAnchoredPosition({0, 0});
    content.gameObject().AddComponent<Image>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    Frame();
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4);  // at the top

    // Drag up by 300 px over a few frames: the content follows the finger.
    EventSystem& ev = ui.Events();
    ev.PointerDown(0, {540, 900});
    // The pointer moves 50 px a frame, up to y 1200. Time has to pass between the moves for the
    // scroll view to work out a velocity.
    for (int i = 1; i <= 6; ++i) {
        ev.PointerMove(0, {540, 900.0f + 50.0f * i});
        Frame();
    }
    EXPECT_NEAR(content.anchoredPosition().y, 300.0f, 1e-3);
    // The normalised position is 1 at the top and 0 at the bottom: 300 of 800 gives 0.625.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f - 300.0f / 800.0f, 1e-3);
    EXPECT_GT(scroll.velocity().y, 0.0f);
    ev.PointerUp(0, {540, 1200});
    float before = content.anchoredPosition().y;
    Frame(4);
    EXPECT_GT(content.anchoredPosition().y, before);  // inertia carries it on
    // 400 frames are 6.25 s, long enough for the fling to die out.
    Frame(400);
    EXPECT_NEAR(scroll.velocity().y, 0.0f, 1e-3);
    EXPECT_LE(content.anchoredPosition().y, 800.0f + 0.5f);  // springs back within the end

    scroll.SetVerticalNormalizedPosition(0.0f);
    // Setting the position moves the content at once, with no frame in between. 0 is the far end,
    // 800.
    EXPECT_NEAR(content.anchoredPosition().y, 800.0f, 1e-3);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-4);
}

TEST_F(Widgets, ScrollRectSpringsBackFromOverscroll) {
    RectTransform& view = Box("View", nullptr, {400, 400});
    RectTransform& content = RectTransform::Create(engine.GetScene(), "Content", &view);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 1200});
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    ui.Events().Drag({540, 900}, {540, 600}, 5);  // pulls past the top
    EXPECT_LT(content.anchoredPosition().y, 0.0f);
    EXPECT_GT(content.anchoredPosition().y, -300.0f);  // rubber band: less than the finger
    // The drag has ended, so over these 200 frames, about 3 s, the content returns to its top
    // without further input.
    Frame(200);
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(Widgets, VerticalLayoutStacksChildrenAndFitterSizesTheParent) {
    RectTransform& list = RectTransform::Create(engine.GetScene(), "List", canvasRect);
    list.Place({0.5f, 1}, {500, 10});
    auto& layout = list.gameObject().AddComponent<VerticalLayoutGroup>();
    // The padding is left, right, top, bottom: the height below counts 20 above the rows and 30
    // beneath them.
    layout.SetPadding({10, 10, 20, 30});
    layout.SetSpacing(5);
    // Rows are stretched across the list but not down it, so their preferred heights hold. The
    // width is 500 less 10 on each side.
    layout.SetChildForceExpand(true, false);
    list.gameObject().AddComponent<ContentSizeFitter>().SetFit(
        ContentSizeFitter::Fit::Unconstrained, ContentSizeFitter::Fit::PreferredSize);
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = Box("Row" + std::to_string(i), &list, {10, 10});
        // -1 leaves the width without a preference. The rows are 100, 110 and 120 high.
        row.gameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, 100.0f + i * 10);
    }
    Frame();
    // The list began 10 high; the fitter replaces that with the sum of padding, rows and gaps,
    // 390. The list hangs from the top of the canvas, so it grows downwards.
    EXPECT_FLOAT_EQ(list.Size().y, 20 + 100 + 5 + 110 + 5 + 120 + 30);
    auto* row1 = list.gameObject().FindChild("Row1")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(row1->Size().x, 480.0f);
    // Its top edge sits below the first row and the spacing.
    EXPECT_NEAR(row1->GetWorldCorners()[1].y, 1920 - 20 - 100 - 5, 1e-3);
    EXPECT_NEAR(row1->GetWorldCorners()[1].x, 540 - 250 + 10, 1e-3);
}

TEST_F(Widgets, HeadlessDriverLaysOutEveryFrame) {
    HeadlessUIDriver driver(engine, ui);
    RectTransform& bar = Box("Bar", nullptr, {600, 100});
    bar.gameObject().AddComponent<HorizontalLayoutGroup>();
    RectTransform& a = Box("A", &bar, {10, 10});
    // Frame would call Layout itself and hide a driver that does nothing, so the engine is stepped
    // directly.
    engine.StepFrame(1.0 / 64.0);  // no manual Layout call
    EXPECT_FLOAT_EQ(a.Size().x, 600);
}

TEST_F(Widgets, HorizontalLayoutSharesSurplusByFlexibility) {
    RectTransform& bar = Box("Bar", nullptr, {600, 100});
    auto& layout = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
    // With forced width off, spare room goes by flexibility alone. With forced height on, children
    // fill the bar's 100.
    layout.SetChildForceExpand(false, true);
    RectTransform& a = Box("A", &bar, {10, 10});
    a.gameObject().AddComponent<LayoutElement>().SetPreferredSize(100, -1);
    RectTransform& b = Box("B", &bar, {10, 10});
    auto& be = b.gameObject().AddComponent<LayoutElement>();
    be.SetPreferredSize(100, -1);
    be.SetFlexible(1, -1);
    RectTransform& label = RectTransform::Create(engine.GetScene(), "Label", &bar);
    // This child has no layout element: the text itself reports its preferred width, five
    // characters of 20 px.
    label.gameObject().AddComponent<Text>().SetText("abcde");  // 100 px preferred
    Frame();
    EXPECT_FLOAT_EQ(a.Size().x, 100);
    // The three preferred widths add up to 300, and the other 300 goes to the one flexible child,
    // on top of its own 100.
    EXPECT_FLOAT_EQ(b.Size().x, 400);
    EXPECT_FLOAT_EQ(label.Size().x, 100);
    EXPECT_FLOAT_EQ(label.Size().y, 100);
}

TEST_F(Widgets, ParticlesEmitPlayStopAndFreezeAtSpeedZero) {
    RectTransform& rt = Box("Sparks", nullptr, {10, 10});
    rt.gameObject().SetActive(false);
    rt.gameObject().SetActive(true);
    auto& ps = rt.gameObject().AddComponent<ParticleSystem>();
    ps.SetSprite(ProceduralSprites::Glow(32));
    // Equal minimum and maximum give each particle a life of exactly one second, so the counts
    // below are predictable.
    ps.settings().lifetimeMin = ps.settings().lifetimeMax = 1.0f;
    // A burst adds its particles at once and does not need Play.
    ps.Emit(5);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.SetSimulationSpeed(0.0f);
    // 100 frames are over 1.5 s, longer than a particle's life, so the count holds only because
    // speed 0 stops their ageing too.
    Frame(100);
    EXPECT_EQ(ps.particleCount(), 5);  // frozen
    DrawList frozen;
    ui.BuildDrawList(frozen);
    ps.SetSimulationSpeed(1.0f);
    ps.settings().rate = 64.0f;
    ps.Play();
    Frame(32);  // half a second: ~32 new ones, the first five died at 1 s? not yet
    EXPECT_GT(ps.particleCount(), 30);
    // Stopping ends the emission but leaves the living particles to run out. 80 frames are 1.25 s,
    // more than one full life.
    ps.Stop();
    Frame(80);  // everything dies within its second of life
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Widgets, ImagesFillSliceAndFadeWithTheirGroup) {
    RectTransform& rt = Box("Bar", nullptr, {400, 100});
    Image& img = *rt.gameObject().GetComponent<Image>();
    img.SetType(Image::Type::Filled);
    img.SetFillMethod(Image::FillMethod::Horizontal);
    img.SetFillAmount(0.25f);
    DrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    float maxX = 0;
    for (const UIVertex& v : list.Vertices())
        maxX = std::max(maxX, v.position.x);
    // The bar spans x 340 to 740. A quarter of its 400 is 100, so the filled part ends at 440.
    EXPECT_NEAR(maxX, 540 - 200 + 100, 1e-3);

    img.SetType(Image::Type::Sliced);
    img.SetSprite(ProceduralSprites::RoundedRect(16));
    // The list is cleared before each build, so that the counts cover a single build.
    list.Clear();
    ui.BuildDrawList(list);
    EXPECT_EQ(list.Indices().size(), 54u);  // nine quads

    // An opaque gradient fills the centre plainly, as an untextured quad shaded like the
    // gradient; a see-through one keeps the textured centre. An outline has no centre.
    img.SetGradient(Color(0.1f, 0.1f, 0.3f, 1.0f), Color(0.2f, 0.2f, 0.6f, 1.0f));
    list.Clear();
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Commands().size(), 2u);
    // The eight border pieces, 48 indices, stay on the sprite, and the centre becomes a command of
    // its own with 6.
    EXPECT_EQ(list.Commands()[0].indexCount, 48u);
    const DrawCommand& centre = list.Commands()[1];
    EXPECT_EQ(centre.sprite, nullptr);
    ASSERT_EQ(centre.indexCount, 6u);
    // These collect the lowest and highest blue of the centre's corners, so they start at the
    // opposite extremes.
    float bottomBlue = 1, topBlue = 0;
    for (uint32_t i = centre.firstIndex; i < centre.firstIndex + 6; ++i) {
        const UIVertex& v = list.Vertices()[list.Indices()[i]];
        bottomBlue = std::min(bottomBlue, v.color.b);
        topBlue = std::max(topBlue, v.color.b);
    }
    // The centre is inset by the borders, so its colours must lie strictly between the two ends of
    // the gradient. Reaching 0.3 or 0.6 would mean that the gradient had been stretched over the
    // centre alone.
    EXPECT_GT(bottomBlue, 0.3f);
    EXPECT_LT(topBlue, 0.6f);
    EXPECT_LT(bottomBlue, topBlue);
    // One end that is slightly see-through is enough to bring the textured centre back: nine quads
    // again.
    img.SetGradient(Color(0.1f, 0.1f, 0.3f, 0.9f), Color(0.2f, 0.2f, 0.6f, 1.0f));
    list.Clear();
    ui.BuildDrawList(list);
    EXPECT_EQ(list.Indices().size(), 54u);
    img.ClearGradient();
    img.SetSprite(ProceduralSprites::RoundedOutline(16, 2));
    list.Clear();
    ui.BuildDrawList(list);
    // Nine quads less the centre leave eight, which is 48 indices.
    EXPECT_EQ(list.Indices().size(), 48u);

    img.SetSprite(ProceduralSprites::RoundedRect(16));
    img.SetMaterialAlpha(0.5f);
    rt.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    list.Clear();
    ui.BuildDrawList(list);
    // The image's own alpha and the group's multiply: 0.5 times 0.5 is 0.25. The gradient was
    // cleared above, so it plays no part here.
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.25f, 1e-5);
}

}  // namespace
}  // namespace engine
