// The presentation components on their own, in a small headless scene stepped 1/64 s a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/Culture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "game/BackgroundFiller.h"
#include "game/BoxCollider2D.h"
#include "game/Brain.h"
#include "game/ButtonAnswer.h"
#include "game/Checkmark.h"
#include "game/Clock.h"
#include "game/FloatingText.h"
#include "game/Glow.h"
#include "game/MatchColliderToRect.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"
#include "game/Rotate.h"

namespace Numbrawl {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector3;

// A sixty-fourth is exact in binary, so adding up frames brings no rounding: 32 frames are exactly
// 0.5 s and 64 exactly 1 s.
constexpr double kFrame = 1.0 / 64.0;

// A canvas in a 1080 x 1920 window, to hang the pieces on.
class Presentation : public ::testing::Test {
  protected:
    // The canvas has to exist before the first call of Node without a parent, because that call
    // hangs the new node on it. Derived fixtures can rely on this, as their constructors run after
    // this one.
    Presentation() {
        canvas = &RectTransform::Create(scene(), "Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>(ui);
    }
    engine::Scene& scene() { return engine.GetScene(); }
    RectTransform& Node(const std::string& name, RectTransform* parent = nullptr) {
        return RectTransform::Create(scene(), name, parent != nullptr ? parent : canvas);
    }
    void Frame(int n = 1) { runner.Step(n); }
    void Seconds(double s) { runner.StepSeconds(s); }

    // A glowing volume with one light.
    Glow& Volume(RectTransform& parent) {
        // The Glow sits on the volume and its light is a child image. Callers pass the volume's
        // game object to the piece under test and keep the returned Glow to read what the piece
        // did to it.
        auto& volume = Node("Volume", &parent);
        auto& light = Node("Light", &volume).gameObject().AddComponent<engine::Image>();
        auto& glow = volume.gameObject().AddComponent<Glow>();
        glow.AddLight(light, 1.0f);
        return glow;
    }
    static GlowPulseSettings Pulse() {
        // Up to the peak at the middle, down to 0.25 at the end.
        return {engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0.25f, 0, 0}}), 3.0f};
    }

    // The order of these members matters. The engine is built on the clock, the runner on both,
    // and the canvas in the engine's scene is given ui. Members are destroyed in reverse, so ui
    // and clock outlive the engine.
    engine::UIRoot ui;
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, kFrame, &clock};
    // The fixed seed gives the same shake in every run.
    engine::Random random{99};
    RectTransform* canvas = nullptr;
};

TEST_F(Presentation, APulseFollowsItsCurveAndEnds) {
    auto& rt = Node("Clock");
    Glow& glow = Volume(rt);
    auto& hand = Node("Hand", &rt);
    auto& rotate = hand.gameObject().AddComponent<Rotate>(Vector3{0, 0, -90});
    auto& clockPiece = rt.gameObject().AddComponent<Clock>(glow.gameObject(), rotate, Pulse());
    Frame();
    clockPiece.Pulsate(1.0f);
    // 32 frames of a 1 s pulse land exactly on the curve's middle key.
    Seconds(0.5);
    EXPECT_NEAR(glow.intensity(), 3.0f, 1e-3) << "the peak of the curve times the peak intensity";
    EXPECT_TRUE(clockPiece.IsPulsing());
    Seconds(0.5);
    EXPECT_FALSE(clockPiece.IsPulsing());
    EXPECT_NEAR(glow.intensity(), 0.75f, 1e-3) << "the last intensity stays";
    // Ten more frames show that a finished pulse no longer writes the intensity, neither to zero
    // nor along the curve.
    Frame(10);
    EXPECT_NEAR(glow.intensity(), 0.75f, 1e-3);
}

TEST_F(Presentation, APulseStartedDuringAnotherStartsAgainWithTheNewDuration) {
    auto& rt = Node("Clock");
    Glow& glow = Volume(rt);
    auto& rotate = Node("Hand", &rt).gameObject().AddComponent<Rotate>(Vector3{});
    auto& clockPiece = rt.gameObject().AddComponent<Clock>(glow.gameObject(), rotate, Pulse());
    Frame();
    clockPiece.Pulsate(1.0f);
    Seconds(0.5);
    EXPECT_NEAR(clockPiece.PulsePercent(), 0.5f, 1e-3);
    // The second pulse begins while the first is half done. Its progress reads 0 at once, before
    // any frame has run, so the restart happens in the call itself.
    clockPiece.Pulsate(2.0f);
    EXPECT_EQ(clockPiece.PulsePercent(), 0.0f);
    Seconds(1.0);
    // One second of the new two is half. Had the old duration of 1 s stayed in force, the pulse
    // would be over here.
    EXPECT_NEAR(clockPiece.PulsePercent(), 0.5f, 1e-3);
    EXPECT_TRUE(clockPiece.IsPulsing());
    Seconds(1.0);
    EXPECT_FALSE(clockPiece.IsPulsing());
}

