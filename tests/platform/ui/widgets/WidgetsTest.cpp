// The small widgets: busy button, menu button, terms tab, fields, keyboard avoidance, cutout
// inset, scroll handle, dots, blocks, bobbing, and the settings they read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SettingsReader.h"
#include "platform/rest/IAnalyticEvents.h"
#include "platform/ui/widgets/BlockStack.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/ButtonMenu.h"
#include "platform/ui/widgets/ButtonTerms.h"
#include "platform/ui/widgets/CutoutResize.h"
#include "platform/ui/widgets/Dot.h"
#include "platform/ui/widgets/IDisplayCutout.h"
#include "platform/ui/widgets/ISoftKeyboard.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"
#include "platform/ui/widgets/KeyboardSlide.h"
#include "platform/ui/widgets/Move.h"
#include "platform/ui/widgets/ScrollHandleFade.h"
#include "platform/ui/widgets/UISettings.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kavo {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Settings start from the theme's values; a test overrides the ones it measures before it creates
// the widget.
class Widgets : public ::testing::Test, public engine::testing::UiFixture {
  protected:
    Widgets() : settings(UISettings::FromTheme(theme)) {}
    UISettings settings;
};

// Checks both halves of the loading state: the spinner replaces the label, and taps are dropped
// until loading ends.
TEST_F(Widgets, BusyButtonSpinsClockwiseAndTakesNoTapsWhileLoading) {
    settings.LoadingSpinnerSpeed = 0.5f;  // half a turn a second
    engine::Button& button = kit.Button(*canvasRect, {.term = "sign_in_btn", .size = {600, 120}});
    auto& spinner = kit.Centre("Spinner", RectTransform::Of(button.gameObject()), {60, 60});
    auto& busy = button.gameObject().AddComponent<ButtonBlueWithSpinner>(
        settings, *engine::UIBuilder::ButtonLabel(button), button, spinner.gameObject());
    int clicks = 0;
    button.onClick().Subscribe([&] { ++clicks; });
    Frame();
    EXPECT_FALSE(spinner.gameObject().activeSelf());

    busy.SetLoading(true);
    Frame(16);  // a quarter of a second
    // Half a turn a second is 180 degrees a second, so 16 frames of 1/64 s give 45 degrees; the
    // minus sign is clockwise.
    EXPECT_NEAR(spinner.localEulerAngles().z, -45.0f, 1e-3);
    EXPECT_FALSE(engine::UIBuilder::ButtonLabel(button)->gameObject().activeSelf());
    ui.Events().Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    busy.SetLoading(false);
    // No frame runs in between: the button must take taps as soon as loading is switched off.
    ui.Events().Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(spinner.gameObject().activeSelf());
}

// The row is centred and 120 high, so it spans y 900 to 1020: the pointer at y 960 is over it and
// at y 100 is off it.
TEST_F(Widgets, MenuButtonLightsUnderThePointerAndStaysLitWhenChosen) {
    auto& row = Box("Row", nullptr, {800, 120});
    engine::Text& label =
        kit.TextOn(kit.Fill("Label", row), "x", 40, engine::FontFace::Regular, Color::White());
    auto& menu = row.gameObject().AddComponent<ButtonMenu>(settings, nullptr, &label);
    Frame();
    EXPECT_EQ(label.color(), settings.ColourTextNormal);
    ui.Events().PointerMove(engine::PointerEventData::kMouse, {540, 960});
    EXPECT_EQ(label.color(), settings.ColourTextHighlight);
    ui.Events().PointerMove(engine::PointerEventData::kMouse, {540, 100});
    EXPECT_EQ(label.color(), settings.ColourTextNormal);
    menu.SetButtonAsChosen(true);
    // Entering and leaving again is what turned an unchosen button back to normal above; a chosen
    // one must keep its highlight through the same moves.
    ui.Events().PointerMove(engine::PointerEventData::kMouse, {540, 960});
    ui.Events().PointerMove(engine::PointerEventData::kMouse, {540, 100});
    EXPECT_EQ(label.color(), settings.ColourTextHighlight);
}

