// The play screen of Numbrawl, in the 1080 x 1920 reference space of its canvas.
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/BoxCollider2D.h"
#include "game/Brain.h"
#include "game/ButtonAnswer.h"
#include "game/Checkmark.h"
#include "game/Clock.h"
#include "game/FloatingText.h"
#include "game/GamePrefabs.h"
#include "game/GameTerms.h"
#include "game/Glow.h"
#include "game/MatchColliderToRect.h"
#include "game/Rotate.h"

namespace Numbrawl {
namespace {

using engine::Color;
using engine::FontFace;
using engine::RectTransform;
using engine::Vector2;

// Anchors as fractions of the parent, with y growing upwards, so (0, 1) is the top-left corner.
// Positions given with them are offsets from that point, which is why pieces hung from the top
// have a negative y.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
// The brain, the question and the buttons stay together in the middle of the screen, so a
// taller screen shares its extra height out above and below them.
constexpr Vector2 kMiddle{0.5f, 0.5f};

// Icons of the Material Design icon font.
constexpr const char* kIconPause = "\xEE\x80\xB4";
constexpr const char* kIconCheck = "\xEE\x97\x8A";
constexpr const char* kIconClose = "\xEE\x97\x8D";

// Where the middle group sits, measured from the centre of the screen.
constexpr Vector2 kBrainPosition{0.0f, 370.0f};
// Used for the brain's square and passed on to the Brain component, so the two cannot disagree.
constexpr float kBrainSize = 470.0f;
constexpr Vector2 kAnswerSize{474.0f, 184.0f};
// Two columns of three rows, filled left to right and then down. The columns are 504 apart and a
// button is 474 wide, leaving 30 between them; the rows are 210 apart and 184 high, leaving 26.
// BuildAnswers indexes this array by button number, so settings.answerButtons must not exceed 6;
// more buttons need more positions here first.
constexpr std::array<Vector2, 6> kAnswerPositions{{{-252.0f, -330.0f},
                                                   {252.0f, -330.0f},
                                                   {-252.0f, -540.0f},
                                                   {252.0f, -540.0f},
                                                   {-252.0f, -750.0f},
                                                   {252.0f, -750.0f}}};

// State colours shared by the pause button and the answer buttons.
engine::Selectable::ColorBlock ButtonColors() {
    engine::Selectable::ColorBlock colors;
    colors.normal = Color::White();
    colors.highlighted = {0.88f, 0.92f, 1.0f, 1.0f};
    colors.pressed = {0.68f, 0.70f, 0.86f, 1.0f};
    // A button that holds the right answer after a wrong one stays bright.
    colors.disabled = Color::White();
    colors.fadeDuration = 0.06f;
    return colors;
}

// Puts a Glow on the volume object, the same object the callers then hand to Clock, Brain or
// Checkmark. It starts at intensity 0, so the flash is dark until something raises it.
Glow& AddGlow(RectTransform& volume, engine::Image& light, float fullAlpha, Color color) {
    auto& glow = volume.gameObject().AddComponent<Glow>();
    glow.AddLight(light, fullAlpha);
    glow.SetColor(color);
    glow.SetIntensity(0.0f);
    return glow;
}

void BuildScore(engine::UIBuilder& kit, const GameSceneContext& context, RectTransform& panel,
                PlayScreenParts& parts) {
    const engine::Theme::Colors& p = context.settings.theme.colors;
    auto& caption = kit.Place("ScoreCaption", panel, kTop, {420, 60}, {0, -70});
    auto& captionText = kit.TextOn(caption, "SCORE", 40, FontFace::Bold, p.mutedText);
    GameTerms::Show(captionText, "game_score", "SCORE");
    captionText.SetAutoShrink(24);
    auto& score = kit.Place("Score", panel, kTop, {520, 150}, {0, -165});
    parts.textScore = &kit.TextOn(score, "0", 128, FontFace::Bold, p.text);

    // The floating text hangs on the panel beside the score, 175 left of the centre line, as an
    // object of its own, so its component can work on it without touching the score.
    auto& floating = kit.Place("FloatingScore", panel, kTop, {200, 90}, {-175, -200});
    auto& text = kit.TextOn(floating, "+1", 64, FontFace::Bold, p.floatingScore);
    parts.floatingTextScore =
        &floating.gameObject().AddComponent<FloatingText>(text, context.settings.floatingText);
}

void BuildPauseButton(engine::UIBuilder& kit, const GameSceneContext& context, RectTransform& panel,
                      PlayScreenParts& parts) {
    const engine::Theme::Colors& p = context.settings.theme.colors;
    auto& rt = kit.Place("PauseButton", panel, kTopLeft, {128, 128}, {100, -100});
    auto& disc = kit.PictureOn(rt, engine::ProceduralSprites::Circle(128), p.buttonFillTop);
    // The disc takes the touch and the state colours for the whole button; the ring and the icon
    // above it are decoration.
    disc.SetRaycastTarget(true);
    kit.PictureOn(kit.Fill("Ring", rt), engine::ProceduralSprites::Ring(128, 6), p.buttonBorder);
    kit.TextOn(kit.Fill("Icon", rt), kIconPause, 76, FontFace::Icons, p.text);
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&disc);
    button.SetColors(ButtonColors());
    button.SetPressScale(0.92f);
    parts.pauseButton = &button;
}

// Builds the clock from back to front, since later siblings draw on top: the halo and the glow,
// the face, the warning fill, the ring and ticks, the hand, and last the digits, which must stay
// readable over everything else.
void BuildClock(engine::UIBuilder& kit, const GameSceneContext& context, RectTransform& panel,
                PlayScreenParts& parts) {
    const GameSettings& s = context.settings;
    const engine::Theme::Colors& p = s.theme.colors;
    auto& clock = kit.Place("Clock", panel, kTopRight, {210, 210}, {-150, -165});
    // A faint light that is always on, and the glow that flashes.
    kit.Light("Halo", clock, 340, p.clockRing.WithAlpha(0.32f));
    // The glow's light is 500 across and the dial 210, so the flash shows around the dial although
    // the face is drawn over its middle.
    auto& volume = kit.Fill("ClockGlow", clock);
    auto& light = kit.Light("Light", volume, 500, p.clockRing);
    AddGlow(volume, light, 0.9f, p.clockRing);

    kit.PictureOn(kit.Centre("Face", clock, {206, 206}), engine::ProceduralSprites::Circle(206),
                  p.card.WithAlpha(0.9f));
    auto& fill =
        kit.PictureOn(kit.Centre("Fill", clock, {188, 188}), engine::ProceduralSprites::Circle(188),
                      p.warningFill, engine::Image::Type::Filled);
    // A radial fill that starts empty. It is handed out as parts.imageFill, so the amount is
    // driven from outside this function.
    fill.SetFillMethod(engine::Image::FillMethod::Radial360);
    fill.SetFillAmount(0.0f);
    parts.imageFill = &fill;
    kit.PictureOn(kit.Fill("Ring", clock), engine::ProceduralSprites::Ring(210, 10), p.clockRing);
    for (int i = 0; i < 4; ++i) {
        // Offsets of 80 from the centre, clockwise from the top: 12, 3, 6 and 9 o'clock.
        const Vector2 at[4] = {{0, 80}, {80, 0}, {0, -80}, {-80, 0}};
        kit.PictureOn(kit.Centre("Tick", clock, {12, 12}, at[i]),
                      engine::ProceduralSprites::Circle(12), p.mutedText);
    }

    // The hand itself has no picture. It is a rectangle as large as the clock, which Rotate turns,
    // and the tip and its light, set 88 above the centre, are carried round the dial as its
    // children.
    auto& hand = kit.Fill("Hand", clock);
    auto& rotate = hand.gameObject().AddComponent<Rotate>(s.clockDegreesPerSecond);
    // The 1 x 1 holder is just a point on the hand for the light to be centred on, at the same 88
    // as the tip.
    kit.Light("TipGlow", kit.Centre("TipLight", hand, {1, 1}, {0, 88}), 90, p.clockRing);
    kit.PictureOn(kit.Centre("Tip", hand, {30, 30}, {0, 88}), engine::ProceduralSprites::Circle(30),
                  Color::White());

    auto& time = kit.Fill("Time", clock);
    parts.textTime = &kit.TextOn(time, "20", 88, FontFace::Bold, p.text);
    // Added once the glow volume and the hand's Rotate exist, because Clock is constructed with
    // both.
    parts.clock = &clock.gameObject().AddComponent<Clock>(volume.gameObject(), rotate, s.clock);

    auto& floating = kit.Place("FloatingTime", panel, kTopRight, {200, 90}, {-330, -230});
    auto& text = kit.TextOn(floating, "+2", 64, FontFace::Bold, p.floatingTime);
    parts.floatingTextTime =
        &floating.gameObject().AddComponent<FloatingText>(text, s.floatingText);
}

void BuildBrain(engine::UIBuilder& kit, const GameSceneContext& context, RectTransform& panel,
                PlayScreenParts& parts) {
    const GameSettings& s = context.settings;
    // Halo, glow, aura and art all start from this one colour, each with its own alpha.
    const Color color = s.brain.colorDefault;
    auto& brain = kit.Place("Brain", panel, kMiddle, {kBrainSize, kBrainSize}, kBrainPosition);
    // The halo is not added to the glow, so it stays lit while the glow is at 0.
    kit.Light("Halo", brain, 700, color.WithAlpha(0.5f));
    auto& volume = kit.Fill("BrainGlow", brain);
    auto& wide = kit.Light("Wide", volume, 820, color);
    auto& near = kit.Light("Near", volume, 520, color);
    // One glow drives two lights: the wide one with a full alpha of 0.85 and the smaller near one
    // with 0.6, so the light is denser towards the brain.
    auto& glow = AddGlow(volume, wide, 0.85f, color);
    glow.AddLight(near, 0.6f);

    // The aura turns about its own y axis, which the holder tilts to face the player, so
    // that the turn shows as a wheel around the brain; the art undoes both tilts at rest.
    auto& holder = kit.Centre("AuraHolder", brain, {600, 600});
    holder.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& aura = kit.Fill("Aura", holder);
    // The resting angles come from Brain and are not repeated here. The art's angles below are
    // written to cancel this tilt and the holder's, so a change to the constant needs a matching
    // change there.
    aura.SetLocalEulerAngles(Brain::kRestEuler);
    // Rotate sits on the middle of the three nested objects: the holder's tilt outside it and the
    // art's correction inside it stay fixed while this one turns.
    auto& rotate = aura.gameObject().AddComponent<Rotate>(s.brainDegreesPerSecond);
    auto& auraArt = kit.Fill("AuraArt", aura);
    auraArt.SetLocalEulerAngles({90.0f, 0.0f, -90.0f});
    kit.PictureOn(auraArt, kit.Art("aura.svg"), color.WithAlpha(0.8f));

    // Made after the aura so that it covers the aura's middle. The aura is 600 across and the art
    // 430, which leaves 85 of the aura showing on each side.
    auto& art = kit.Centre("BrainArt", brain, {430, 430});
    kit.PictureOn(art, kit.Art("brain.svg"), color);
    parts.brain = &brain.gameObject().AddComponent<Brain>(volume.gameObject(), rotate, s.brain,
                                                          kBrainSize, context.random);
}

void BuildCheckmark(engine::UIBuilder& kit, const GameSceneContext& context, RectTransform& panel,
                    PlayScreenParts& parts) {
    const GameSettings& s = context.settings;
    const engine::Theme::Colors& p = s.theme.colors;
    // Placed relative to the brain so that it follows when kBrainPosition changes: 370 - 185 = 185
    // gives a centre of (215, 185), over the brain's lower right corner.
    auto& badge = kit.Place("Checkmark", panel, kMiddle, {150, 150},
                            {kBrainPosition.x + 215.0f, kBrainPosition.y - 185.0f});
    auto& volume = kit.Fill("CheckGlow", badge);
    auto& light = kit.Light("Light", volume, 380, s.checkmark.colorCheckmark);
    AddGlow(volume, light, 0.9f, s.checkmark.colorCheckmark);
    kit.PictureOn(kit.Fill("Disc", badge), engine::ProceduralSprites::Circle(150), p.card);
    kit.PictureOn(kit.Fill("Ring", badge), engine::ProceduralSprites::Ring(150, 7), p.buttonBorder);
    // Tick and cross fill the same badge, so just one of them may be active at a time. The tick is
    // the one left on here, and Checkmark is given both objects.
    auto& tick = kit.Fill("Tick", badge);
    kit.TextOn(tick, kIconCheck, 104, FontFace::Icons, s.checkmark.colorCheckmark);
    auto& cross = kit.Fill("Cross", badge);
    kit.TextOn(cross, kIconClose, 104, FontFace::Icons, s.checkmark.colorX);
    cross.gameObject().SetActive(false);
    parts.checkmark = &badge.gameObject().AddComponent<Checkmark>(
        volume.gameObject(), tick.gameObject(), cross.gameObject(), s.checkmark);
}

void BuildAnswers(engine::UIBuilder& kit, const GameSceneContext& context, RectTransform& panel,
                  PlayScreenParts& parts) {
    const engine::Theme::Colors& p = context.settings.theme.colors;
    // Has to be between 0 and the 6 entries of kAnswerPositions; with 0 no button is made and
    // parts.buttonsAnswer stays empty.
    const int count = context.settings.answerButtons;
    for (int i = 0; i < count; ++i) {
        auto& rt = kit.Place("Answer" + std::to_string(i + 1), panel, kMiddle, kAnswerSize,
                             kAnswerPositions[static_cast<size_t>(i)]);
        auto& fill = kit.PictureOn(rt, engine::ProceduralSprites::RoundedRect(52), Color::White(),
                                   engine::Image::Type::Sliced);
        fill.SetGradient(p.buttonFill, p.buttonFillTop);
        fill.SetRaycastTarget(true);
        auto& border =
            kit.PictureOn(kit.Fill("Border", rt), engine::ProceduralSprites::RoundedOutline(52, 6),
                          p.buttonBorder, engine::Image::Type::Sliced);
        auto& label = kit.TextOn(kit.Fill("Label", rt), "0", 108, FontFace::Bold, p.text);
        // Shrinks numbers too long for the button at size 108, down to 56 at the least.
        label.SetAutoShrink(56);
        auto& button = rt.gameObject().AddComponent<engine::Button>();
        button.SetTargetGraphic(&fill);
        button.SetColors(ButtonColors());
        button.SetPressScale(0.94f);
        // Appended in the order of kAnswerPositions, so index 0 is the top left button, named
        // Answer1, and index 1 the top right one, Answer2.
        parts.buttonsAnswer.push_back(
            &rt.gameObject().AddComponent<ButtonAnswer>(label, button, fill, border));
        // The collider gets no size here. MatchColliderToRect gives it the button's size on its
        // first update and follows later layout changes; both pointers refer to parts of this same
        // button, as its lifetime rule asks.
        auto& collider = rt.gameObject().AddComponent<BoxCollider2D>();
        rt.gameObject().AddComponent<MatchColliderToRect>(&collider, &rt);
    }
}

}  // namespace