TEST_F(Presentation, RotationTurnsWhileOnAndResetsToRest) {
    auto& rt = Node("Clock");
    Glow& glow = Volume(rt);
    auto& hand = Node("Hand", &rt);
    auto& rotate = hand.gameObject().AddComponent<Rotate>(Vector3{0, 0, -90});
    auto& clockPiece = rt.gameObject().AddComponent<Clock>(glow.gameObject(), rotate, Pulse());
    Frame();
    // Reset leaves the rotation switched off, as the end of this test shows, so StartRotate has to
    // come after it.
    clockPiece.Reset();
    clockPiece.StartRotate();
    Seconds(1.0);
    // The speed is -90 degrees a second about z, so 64 frames add up to -90, read back as a
    // negative angle and not as 270.
    EXPECT_NEAR(hand.localEulerAngles().z, -90.0f, 1e-3);
    clockPiece.StopRotate();
    // A second more with the rotation stopped; were it still on, the hand would stand at -180.
    Seconds(1.0);
    EXPECT_NEAR(hand.localEulerAngles().z, -90.0f, 1e-3);
    // Reset does two things: it puts the hand back to exactly zero and leaves the Rotate component
    // disabled.
    clockPiece.Reset();
    EXPECT_EQ(hand.localEulerAngles(), Vector3::Zero());
    EXPECT_FALSE(rotate.enabled());
}

// Builds a brain with its glow and a spinning child, then runs one frame, so each test begins with
// the brain at rest in a known place.
class BrainTest : public Presentation {
  protected:
    BrainTest() {
        auto& rt = Node("Brain");
        // Both anchors are at the top middle of the canvas, so the position below is an offset
        // from there: 10 to the right and 300 down.
        rt.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt.SetAnchoredPosition({10, -300});
        glow = &Volume(rt);
        spin = &Node("Spin", &rt);
        rotate = &spin->gameObject().AddComponent<Rotate>(Vector3{0, 40, 0});
        Brain::Settings s;
        s.pulse = Pulse();
        s.colorDefault = Color::FromHex(0xFF5CD6);
        s.colorExplode = Color::FromHex(0xFF3B2F);
        // 400 is the brain's size, which sets how far the shake may go: a tenth of it is 40.
        brain =
            &rt.gameObject().AddComponent<Brain>(glow->gameObject(), *rotate, s, 400.0f, random);
        // Taken before any frame has run, so the tests compare with the place that was set and not
        // with one the brain may have changed.
        start = rt.anchoredPosition();
        Frame();
    }
    engine::Vector2 Position() { return RectTransform::Of(brain->gameObject()).anchoredPosition(); }

    Glow* glow = nullptr;
    RectTransform* spin = nullptr;
    Rotate* rotate = nullptr;
    Brain* brain = nullptr;
    engine::Vector2 start;
};

TEST_F(BrainTest, ExplodingShakesBurnsAndComesBackToRest) {
    brain->StartRotate();
    brain->Pulsate(0.8f);
    // The explosion starts in the middle of a flash. Both drive the same glow, so the flash has to
    // stop for the intensities below to hold.
    brain->Explode(2.0f);
    EXPECT_FALSE(brain->IsPulsing()) << "an explosion ends a flash";
    Seconds(1.0);
    EXPECT_NEAR(glow->intensity(), 1.5f, 0.05f) << "halfway up: half the peak";
    EXPECT_NE(Position(), start);
    // The shake grows with the explosion, up to a tenth of the brain's size.
    // On screen the shake shows its two flat axes: at most a tenth of the brain's size times
    // how far the explosion has gone.
    EXPECT_LE((Position() - start).Length(), 0.1f * 400.0f * 0.5f + 1.0f);
    // At 2 s the brain is still exploding: the duration passed to Explode covers the build-up, and
    // a further half second follows before the brain is at rest.
    Seconds(1.0);
    EXPECT_TRUE(brain->IsExploding());
    EXPECT_NEAR(glow->color().b, Color::FromHex(0xFF3B2F).b, 0.03f)
        << "burnt to the explosion colour";
    // This reaches 2.5 s, and the two extra frames allow for the steps from one phase to the next.
    Seconds(0.5 + 2 * kFrame);
    EXPECT_FALSE(brain->IsExploding());
    // The comparisons from here on are exact, so place, intensity and colour have to be put back
    // to their values; coming close is not enough.
    EXPECT_EQ(Position(), start);
    EXPECT_EQ(glow->intensity(), 0.0f);
    EXPECT_EQ(glow->color(), Color::FromHex(0xFF5CD6));
}