TEST_F(Widgets, TermsTabSelectsWhiteAndUnderlined) {
    auto& tab = Box("Tab", nullptr, {400, 120});
    engine::Text& label =
        kit.TextOn(kit.Fill("Label", tab), "x", 40, engine::FontFace::Regular, Color::White());
    auto& line = kit.Fill("Line", tab);
    auto& terms = tab.gameObject().AddComponent<ButtonTerms>(label, line.gameObject());
    terms.Initialize(settings);
    // The label is created white, so deselecting first proves that the colour really changes
    // before Select is expected to bring white back.
    terms.Deselect();
    EXPECT_EQ(label.color(), settings.ColorTermsUnselected);
    EXPECT_FALSE(line.gameObject().activeSelf());
    terms.Select();
    EXPECT_EQ(label.color(), Color::White());
    EXPECT_TRUE(line.gameObject().activeSelf());
}

// Reset has to undo a reveal as well as clear the text, or the next password typed would appear in
// the open.
TEST_F(Widgets, PasswordAfterResetIsEmptyAndMaskedEvenIfRevealed) {
    engine::InputField& email = kit.Field(*canvasRect, {.size = {800, 120}});
    email.gameObject().AddComponent<InputFieldEmail>(email);
    EXPECT_EQ(email.contentType(), engine::InputField::ContentType::EmailAddress);

    engine::InputField& field = kit.Field(*canvasRect, {.size = {800, 120}});
    auto& show = kit.Fill("Show", RectTransform::Of(field.gameObject()));
    auto& hide = kit.Fill("Hide", RectTransform::Of(field.gameObject()));
    auto& password = field.gameObject().AddComponent<InputFieldPassword>(field, show.gameObject(),
                                                                         hide.gameObject());
    Frame();
    EXPECT_EQ(field.inputType(), engine::InputField::InputType::Password);
    field.SetText("hunter22");
    password.ButtonPressedShowPassword();
    // The field's text is the real value, while the text component holds what is drawn; the two
    // agree only while the password is revealed.
    EXPECT_EQ(field.textComponent()->text(), "hunter22");
    EXPECT_FALSE(show.gameObject().activeSelf());
    EXPECT_TRUE(hide.gameObject().activeSelf());
    password.Reset();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.inputType(), engine::InputField::InputType::Password);
    EXPECT_TRUE(show.gameObject().activeSelf());
    EXPECT_FALSE(hide.gameObject().activeSelf());
    // Typing after the reset shows the mask at work: three characters are drawn as three bullets.
    field.SetText("abc");
    EXPECT_EQ(field.textComponent()->text(), "•••");
}

// A keyboard whose height a test sets.
class FakeKeyboard final : public ISoftKeyboard {
  public:
    // The share is a fraction of the screen height and zero means hidden, so one number sets both
    // answers. On the 1920-unit screen 0.25 is 480 units.
    bool IsVisible() const override { return share > 0.0f; }
    float ViewportHeight(bool) const override { return share; }
    float share = 0.0f;
};

class Events final : public IAnalyticEvents {
  public:
    // The view may not outlive the call, so the name is copied into a string.
    void RecordFirebasePlatformEvent(std::string_view name) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

// The lift is keyboard height plus offset minus the field's bottom edge, and never below zero. The
// field is centred at y 360 and 120 high, which puts that edge at 300.
TEST_F(Widgets, KeyboardLiftsTheContentAndIsReportedOncePerAppearance) {
    settings.KeyboardOffset = 40;
    // Speed counts content heights a second: 100 x 1920 / 64 is 3000 units a frame, far more than
    // any lift here.
    settings.KeyboardSpeed = 100;  // fast enough to settle in a frame
    auto& content = kit.Fill("Content", *canvasRect);
    // A field whose bottom edge is 300 units above the screen's bottom.
    auto& field = kit.Place("Field", content, {0.5f, 0}, {800, 120}, {0, 360});
    FakeKeyboard keyboard;
    Events events;
    auto& slide = content.gameObject().AddComponent<KeyboardSlide>(
        settings, keyboard, content, std::vector<RectTransform*>{&field});
    slide.SetAnalytics(&events);
    slide.SetTargetIndex(0);
    Frame(3);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f);  // no keyboard: at rest

