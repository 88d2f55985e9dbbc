// The game-over and pause menus of Numbrawl, in the 1080 x 1920 reference space.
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
#include "game/ArtSprites.h"
#include "game/GamePrefabs.h"
#include "game/GameTerms.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"

namespace Numbrawl {
namespace {

using engine::Color;
using engine::FontFace;
using engine::RectTransform;
using engine::Vector2;

constexpr Vector2 kMenuButtonSize{700.0f, 190.0f};
// Half the button's height (190 / 2 = 95), which rounds both ends into half circles, so change it
// together with the height.
constexpr int kMenuButtonRadius = 95;

// Colours of both menus' buttons; the normal state keeps the default of ColorBlock. The disabled
// colour is for the try-again button, which is not clickable while the ad countdown runs.
engine::Selectable::ColorBlock MenuButtonColors() {
    engine::Selectable::ColorBlock colors;
    colors.highlighted = {0.90f, 0.94f, 1.0f, 1.0f};
    colors.pressed = {0.70f, 0.72f, 0.86f, 1.0f};
    colors.disabled = {0.62f, 0.62f, 0.72f, 1.0f};
    colors.fadeDuration = 0.06f;
    return colors;
}

// The backdrop (dimmed by `dim`, 0..1) and the card of a menu; returns the card.
RectTransform& Card(engine::UIBuilder& kit, const engine::Theme::Colors& p, RectTransform& menu,
                    Vector2 size, Vector2 position, float dim) {
    // The theme's alpha is scaled, not replaced: a backdrop of alpha 0.8 with dim 0.3 comes out at
    // 0.24, and dim 1 leaves it as the theme has it.
    auto& backdrop = kit.PictureOn(kit.Fill("Backdrop", menu), nullptr,
                                   p.backdrop.WithAlpha(p.backdrop.a * dim));
    backdrop.SetRaycastTarget(true);  // nothing behind a menu takes a touch
    // The shadow is 80 larger than the card in both directions, so it reaches 40 past each edge,
    // and it sits 18 lower. It is made before the card because later siblings draw on top.
    auto& shadow =
        kit.Centre("Shadow", menu, {size.x + 80, size.y + 80}, position + Vector2{0, -18});
    kit.PictureOn(shadow, engine::ProceduralSprites::SoftShadow(64, 40),
                  Color::Black().WithAlpha(0.55f), engine::Image::Type::Sliced);
    auto& card = kit.Centre("Card", menu, size, position);
    kit.PictureOn(card, engine::ProceduralSprites::RoundedRect(64), p.card,
                  engine::Image::Type::Sliced);
    kit.PictureOn(kit.Fill("Border", card), engine::ProceduralSprites::RoundedOutline(64, 6),
                  p.cardBorder, engine::Image::Type::Sliced);
    return card;
}

// A caption of the game's words, bound to its term and shrinking to fit longer languages.
void Caption(engine::Text& text) {
    // The label's own wording supplies both the term and the text passed along with it, so the
    // text has to be set before this is called.
    GameTerms::Show(text, GameTerms::TermOf(text.text()), text.text());
    text.SetAutoShrink(26);
}

// A title with its shadow; returns {title, shadow}.
std::pair<engine::Text*, engine::Text*> Title(engine::UIBuilder& kit,
                                              const engine::Theme::Colors& p, RectTransform& parent,
                                              const std::string& text, float y, float size) {
    // The shadow is made first so that the title draws over it, 7 to the left and 8 higher. Both
    // have the same box, font size, term and shrink limit; if one differed, a longer translation
    // could shrink them unequally and the letters would no longer line up.
    auto& shadow = kit.Centre("TitleShadow", parent, {960, size * 1.4f}, {7, y - 8});
    auto& shadowText = kit.TextOn(shadow, text, size, FontFace::Bold, p.titleShadow);
    GameTerms::Show(shadowText, GameTerms::TermOf(text), text);
    shadowText.SetAutoShrink(60);
    auto& title = kit.Centre("Title", parent, {960, size * 1.4f}, {0, y});
    auto& titleText = kit.TextOn(title, text, size, FontFace::Bold, p.accent);
    GameTerms::Show(titleText, GameTerms::TermOf(text), text);
    titleText.SetAutoShrink(60);
    return {&titleText, &shadowText};
}

// What a caller may need from a finished button: the component to listen to, the label to rewrite
// and the rectangle to add children to. The pointers own nothing.
struct MenuButton {
    engine::Button* button;
    engine::Image* base;
    engine::Text* label;
    RectTransform* rt;
};

// Builds a menu button from the bottom up: base, label, border. This function shares its name with
// the component, which is why the component is written engine::Button here.
MenuButton Button(engine::UIBuilder& kit, const engine::Theme::Colors& p, RectTransform& card,
                  const std::string& name, const std::string& text, Vector2 position,
                  Color baseColor, Color borderColor, Color textColor) {
    auto& rt = kit.Centre(name, card, kMenuButtonSize, position);
    auto& base = kit.PictureOn(rt, engine::ProceduralSprites::RoundedRect(kMenuButtonRadius),
                               baseColor, engine::Image::Type::Sliced);
    // The base takes the touches and, as the target graphic below, shows the state colours for the
    // whole button.
    base.SetRaycastTarget(true);
    auto& label = kit.TextOn(kit.Fill("Label", rt), text, 76, FontFace::Bold, textColor);
    GameTerms::Show(label, GameTerms::TermOf(text), text);
    label.SetAutoShrink(40);  // longer words in other languages
    kit.PictureOn(kit.Fill("Border", rt),
                  engine::ProceduralSprites::RoundedOutline(kMenuButtonRadius, 6), borderColor,
                  engine::Image::Type::Sliced);
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&base);
    button.SetColors(MenuButtonColors());
    button.SetPressScale(0.95f);
    (void)p;
    return {&button, &base, &label, &rt};
}

void BuildMenuGameOver(engine::UIBuilder& kit, const GameSceneContext& context, RectTransform& root,
                       MenuParts& parts) {
    const engine::Theme::Colors& p = context.settings.theme.colors;
    auto& menu = kit.Fill("MenuGameOver", root);
    // The play screen is gone behind this menu: the background stays bright, and the
    // operator symbols fountain up from behind the card's top edge under the title.
    // The title starts below the platform's counter pill in the top-left corner, and the card
    // ends above the band the cross-promotion banner slides into after a game.
    auto& card = Card(kit, p, menu, {880, 1020}, {0, -70}, 0.3f);
    // The title hangs on the menu and not on the card, because it stands above it: the card is
    // 1020 high around -70, so its top edge is at 510 - 70 = 440, while the title's box is 210
    // high around 570 and starts at 465.
    auto [title, shadow] = Title(kit, p, menu, "GAME OVER", 570, 150);

    Caption(kit.TextOn(kit.Centre("ScoreCaption", card, {600, 60}, {0, 385}), "SCORE", 44,
                       FontFace::Bold, p.mutedText));
    // The zeros here and in the best score show only until MenuGameOver::Set writes the real
    // numbers; shrinking keeps long ones inside their boxes.
    auto& score = kit.TextOn(kit.Centre("Score", card, {800, 200}, {0, 262}), "0", 180,
                             FontFace::Bold, p.text);
    score.SetAutoShrink(80);
    kit.PictureOn(kit.Centre("Divider", card, {560, 4}, {0, 140}), nullptr,
                  p.cardBorder.WithAlpha(0.5f));
    Caption(kit.TextOn(kit.Centre("BestCaption", card, {600, 60}, {0, 72}), "BEST", 44,
                       FontFace::Bold, p.mutedText));
    auto& best = kit.TextOn(kit.Centre("Best", card, {800, 140}, {0, -28}), "0", 112,
                            FontFace::Bold, p.text);
    best.SetAutoShrink(60);

    // The try-again button fills up, left to right, while the ad countdown runs.
    MenuButton tryAgain = Button(kit, p, card, "TryAgain", "TRY AGAIN", {0, -320}, p.buttonFill,
                                 p.tryAgainFill, p.text);
    // A new child goes last, over the label and the border. Moving it to index 0 puts it behind
    // both, yet still over the base, which is drawn by the parent itself.
    auto& fillRt = kit.Fill("Fill", *tryAgain.rt);
    fillRt.gameObject().SetParent(&tryAgain.rt->gameObject(), 0);  // under the label
    // This image is of type Filled, so it cannot be Sliced as the base is. Its sprite is therefore
    // drawn at the button's whole 700 x 190, with the same corner radius, to cover the base
    // exactly when full.
    auto& fill = kit.PictureOn(
        fillRt,
        ArtSprites::RoundedBar(static_cast<int>(kMenuButtonSize.x),
                               static_cast<int>(kMenuButtonSize.y), kMenuButtonRadius),
        p.tryAgainFill, engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    // Full at first, which is also how OnAdComplete leaves it.
    fill.SetFillAmount(1.0f);

    // Every field has to be set, since the MenuGameOver constructor throws on a null one.
    MenuGameOver::Parts menuParts;
    menuParts.textTitle = title;
    menuParts.textTitleShadow = shadow;
    menuParts.textScore = &score;
    menuParts.textBest = &best;
    menuParts.textButton = tryAgain.label;
    menuParts.imageFill = &fill;
    menuParts.button = tryAgain.button;
    // The component sits on the menu's root object, so when Set activates its own object, the
    // backdrop, title and card appear together.
    parts.menuGameOver = &menu.gameObject().AddComponent<MenuGameOver>(menuParts, context.culture);
    parts.tryAgainButton = tryAgain.button;
    menu.gameObject().SetActive(false);
}

void BuildMenuPause(engine::UIBuilder& kit, const GameSceneContext& context, RectTransform& root,
                    MenuParts& parts) {
    const engine::Theme::Colors& p = context.settings.theme.colors;
    auto& menu = kit.Fill("MenuPause", root);
    // With dim 1 the backdrop keeps its whole theme alpha, because here the play screen is still
    // behind the menu.
    auto& card = Card(kit, p, menu, {820, 860}, {0, 0}, 1.0f);
    Title(kit, p, card, "PAUSED", 270, 124);
    // Base and border share one colour, so no outline shows on this button. The two buttons are
    // 240 apart and 190 high, which leaves a gap of 50.
    MenuButton resume =
        Button(kit, p, card, "Resume", "RESUME", {0, 30}, p.tryAgainFill, p.tryAgainFill, p.text);
    MenuButton newGame = Button(kit, p, card, "NewGame", "NEW GAME", {0, -210}, p.buttonFill,
                                p.buttonBorder, p.text);
    parts.menuPause = &menu.gameObject().AddComponent<MenuPause>(*resume.button, *newGame.button);
    parts.resumeButton = resume.button;
    parts.newGameButton = newGame.button;
    // Starts hidden. MenuPause has no method that shows it, so whoever pauses the game has to
    // activate this object.
    menu.gameObject().SetActive(false);
}

}  // namespace

// Puts both menus on one canvas with one raycaster and returns pointers to the pieces the game has
// to reach. Both menus come back inactive.
MenuParts BuildMenus(engine::UIBuilder& kit, const GameSceneContext& context) {
    MenuParts parts;
    auto& root = RectTransform::Create(kit.scene(), "MenuCanvas");
    parts.canvas = &root.gameObject().AddComponent<engine::Canvas>(context.ui);
    // Above the play screen's canvas, which has order 10.
    parts.canvas->SetSortingOrder(30);
    parts.raycaster = &root.gameObject().AddComponent<engine::GraphicRaycaster>();
    BuildMenuGameOver(kit, context, root, parts);
    BuildMenuPause(kit, context, root, parts);
    return parts;
}

}  // namespace Numbrawl