TEST_F(BrainTest, ResetDuringAnExplosionStopsItWhereItStarted) {
    brain->StartRotate();
    Seconds(0.5);
    brain->Explode(2.0f);
    Seconds(1.0);
    // Makes sure the shake has really moved the brain; if it had not, the check after Reset would
    // prove nothing.
    ASSERT_NE(Position(), start);
    brain->Reset();
    EXPECT_EQ(Position(), start);
    EXPECT_FALSE(brain->IsExploding());
    EXPECT_EQ(spin->localEulerAngles(), Brain::kRestEuler);
    EXPECT_FALSE(rotate->enabled());
    EXPECT_EQ(glow->intensity(), 0.0f);
    // The explosion had 1.5 s left of its 2.5 s, so 2 s is long enough for one that was not
    // stopped to show itself.
    Seconds(2.0);
    EXPECT_EQ(Position(), start) << "the stopped explosion must not move the brain again";
    EXPECT_EQ(glow->intensity(), 0.0f);
}

TEST_F(BrainTest, ResetKeepsItsPlaceWhenTheScreenChangesSize) {
    auto& rt = RectTransform::Of(brain->gameObject());
    // The size changes before the explosion begins. The place to return to must therefore be the
    // offset from the anchor, still 10, -300; a place on the canvas noted earlier would now be
    // wrong.
    ui.SetScreenSize({720, 1600});  // a taller screen: the canvas grows, the anchor moves
    brain->Explode(2.0f);
    Seconds(0.5);
    brain->Reset();
    EXPECT_EQ(rt.anchoredPosition(), start);
}

// The tick and the cross are separate objects of which one is active at a time, and the glow's
// colour changes along with them.
TEST_F(Presentation, TheCheckmarkTurnsIntoACrossAndBack) {
    auto& rt = Node("Check");
    Glow& glow = Volume(rt);
    auto& tick = Node("Tick", &rt).gameObject();
    auto& cross = Node("Cross", &rt).gameObject();
    Checkmark::Settings s;
    s.pulse = Pulse();
    s.colorCheckmark = Color::FromHex(0x46F59A);
    s.colorX = Color::FromHex(0xFF4D6A);
    auto& check = rt.gameObject().AddComponent<Checkmark>(glow.gameObject(), tick, cross, s);
    Frame();
    check.IncorrectAnswer();
    EXPECT_FALSE(tick.activeSelf());
    EXPECT_TRUE(cross.activeSelf());
    EXPECT_EQ(glow.color(), s.colorX);
    // A pulse is left running so that Reset has to end it as well as bring back the tick and its
    // colour.
    check.Pulsate(0.8f);
    check.Reset();
    EXPECT_TRUE(tick.activeSelf());
    EXPECT_FALSE(cross.activeSelf());
    EXPECT_EQ(glow.color(), s.colorCheckmark);
    EXPECT_FALSE(check.IsPulsing());
}

// The fill, the button and the ButtonAnswer share one object, with the border and the label as its
// children. The pointers are kept so that tests can read each colour by itself.
class AnswerButton : public Presentation {
  protected:
    AnswerButton() {
        auto& rt = Node("Answer");
        fill = &rt.gameObject().AddComponent<engine::Image>();
        // The fill starts at alpha 0.9, unlike the other two, which shows whether a new alpha
        // replaces the old one or is multiplied with it.
        fill->SetColor(Color::FromHex(0x221A55, 0.9f));
        border = &Node("Border", &rt).gameObject().AddComponent<engine::Image>();
        border->SetColor(Color::FromHex(0x8C7BFF));
        label = &Node("Label", &rt).gameObject().AddComponent<engine::Text>();
        label->SetColor(Color::FromHex(0xF7F4FF));
        button = &rt.gameObject().AddComponent<engine::Button>();
        answer = &rt.gameObject().AddComponent<ButtonAnswer>(*label, *button, *fill, *border);
        Frame();
    }
    engine::Image* fill = nullptr;
    engine::Image* border = nullptr;
    engine::Text* label = nullptr;
    engine::Button* button = nullptr;
    ButtonAnswer* answer = nullptr;
};

