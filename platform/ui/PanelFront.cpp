/*
 * Builds the overlay with a pause button and the platform button, and decides whether the latter
 * shows the token count or the sign-in label. Build creates both buttons and hands the parts of
 * the platform button to ButtonOpenPlatform, which does the display. OnEnable and UpdateNumbers
 * choose between ShowTokens and ShowLogin from the user data and the app version callback. Build
 * attaches the component before it fills the view, so the view's pointers are null for a while and
 * the methods test them.
 */
#include "platform/ui/PanelFront.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/ButtonOpenPlatform.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {
namespace {

constexpr const char* kIconPause = "\xee\x80\xb4";  // U+E034 pause
constexpr const char* kIconMail = "\xee\x85\x98";   // U+E158 mail
constexpr float kButtonHeight = 128;                // the game's own round buttons' size
constexpr float kPillHeight = 112;  // fits between the pause button and the brain's ring
constexpr float kCounterHeight = 64;

}  // namespace

PanelFront& PanelFront::Build(engine::UIBuilder& ui, engine::RectTransform& parent,
                              const UISettings& settings, UserAccountData* userData,
                              std::function<std::string(int64_t)> formatTokens, State state) {
    const engine::Theme& t = ui.theme();
    auto& root = ui.Fill("PanelFront", parent);
    auto& front = root.gameObject().AddComponent<PanelFront>(userData, std::move(state));
    View& v = front._view;

    // The platform's pause button lies exactly over the game's own (same place, same look),
    // so a game that shows both still shows one.
    auto& pauseRt =
        ui.Place("PlatformPause", root, {0, 1}, {kButtonHeight, kButtonHeight}, {100, -100});
    auto& disc =
        ui.PictureOn(pauseRt, engine::ProceduralSprites::Circle(128), t.colors.buttonFillTop);
    disc.SetRaycastTarget(true);
    ui.PictureOn(ui.Fill("Ring", pauseRt), engine::ProceduralSprites::Ring(128, 6),
                 t.colors.buttonBorder);
    ui.TextOn(ui.Fill("Icon", pauseRt), kIconPause, 76, engine::FontFace::Icons, t.colors.text);
    v.pause = &pauseRt.gameObject().AddComponent<engine::Button>();
    v.pause->SetTargetGraphic(&disc);
    v.pause->SetColors(ui.PressColors());
    // Hidden until ShowPauseButton, which OnEnable calls while a game is being played.
    pauseRt.gameObject().SetActive(false);

    // The platform button: a pill that grows with its counter, its left end under the pause
    // button, in the room left of the brain.
    auto& pill = ui.Node("ButtonOpenPlatform", &root);
    pill.SetAnchors({0, 1}, {0, 1});
    // With the pivot on the left edge the pill grows to the right only. Its left end at 36 lines
    // up with the pause button, 128 wide around x 100: 100 - 64 = 36.
    pill.SetPivot({0, 0.5f});
    // The width starts at 0 and is set by the size fitter below from the row's content.
    pill.SetSizeDelta({0, kPillHeight});
    pill.SetAnchoredPosition({36, -250});
    // Half of 112 gives 56, so the ends are half circles; slicing keeps them round while the
    // middle stretches.
    const int radius = static_cast<int>(kPillHeight * 0.5f);
    auto& fill = ui.PictureOn(pill, engine::ProceduralSprites::RoundedRect(radius),
                              t.colors.buttonFillTop, engine::Image::Type::Sliced);
    fill.SetRaycastTarget(true);
    ui.PictureOn(ui.Fill("Edge", pill), engine::ProceduralSprites::RoundedOutline(radius, 6),
                 t.colors.buttonBorder, engine::Image::Type::Sliced);
    v.imagesButtonBackground = {&fill};
    auto& row = pill.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.SetPadding({28, 36, 0, 0});
    row.SetSpacing(16);
    row.SetChildAlignment(engine::TextAnchor::MiddleLeft);
    row.SetChildControlSize(true, false);
    row.SetChildForceExpand(false, false);
    // Paddings, children and gaps add up to the width: with only the 76 wide brain and a zero-wide
    // counter active, 28 + 76 + 16 + 0 + 36 = 156. The height stays at 112.
    pill.gameObject().AddComponent<engine::ContentSizeFitter>().SetFit(
        engine::ContentSizeFitter::Fit::PreferredSize,
        engine::ContentSizeFitter::Fit::Unconstrained);
    v.platform = &pill.gameObject().AddComponent<engine::Button>();
    v.platform->SetTargetGraphic(&fill);
    v.platform->SetColors(ui.PressColors());

    auto& brain = ui.Picture(pill, {.name = "Brain",
                                    .sprite = ui.Art("brain.svg"),
                                    .color = t.colors.accent,
                                    .size = {76, 76},
                                    .preserveAspect = true});
    brain.SetRaycastTarget(false);

    ButtonOpenPlatform::Parts parts;
    // The counter: a masked window in which the numbers roll up.
    auto& tokens = ui.Node("Tokens", &pill);
    tokens.SetSizeDelta({0, kCounterHeight});
    parts.tokenLayoutElement = &tokens.gameObject().AddComponent<engine::LayoutElement>();
    // The mask hides what exceeds this width, so at 0 the counter is invisible until its layout
    // element is widened.
    parts.tokenLayoutElement->SetPreferredSize(0, kCounterHeight);
    tokens.gameObject().AddComponent<engine::RectMask>();
    auto counterText = [&](engine::RectTransform& at, const char* name) -> engine::Text& {
        engine::Text& text =
            ui.TextOn(ui.Fill(name, at), "", t.type.heading, engine::FontFace::Bold,
                      t.colors.accent, engine::TextAnchor::MiddleLeft);
        text.SetWrap(false);
        return text;
    };
    parts.textTokens = &counterText(tokens, "Counter");
    auto& roll = ui.Fill("Roll", tokens);
    parts.rectTransformAnim0 = &roll;
    parts.textTokensAnim0 = &counterText(roll, "Outgoing");
    // As high as the window but shifted by its height, 64, so the mask hides the incoming number
    // until Roll moves. As a child of Roll it travels together with the outgoing one.
    auto& incomingRt = ui.Fill("IncomingHolder", roll, 0, -kCounterHeight, 0, kCounterHeight);
    parts.textTokensAnim1 = &counterText(incomingRt, "Incoming");
    // At rest the plain Counter text stands alone; the rolling pair starts inactive.
    roll.gameObject().SetActive(false);
    parts.goTokens = &tokens.gameObject();

    auto& login =
        ui.Label(pill, "front_sign_in_lbl",
                 {.style = engine::Theme::TextStyle::Body, .wrap = false, .shrink = false});
    login.SetFace(engine::FontFace::Bold);
    parts.goLogin = &login.gameObject();
    auto& verifyRt = ui.Node("Verify", &pill);
    verifyRt.gameObject().AddComponent<engine::LayoutElement>().SetPreferredSize(64, 64);
    ui.TextOn(ui.Fill("Icon", verifyRt), kIconMail, 60, engine::FontFace::Icons,
              t.colors.clockRing);
    parts.goVerify = &verifyRt.gameObject();

    // Comes after the last entry of parts is filled, since the component is given the pointers
    // here.
    v.buttonPlatform = &pill.gameObject().AddComponent<ButtonOpenPlatform>(
        settings, parts, userData, std::move(formatTokens));
    return front;
}