    keyboard.share = 0.25f;  // 480 units of keyboard
    Frame(5);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 480.0f + 40.0f - 300.0f);
    keyboard.share = 0.0f;
    Frame(5);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f);
    // With the offset the keyboard reaches 192 + 40 = 232, below the field's edge at 300, so
    // nothing moves.
    keyboard.share = 0.1f;  // 192 units: the field is clear of it by itself
    Frame(5);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f);
    // Each change of visibility is reported once, however many frames it lasts. The last opening
    // counts too, although it lifted nothing.
    EXPECT_EQ(events.names,
              (std::vector<std::string>{"keyboard_open", "keyboard_closed", "keyboard_open"}));

    keyboard.share = 0.5f;
    Frame(5);
    EXPECT_GT(content.anchoredPosition().y, 0.0f);
    // Disabling must drop the lift and the recorded height at once; no frame runs before the
    // checks.
    slide.SetEnabled(false);  // a pop-up is shown: back to rest
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(slide.LastRecordedHeight(), 0.0f);
}

// The field's bottom edge is at 60 - 60 = 0 and the keyboard is 960 high, so the full lift would
// be 960. One frame covers only 1920 / 64 = 30 of it.
TEST_F(Widgets, KeyboardLiftIsLimitedBySpeed) {
    settings.KeyboardOffset = 0;
    settings.KeyboardSpeed = 1;  // one content height a second: 30 units a frame
    auto& content = kit.Fill("Content", *canvasRect);
    auto& field = kit.Place("Field", content, {0.5f, 0}, {800, 120}, {0, 60});
    FakeKeyboard keyboard;
    auto& slide = content.gameObject().AddComponent<KeyboardSlide>(
        settings, keyboard, content, std::vector<RectTransform*>{&field});
    slide.SetTargetIndex(0);
    keyboard.share = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 30.0f);
}

// The height is in pixels, which equal canvas units because the test canvas has scale 1.
class Cutout final : public IDisplayCutout {
  public:
    explicit Cutout(float h) : height(h) {}
    float FirstCutoutHeightPixels() const override { return height; }
    float height;
};

// A cutout of 96 moves the top edge down by 96, or up by 96 when the rectangle expands; a height
// of zero changes nothing and raises no event.
TEST_F(Widgets, CutoutInsetMovesTheTopDownOnlyWithACutout) {
    std::vector<float> raised;
    // The event is static and outlives this test, while the handler refers to a local vector;
    // hence the unsubscribe at the end.
    auto token = CutoutResize::OnResizeRect().Subscribe([&](float h) { raised.push_back(h); });
    struct Case {
        float cutout;
        bool expand;
        float top;  // the rectangle's top offset after start
    };
    for (const Case c : {Case{0, false, 0}, Case{96, false, -96}, Case{96, true, 96}}) {
        Cutout cutout(c.cutout);
        auto& rt = kit.Fill("Safe", *canvasRect);
        auto& inset = rt.gameObject().AddComponent<CutoutResize>(cutout, c.expand);
        Frame();
        EXPECT_FLOAT_EQ(rt.offsetMax().y, c.top) << c.cutout;
        // The applied inset is the cutout's height in both directions; only the offset carries the
        // sign.
        EXPECT_FLOAT_EQ(inset.AppliedInset(), c.cutout) << c.cutout;
        inset.SetCutoutRect();  // applying again does not add it twice
        EXPECT_FLOAT_EQ(rt.offsetMax().y, c.top) << c.cutout;
        // The component was given this pass's Cutout, so its object is destroyed and a frame run
        // before that Cutout goes out of scope.
        engine.GetScene().Destroy(rt.gameObject());
        Frame();
    }
    // Each of the two cases with a cutout raises the event twice: once from the start in Frame and
    // once from the explicit call. Applying again therefore still notifies, though the rectangle
    // stays put.
    EXPECT_EQ(raised, (std::vector<float>{96, 96, 96, 96}));
    CutoutResize::OnResizeRect().Unsubscribe(token);
}