TEST_F(AnswerButton, SetAlphaKeepsEveryColour) {
    answer->SetAlpha(0.25f);
    // The alpha is replaced: the fill gets 0.25, not 0.9 x 0.25 = 0.225. In the same way Reset
    // below gives 1, not the 0.9 it was built with.
    EXPECT_EQ(fill->color(), Color::FromHex(0x221A55, 0.25f));
    EXPECT_EQ(border->color(), Color::FromHex(0x8C7BFF, 0.25f));
    EXPECT_EQ(label->color(), Color::FromHex(0xF7F4FF, 0.25f));
    answer->Reset();
    EXPECT_EQ(fill->color(), Color::FromHex(0x221A55, 1.0f));
    EXPECT_TRUE(answer->IsClickable());
}

TEST_F(AnswerButton, AClickReportsTheNumberShown) {
    std::vector<int32_t> heard;
    answer->HandlerButtonPressed.Subscribe([&](int32_t n) { heard.push_back(n); });
    answer->SetNumber(42);
    EXPECT_EQ(label->text(), "42");
    // The click is raised on the button's own event, so no pointer input or layout is needed.
    button->onClick().Invoke();
    // Comparing the whole list also shows that one click is reported once.
    EXPECT_EQ(heard, std::vector<int32_t>{42});
}

TEST_F(AnswerButton, AfterAWrongAnswerOnlyTheRightOneStaysVisible) {
    answer->ShowCorrectAnswer(true);
    // Even the right answer can no longer be clicked once it is being shown.
    EXPECT_FALSE(answer->IsClickable());
    EXPECT_EQ(label->color().a, 1.0f);
    // The same piece is now told that it is a wrong answer. It disappears by having the alpha of
    // all three parts set to zero.
    answer->ShowCorrectAnswer(false);
    EXPECT_EQ(label->color().a, 0.0f);
    EXPECT_EQ(fill->color().a, 0.0f);
    EXPECT_EQ(border->color().a, 0.0f);
}

TEST_F(Presentation, AFloatingTextRisesFadesAndHides) {
    auto& rt = Node("Float");
    rt.SetAnchoredPosition({100, 200});
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.SetColor(Color::FromHex(0xFFD34D));
    FloatingText::Settings s;
    s.localMoveDistance = 120.0f;
    s.animCurvePosY = engine::AnimationCurve::Linear(0, 0, 1, 1);
    s.animCurveAlpha = engine::AnimationCurve::Linear(0, 1, 1, 0);
    // Noted before the component is added, as the place each rise has to start from.
    const engine::Vector2 start = rt.anchoredPosition();
    auto& floating = rt.gameObject().AddComponent<FloatingText>(text, s);
    // The text is hidden first, so that Spawn has to make the object active again.
    floating.Despawn();
    Frame();
    EXPECT_FALSE(rt.gameObject().activeSelf());
    floating.Spawn(1.0f);
    EXPECT_TRUE(rt.gameObject().activeSelf());
    Seconds(0.5);
    // Half of the 1 s flight is 0.5 on both straight curves: 120 x 0.5 = 60 up, and an alpha of
    // 0.5.
    EXPECT_NEAR(rt.anchoredPosition().y - start.y, 60.0f, 0.5f);
    EXPECT_NEAR(text.color().a, 0.5f, 0.02f);
    // With the alpha evened out the colour is unchanged, so the fade touches nothing but the
    // alpha.
    EXPECT_EQ(text.color().WithAlpha(1.0f), Color::FromHex(0xFFD34D));
    // The flight is now over, and the object has switched itself off with no call to Despawn.
    Seconds(0.5);
    EXPECT_FALSE(rt.gameObject().activeSelf());
    // A new spawn starts from the first place again.
    floating.Spawn(1.0f);
    // Checked before any frame, so Spawn itself moves the text back from 120 above; otherwise each
    // rise would begin where the last one ended.
    EXPECT_EQ(rt.anchoredPosition(), start);
}