void PanelFront::Awake() {
    if (_view.buttonPlatform != nullptr)
        _view.buttonPlatform->Initialize();
}

void PanelFront::OnEnable() {
    if (_view.buttonPlatform != nullptr)
        _view.buttonPlatform->gameObject().SetActive(true);
    if (_state.playingGame && _state.playingGame())
        ShowPauseButton();
    UpdateNumbers();
    // UpdateNumbers leaves the button as it was for a signed-in user whose account is not valid;
    // the choice here sets the display in that case too.
    if (_userData != nullptr && _view.buttonPlatform != nullptr) {
        if (SignedInAndAccepted())
            _view.buttonPlatform->ShowTokens();
        else
            _view.buttonPlatform->ShowLogin();
    }
}

void PanelFront::OnDisable() {
    if (_view.buttonPlatform != nullptr)
        _view.buttonPlatform->Reset();
}

bool PanelFront::SignedInAndAccepted() const {
    // Without a version callback the version counts as fine; with one that answers false, a
    // signed-in user is treated like a signed-out one.
    const bool versionOK = !_state.appVersionOK || _state.appVersionOK();
    return _userData != nullptr && _userData->UserIsInSystem() && versionOK;
}

void PanelFront::UpdateNumbers() {
    if (_view.buttonPlatform == nullptr)
        return;
    // Without user data no sign-in can be tested, and the token display is chosen.
    if (_userData != nullptr) {
        if (!SignedInAndAccepted()) {
            _view.buttonPlatform->ShowLogin();
            return;
        }
        if (!_userData->AccountIsValid())
            return;
    }
    _view.buttonPlatform->ShowTokens();
}

void PanelFront::ShowPauseButton() {
    if (_view.pause != nullptr)
        _view.pause->gameObject().SetActive(true);
}

void PanelFront::HidePauseButton() {
    if (_view.pause != nullptr)
        _view.pause->gameObject().SetActive(false);
}

void PanelFront::SetPlatformButtonColor(engine::Color color) {
    // Build lists only the pill's fill here, so the outline and the pause button keep their
    // colours.
    for (engine::Image* image : _view.imagesButtonBackground)
        image->SetColor(color);
}

}  // namespace kavo