// Builds the play screen's canvas and returns pointers to the pieces the game drives. Everything
// visible hangs under one panel, so switching parts.panelGame off hides the whole screen while the
// canvas and its raycaster stay.
PlayScreenParts BuildPlayScreen(engine::UIBuilder& kit, const GameSceneContext& context) {
    PlayScreenParts parts;
    auto& root = RectTransform::Create(kit.scene(), "GameCanvas");
    parts.canvas = &root.gameObject().AddComponent<engine::Canvas>(context.ui);
    // Below the menus' canvas, which has order 30, so an open menu covers the play screen.
    parts.canvas->SetSortingOrder(10);
    parts.raycaster = &root.gameObject().AddComponent<engine::GraphicRaycaster>();

    auto& panel = kit.Fill("PanelGame", root);
    parts.panelGame = &panel.gameObject();
    BuildPauseButton(kit, context, panel, parts);
    BuildScore(kit, context, panel, parts);
    BuildBrain(kit, context, panel, parts);
    // Has to come after the brain, which the badge overlaps, to be drawn over it.
    BuildCheckmark(kit, context, panel, parts);
    BuildClock(kit, context, panel, parts);

    // Fits between its neighbours: the box spans 20 down to -190, the brain's square ends at 370 -
    // 235 = 135 and the first row of answers begins at -330 + 92 = -238. Making any of them larger
    // uses up these gaps.
    auto& question = kit.Place("Question", panel, kMiddle, {1000, 210}, {0, -85});
    parts.textQuestion =
        &kit.TextOn(question, "", 150, FontFace::Bold, context.settings.theme.colors.text);
    parts.textQuestion->SetAutoShrink(70);

    BuildAnswers(kit, context, panel, parts);

    // Anchored to the bottom edge and not to the middle group, so on a taller screen it stays at
    // the edge while the buttons move away from it.
    auto& hint = kit.Place("KeysHint", panel, kBottom, {1000, 60}, {0, 48});
    auto& hintText =
        kit.TextOn(hint, "Type the answer   \xC2\xB7   Esc pauses", 34, FontFace::Regular,
                   context.settings.theme.colors.mutedText.WithAlpha(0.7f));
    GameTerms::Show(hintText, "game_keys_hint", hintText.text());
    hintText.SetAutoShrink(20);
    return parts;
}

}  // namespace Numbrawl