TEST_F(Presentation, TheBackgroundSwingsBetweenItsColours) {
    auto& image = Node("Background").gameObject().AddComponent<engine::Image>();
    const Color a = Color::FromHex(0x140D33), b = Color::FromHex(0x2B0F47);
    auto& filler = image.gameObject().AddComponent<BackgroundFiller>(image, a, b, 0.5f);
    Frame();  // starts at the start colour, then a frame of the swing
    EXPECT_TRUE(filler.StartToEnd());
    // The frame above already counts towards the swing, so one less is stepped here: 1 + 15 = 16
    // frames, 0.25 s, half of the 0.5 s swing.
    Seconds(0.25 - kFrame);
    EXPECT_NEAR(image.color().r, (a.r + b.r) / 2, 1e-3);
    // 16 more frames finish the first swing, so the end colour and the flip fall on the same
    // frame.
    Seconds(0.25);
    EXPECT_FALSE(filler.StartToEnd()) << "the direction flips at the end of a swing";
    EXPECT_NEAR(image.color().r, b.r, 1e-3);
    // A whole swing back, with the direction flipping a second time at its end.
    Seconds(0.5);
    EXPECT_TRUE(filler.StartToEnd());
    EXPECT_NEAR(image.color().r, a.r, 1e-3);
}

TEST_F(Presentation, TheColliderTakesTheRectanglesSizeAndSaysSoOnce) {
    auto& rt = Node("Box");
    rt.SetSizeDelta({300, 120});
    auto& collider = rt.gameObject().AddComponent<BoxCollider2D>();
    rt.gameObject().AddComponent<MatchColliderToRect>(&collider, &rt);
    // Its collider is null, so it must neither fail nor log; the count below would show a line
    // from it.
    rt.gameObject().AddComponent<MatchColliderToRect>(nullptr, &rt);  // does nothing
    int lines = 0;
    // Counts lines that match exactly, so other messages logged during these frames do not matter.
    engine::ScopedLogListener listen([&](engine::LogLevel, std::string_view line) {
        lines += line == "MatchColliderToRect::Update" ? 1 : 0;
    });
    Frame(3);
    EXPECT_EQ(collider.size(), engine::Vector2(300, 120));
    // Three frames give one line: the size is copied and reported when it differs, not on every
    // update.
    EXPECT_EQ(lines, 1);
    // A change of width alone is enough for another copy and another line.
    rt.SetSizeDelta({320, 120});
    Frame();
    EXPECT_EQ(collider.size(), engine::Vector2(320, 120));
    EXPECT_EQ(lines, 2);
}

// Puts together a menu from bare parts and counts its two events, so tests can tell an event
// raised twice from one raised once.
class GameOverMenu : public Presentation {
  protected:
    GameOverMenu() {
        auto& rt = Node("Menu");
        auto text = [&](const char* name) {
            return &Node(name, &rt).gameObject().AddComponent<engine::Text>();
        };
        parts.textTitle = text("Title");
        parts.textTitleShadow = text("TitleShadow");
        parts.textScore = text("Score");
        parts.textBest = text("Best");
        auto& buttonRt = Node("Button", &rt);
        parts.button = &buttonRt.gameObject().AddComponent<engine::Button>();
        parts.imageFill = &Node("Fill", &buttonRt).gameObject().AddComponent<engine::Image>();
        parts.textButton = &Node("Label", &buttonRt).gameObject().AddComponent<engine::Text>();
        menu = &rt.gameObject().AddComponent<MenuGameOver>(parts, culture);
        menu->HandlerCountdownComplete.Subscribe([this] { ++completed; });
        menu->HandlerNewGame.Subscribe([this] { ++newGames; });
        // The menu starts hidden, so a test that finds it active knows that Set showed it.
        rt.gameObject().SetActive(false);
        Frame();
    }
    // The culture is fixed so that the separators in the scores do not depend on the machine.
    engine::Culture culture{"en-US"};
    MenuGameOver::Parts parts;
    MenuGameOver* menu = nullptr;
    int completed = 0;
    int newGames = 0;
};