// A full fade takes 0.3 s, about 19 frames. After 10 frames the alpha is 0.156 / 0.3, about 0.52;
// after 30 it has reached 1 and must stay there. The 30 frames after the stop are likewise enough
// to fade out.
TEST_F(Widgets, ScrollHandleShowsWhileTheListMoves) {
    auto& view = Box("View", nullptr, {400, 400});
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    auto& handleRt = kit.Place("Handle", view, {1, 0.5f}, {10, 100}, {-5, 0});
    engine::Image& handle = kit.PictureOn(handleRt, nullptr, Color::White().WithAlpha(0.0f));
    handleRt.gameObject().AddComponent<ScrollHandleFade>(handle, scroll);
    scroll.SetInertia(false);
    scroll.SetVelocity({0, 500});
    Frame(10);  // 10/64 s of 0.3 s
    EXPECT_NEAR(handle.color().a, (10.0f / 64.0f) / 0.3f, 1e-4);
    Frame(20);
    EXPECT_FLOAT_EQ(handle.color().a, 1.0f);
    scroll.StopMovement();
    Frame(30);
    EXPECT_FLOAT_EQ(handle.color().a, 0.0f);
}

// The pulse index marks the last wave a dot has seen. A dot that already carries the wave's index
// ignores it, which keeps the wave from running back and forth between neighbours.
TEST_F(Widgets, APulseRunsThroughDotsItHasNotVisited) {
    settings.LimitsDotScale = {1, 2};
    settings.PulseDelayScale = 0.001f;  // a second per 1000 units
    // A speed of 64 a second is 1 a frame, the whole distance between the scale limits 1 and 2.
    settings.DotSpeedGrow = 64;         // a whole swell in a frame
    settings.DotSpeedShrink = 64;
    engine::Random random(7);
    // A line of three dots, 100 units apart.
    std::vector<Dot*> dots;
    for (int i = 0; i < 3; ++i) {
        auto& rt = kit.Centre("Dot", *canvasRect, {20, 20}, {-100.0f + 100.0f * i, 0});
        dots.push_back(&rt.gameObject().AddComponent<Dot>(random));
    }
    // Links are set in both directions, so the middle dot could also send the pulse back to the
    // first.
    dots[0]->SetConnectedDots({dots[1]});
    dots[1]->SetConnectedDots({dots[0], dots[2]});
    dots[2]->SetConnectedDots({dots[1]});
    for (Dot* d : dots)
        d->Initialize(settings);

    dots[0]->Pulse(1);
    Frame();
    EXPECT_FLOAT_EQ(dots[0]->Scale(), 2.0f);  // swelled
    EXPECT_EQ(dots[1]->PulseIndex(), 0.0f);   // the pulse is on its way: 0.1 s
    // 100 units at 0.001 s each take 0.1 s, or 6.4 frames, so eight frames cover one hop.
    Frame(8);
    EXPECT_EQ(dots[1]->PulseIndex(), 1.0f);
    Frame(8);
    EXPECT_EQ(dots[2]->PulseIndex(), 1.0f);  // the only unvisited neighbour of the middle
    Frame(20);
    for (Dot* d : dots)
        EXPECT_FLOAT_EQ(d->Scale(), 1.0f);  // all relaxed again
    // The middle dot has seen index 1 already, so it must not swell again.
    dots[1]->Pulse(1);                      // the same wave again: nothing
    Frame();
    EXPECT_FLOAT_EQ(dots[1]->Scale(), 1.0f);
}