TEST_F(GameOverMenu, WithoutAnAdTheButtonIsReadyAtOnce) {
    // The arguments are the score, the best, whether an ad comes and whether this is a new best.
    // The title follows the last flag and not the numbers: 1234 is below 98765, yet it reads NEW
    // BEST.
    menu->Set(1234, 98765, false, true);
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_EQ(parts.textTitle->text(), "NEW BEST");
    EXPECT_EQ(parts.textTitleShadow->text(), "NEW BEST");
    EXPECT_EQ(parts.textScore->text(), "1,234");
    EXPECT_EQ(parts.textBest->text(), "98,765");
    EXPECT_TRUE(menu->CanTryAgain());
    EXPECT_EQ(parts.textButton->text(), "TRY AGAIN");
    EXPECT_EQ(parts.imageFill->fillAmount(), 1.0f);
    parts.button->onClick().Invoke();
    EXPECT_EQ(newGames, 1);
}

TEST_F(GameOverMenu, TheCountdownFillsReadsThreeTwoOneAndNeverZero) {
    menu->Set(5, 5, true, false);
    EXPECT_EQ(parts.textTitle->text(), "GAME OVER");
    EXPECT_FALSE(menu->CanTryAgain());
    std::vector<std::string> seen;
    float lastFill = -1.0f;
    int frames = 0;
    // The limit of 400 frames, 6.25 s, makes a countdown that never completes fail the test and
    // not hang it.
    while (completed == 0 && frames < 400) {
        // A text is noted when it differs from the last one, so the list holds each wording once,
        // in the order shown.
        if (seen.empty() || seen.back() != parts.textButton->text())
            seen.push_back(parts.textButton->text());
        EXPECT_GE(parts.imageFill->fillAmount(), lastFill);
        lastFill = parts.imageFill->fillAmount();
        Frame();
        ++frames;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"AD IN 3", "AD IN 2", "AD IN 1"}));
    EXPECT_EQ(completed, 1);
    // lastFill was read before the frame that raised the event, so the bar stood full for a frame
    // first.
    EXPECT_EQ(lastFill, 1.0f);
    // 2.5 s is 160 frames, and the event comes one later, at 161. The tolerance is two frames
    // either way.
    EXPECT_NEAR(frames * kFrame, 2.5 + kFrame, 2 * kFrame) << "called on the frame after it fills";
    EXPECT_FALSE(menu->CanTryAgain()) << "the button waits for the ad to end";
    menu->OnAdComplete();
    EXPECT_TRUE(menu->CanTryAgain());
    EXPECT_EQ(parts.textButton->text(), "TRY AGAIN");
    // Longer than a whole countdown, so one that ran on or started again would raise the event a
    // second time.
    Seconds(3.0);
    EXPECT_EQ(completed, 1);
}

TEST(GameOverMenuText, CountdownSecondsRoundUpAndStopAtOne) {
    // The values fit the seconds left of 2.5, rounded up: 0.19 leaves 2.025 and reads 3, while 0.2
    // leaves 2 and reads 2. From 1 on nothing is left, and the text stays at 1.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "AD IN 3"},  {0.19f, "AD IN 3"},  {0.2f, "AD IN 2"}, {0.59f, "AD IN 2"},
        {0.61f, "AD IN 1"}, {0.999f, "AD IN 1"}, {1.0f, "AD IN 1"}, {1.5f, "AD IN 1"}};
    for (auto [p, text] : cases)
        EXPECT_EQ(MenuGameOver::CountdownText(p), text) << "at " << p;
}

TEST_F(Presentation, PauseMenuButtonsReport) {
    auto& rt = Node("Pause");
    auto& resume = Node("Resume", &rt).gameObject().AddComponent<engine::Button>();
    auto& newGame = Node("NewGame", &rt).gameObject().AddComponent<engine::Button>();
    auto& menu = rt.gameObject().AddComponent<MenuPause>(resume, newGame);
    std::vector<std::string> heard;
    menu.HandlerResume.Subscribe([&] { heard.push_back("resume"); });
    menu.HandlerNewGame.Subscribe([&] { heard.push_back("new"); });
    // One frame runs before the clicks, so the menu has had its first update when they come.
    Frame();
    resume.onClick().Invoke();
    newGame.onClick().Invoke();
    // The order shows that each button raises its own event, and the length that it does so once.
    EXPECT_EQ(heard, (std::vector<std::string>{"resume", "new"}));
}

}  // namespace
}  // namespace Numbrawl