// A swap trades one shown block for one hidden, so the counts stay at four and two whichever
// blocks the random numbers pick. The lists must also agree with what is really enabled.
TEST_F(Widgets, BlockStackSwapsOneShownAndOneHiddenBlock) {
    engine::Random random(3);
    std::vector<engine::Image*> on, off;
    for (int i = 0; i < 6; ++i) {
        engine::Image& img =
            kit.PictureOn(Box("Block", nullptr, {10, 10}), nullptr, Color::White());
        img.SetEnabled(i < 4);
        (i < 4 ? on : off).push_back(&img);
    }
    // Both ends of the interval are 0.1 s, which fixes the pace: 20 frames are 0.3125 s, time for
    // three swaps.
    auto& stack =
        canvasRect->gameObject().AddComponent<BlockStack>(on, off, Vector2{0.1f, 0.1f}, random);
    Frame(20);  // about three swaps
    ASSERT_EQ(stack.Active().size(), 4u);
    ASSERT_EQ(stack.Inactive().size(), 2u);
    for (engine::Image* img : stack.Active())
        EXPECT_TRUE(img->enabled());
    for (engine::Image* img : stack.Inactive())
        EXPECT_FALSE(img->enabled());
}

// The x axis has a swing of 30 but a cycle of zero, so it must stay at its start and not divide by
// that zero.
TEST_F(Widgets, BobbingFollowsItsCycleOnlyOnAxesWithOne) {
    auto& rt = kit.Centre("Bob", *canvasRect, {10, 10}, {100, 50});
    rt.gameObject().AddComponent<Move>(Vector2{0, 1}, Vector2{30, 20});
    Frame(16);  // a quarter of the y cycle: the top of the swing
    // The expected height comes from the engine's own clock. At t = 0.25 the sine is 1 and y is 50
    // + 20 = 70.
    const float t = static_cast<float>(engine.Time().time);
    EXPECT_FLOAT_EQ(rt.localPosition().x, 100.0f);
    EXPECT_NEAR(rt.localPosition().y, 50.0f + 20.0f * std::sin(t * 2.0f * engine::Mathf::kPi),
                1e-3);
}

// Reads the real shipped file, so a bad edit to it fails here. The second half breaks one key at a
// time and expects the reader to refuse it.
TEST(UISettingsFile, ShippedFileReadsWithThemeRoles) {
    const std::string assets = NUMBRAWL_ASSET_DIR;
    const engine::Theme theme =
        engine::Theme::LoadFile(assets + "/" + std::string(engine::Theme::kFileName));
    UISettings s = UISettings::LoadFile(assets + "/" + std::string(UISettings::kFileName), theme);
    EXPECT_EQ(s.ColourIconHighlight, theme.colors.accent);  // written as the role "accent"
    EXPECT_FLOAT_EQ(s.PanelDurationOpen, theme.motion.panelSlide);
    EXPECT_LE(s.LimitsPulseInterval.x, s.LimitsPulseInterval.y);
    s.BuildInstanceMaterials();
    // This check must stop the test on failure, because the lines below dereference the copy.
    ASSERT_TRUE(s.InstanceMaterials().ParticleO);
    EXPECT_NE(s.InstanceMaterials().ParticleO, s.materials.ParticleO);
    s.InstanceMaterials().ParticleO->SetAlpha(0.2f);  // fading the copy leaves the authored one
    EXPECT_FLOAT_EQ(s.materials.ParticleO->Alpha(), 1.0f);

    const nlohmann::json shipped = nlohmann::json::parse(engine::SettingsReader::ReadFile(
        assets + "/" + std::string(UISettings::kFileName), "ui settings"));
    // One value for each kind of refusal: a role name the theme does not know, a range whose lower
    // limit exceeds its upper, and a speed of zero.
    const std::pair<const char*, const char*> faults[] = {
        {"ColourIconNormal", "\"sparkly\""},
        {"LimitsPulseInterval", "[5, 1]"},
        {"KeyboardSpeed", "0"},
    };
    for (auto [key, value] : faults) {
        // Every pass starts from a fresh copy of the valid file, so the changed key is the only
        // possible cause of an error.
        nlohmann::json j = shipped;
        j[key] = nlohmann::json::parse(value);
        try {
            UISettings::FromJson(j.dump(), "ui_settings.json", theme);
            // Reached only if nothing was thrown. It records the failure without ending the loop,
            // so the other keys are still tried.
            ADD_FAILURE() << key << " was accepted";
        } catch (const std::runtime_error& e) {
            // The message has to name the offending key, so that whoever edits the file can find
            // it.
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kavo
