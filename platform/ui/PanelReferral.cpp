/*
 * Builds the referral panel's widgets and runs what changes in them afterwards. Build fills the
 * view the other methods read, so it has to come first. Open clears what the last visit left, and
 * OpenComplete then picks the claimed or the unclaimed look from the account and shows the code.
 * Copy and Share take the code from its label, so they do nothing while that is empty. The
 * reward's growth and fade are timed from the settings, while the confirmation line has its own
 * fixed time.
 */
#include "platform/ui/PanelReferral.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TermSource.h"
#include "engine/services/Culture.h"
#include "engine/services/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/widgets/SlideDrag.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

namespace {
constexpr const char* kIconCopy = "\xee\x85\x8d";   // U+E14D content_copy
constexpr const char* kIconShare = "\xee\xa0\x8d";  // U+E80D share
constexpr float kDrawerHeight = 760;
constexpr float kDrawerHeader = 150;
// How long the copied or shared confirmation stays, seconds.
constexpr double kConfirmationSeconds = 2.5;

std::string Upper(std::string_view s) {
    std::string out(s);
    // std::toupper is undefined for negative values other than EOF, so each character passes
    // through unsigned char first.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}
}  // namespace

PanelReferral& PanelReferral::Build(PanelKit& k, UserAccountData* userData, engine::Device* device,
                                    Info info) {
    auto [panel, body, header] = k.MakePanel<PanelReferral>(
        "PanelReferral", {.titleTerm = "referral_title"}, userData, device, std::move(info));
    engine::UIBuilder& ui = k.ui();
    const engine::Theme& t = k.theme();
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto& card = ui.Card(body);
    k.Caption(card, "referral_your_code");
    v.code =
        &ui.Value(card, "", {.style = engine::Theme::TextStyle::Figure, .color = t.colors.accent});
    v.tokens = &k.Body(card, "referral_you_get");
    auto& actions = ui.Row(card, {.name = "Actions"});
    v.copy = &ui.Button(actions, {.term = "referral_copy_btn", .icon = kIconCopy});
    v.share = &ui.Button(actions, {.term = "referral_share_btn", .icon = kIconShare});
    v.copied = &k.Caption(card, "referral_copied");
    v.copied->SetColor(t.colors.clockRing);
    v.copied->SetAlpha(0);
    // The reward row grows in once a friend's code is claimed.
    auto& reward = ui.Row(body, {.name = "Reward"});
    v.rewardRow = reward.gameObject().GetComponent<engine::LayoutElement>();
    // A layout element that Row already added is reused, so GrowReward's height does not compete
    // with that of a second one.
    if (v.rewardRow == nullptr)
        v.rewardRow = &reward.gameObject().AddComponent<engine::LayoutElement>();
    v.reward = &ui.Picture(
        reward, {.sprite = ui.Art("token_reward.svg"), .size = {140, 140}, .preserveAspect = true});
    k.Body(reward, "referral_claimed");
    ui.Column(body, {.name = "Rest", .flexible = 1});
    // The drawer hangs from the panel's bottom edge and rises by its own height.
    engine::RectTransform& panelRt = engine::RectTransform::Of(panel.gameObject());
    auto& holder = ui.Place("DrawerHolder", panelRt, {0.5f, 0}, {0, 0}, {0, 0});
    holder.SetAnchors({0, 0}, {1, 0});
    auto& drawerRt = ui.Node("Drawer", &holder);
    // Anchors and pivot both sit on the top edge and the holder has no height, so at offset 0 all
    // 760 units of the drawer lie below the panel's bottom edge.
    drawerRt.SetAnchors({0, 1}, {1, 1});
    drawerRt.SetPivot({0.5f, 1});
    drawerRt.SetSizeDelta({0, kDrawerHeight});
    auto& sheet = ui.Card(drawerRt, {.name = "Sheet", .shadow = true});
    sheet.Stretch();
    auto& drawerHeader = ui.Node("DrawerHeader", &drawerRt);
    drawerHeader.SetAnchors({0, 1}, {1, 1});
    drawerHeader.SetPivot({0.5f, 1});
    drawerHeader.SetSizeDelta({0, kDrawerHeader});
    drawerHeader.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    k.Heading(sheet, "referral_friend_title");
    v.tokensSlide = &k.Body(sheet, "referral_friend_gets");
    v.friendsCode = &ui.Field(sheet, {.placeholderTerm = "referral_code_hint"});
    v.claim = &k.MainAction(sheet, "referral_claim_btn");
    drawerRt.gameObject().AddComponent<SlideDrag>();
    v.drawer = &drawerRt.gameObject().AddComponent<SlideVertical>(true, &drawerHeader);
    v.drawer->SetPanelRect(&panelRt);
    PanelReferral* p = &panel;
    panel.Bind(*v.copy, [p] { p->Copy(); });
    panel.Bind(*v.share, [p] { p->Share(); });
    return panel;
}

void PanelReferral::Initialize(PanelManager* panelManager, const UISettings* settings,
                               PopUpManager* popUpManager) {
    Panel::Initialize(panelManager, settings, popUpManager);
    if (settings != nullptr && _view.drawer != nullptr) {
        _view.drawer->Initialize(*settings);
        // Initialize is meant to run once per panel, since each call that gets here adds another
        // subscription. Through it the panel learns when its drawer is being dragged.
        _view.drawer->OnIsDraggingToggled().Subscribe(
            [this](bool dragging) { SetIsDragging(dragging); });
    }
}

void PanelReferral::OnEnable() {
    if (_view.tokens == nullptr)
        return;  // enabled while it is being built
    _view.tokens->SetArguments(
        {FormatTokens(_info.refersOthersTokens ? _info.refersOthersTokens() : 0)});
    _view.tokensSlide->SetArguments(
        {FormatTokens(_info.referredTokens ? _info.referredTokens() : 0)});
}

void PanelReferral::Open(TransitionTypes type) {
    Panel::Open(type);
    _view.friendsCode->SetTextWithoutNotify("");
    _view.copied->SetAlpha(0);
    // Hidden until OpenComplete has looked at the account, so a reward row from an earlier visit
    // is not seen during the transition.
    _view.rewardRow->gameObject().SetActive(false);
}

void PanelReferral::OpenComplete() {
    Panel::OpenComplete();
    if (_userData == nullptr)
        return;
    if (_userData->ReferralUsed() || _userData->ReferralPending()) {
        _view.drawer->Close(true);
        SetClaimed();
        if (_userData->ReferralPending() && _popUpManager != nullptr)
            _popUpManager->OpenPopUpOneButton(POPUP_TYPE::REFERRAL_PENDING, nullptr);
    } else {
        _view.drawer->Open(false);
        _view.rewardRow->gameObject().SetActive(false);
    }
    ShowCode(_userData->RefCode());
}

void PanelReferral::ShowCode(std::string_view refCode) {
    _view.code->SetText(DisplayCode(refCode));
}

// The base runs first; the drawer then takes the panel's own state, so both block and unblock
// together. The check covers calls made before Build has filled the view.
void PanelReferral::UpdateBlockInteractions() {
    Panel::UpdateBlockInteractions();
    if (_view.drawer != nullptr)
        _view.drawer->SetIsInteractionBlocked(IsInteractionBlocked());
}

// Counts bytes: "abcd1234" becomes "ABCD-1234", and a code of up to four still gets its dash,
// "abc" giving "ABC-". An empty code stays empty, with no dash, which is what Copy and Share test
// for.
std::string PanelReferral::DisplayCode(std::string_view refCode) {
    if (refCode.empty())
        return "";
    const size_t head = std::min<size_t>(4, refCode.size());
    return Upper(refCode.substr(0, head)) + "-" + Upper(refCode.substr(head));
}

std::string PanelReferral::ShareText(std::string_view productName, std::string_view tokens,
                                     std::string_view code) {
    return "You've been invited to play " + std::string(productName) + ". You get " +
           std::string(tokens) + " tokens, if you sign up and enter code " + std::string(code) +
           ".";
}

// The language comes from the canvas the code label sits on; with no label, canvas or term source
// it falls back to "en", where 12500 reads "12,500".
std::string PanelReferral::FormatTokens(int64_t tokens) const {
    const engine::Canvas* canvas = _view.code != nullptr ? _view.code->canvas() : nullptr;
    const engine::ITermSource* terms = canvas != nullptr ? canvas->Root().TermSource() : nullptr;
    const engine::Culture culture(terms != nullptr ? terms->LanguageCode() : "en");
    return culture.FormatN0(tokens);
}

// Needs settings, since both routines read them. They start together and are kept in order by one
// duration: the row grows for DurationClaimSuccessMove and the fade waits that long before it
// begins.
void PanelReferral::SetClaimed() {
    _view.rewardRow->gameObject().SetActive(true);
    StartRoutine(GrowReward());
    StartRoutine(FadeInReward());
}

// Works from the time passed, not a step per frame, so the frame rate does not change the speed.
// With limits 20 and 180 and a duration of 0.5 s, 0.25 s gives p = 0.5 and a height of 100. A
// duration of 0 gives p = 1 and the full height at once.
engine::Routine PanelReferral::GrowReward() {
    const engine::Vector2 limits = _settings->ClaimSuccessRewardHeightLimits;
    const float duration = _settings->DurationClaimSuccessMove;
    const double start = Time().time;
    for (;;) {
        const float p =
            duration > 0
                ? std::clamp(static_cast<float>((Time().time - start) / duration), 0.0f, 1.0f)
                : 1.0f;
        _view.rewardRow->SetPreferredSize(-1, limits.x + (limits.y - limits.x) * p);
        if (p >= 1.0f)
            break;
        co_await engine::NextFrame();
    }
}

engine::Routine PanelReferral::FadeInReward() {
    // Cleared before the wait, so the picture is unseen while the row grows; the fade's own clock
    // starts only after it.
    _view.reward->SetColor(_view.reward->color().WithAlpha(0));
    co_await engine::WaitSeconds(_settings->DurationClaimSuccessMove);
    const float duration = _settings->DurationClaimSuccessAlpha;
    const double start = Time().time;
    for (;;) {
        const float p =
            duration > 0
                ? std::clamp(static_cast<float>((Time().time - start) / duration), 0.0f, 1.0f)
                : 1.0f;
        _view.reward->SetColor(_view.reward->color().WithAlpha(p));
        if (p >= 1.0f)
            break;
        co_await engine::NextFrame();
    }
}

void PanelReferral::Copy() {
    const std::string code = _view.code->text();
    if (_device == nullptr || code.empty())
        return;
    // The player sees whether the code really reached the clipboard.
    const bool copied = _device->SetClipboardText(code);
    // Without this, the earlier routine would still hide the line on its own time: after presses
    // at 0 s and 2 s, the second message would vanish at 2.5 s, after half a second.
    StopRoutine(_confirmation);
    _confirmation =
        StartRoutine(ShowConfirmation(copied ? "referral_copied" : "referral_copy_failed"));
}

void PanelReferral::Share() {
    const std::string code = _view.code->text();
    if (_device == nullptr || code.empty())
        return;
    // The amount quoted is the friend's, not the player's. The text is made now; only the device
    // call waits for the frame's end.
    StartRoutine(ShareAtEndOfFrame(ShareText(
        _info.productName, FormatTokens(_info.referredTokens ? _info.referredTokens() : 0), code)));
}

// Takes the text by value, so the coroutine owns it across the wait; a reference to the caller's
// temporary would dangle.
engine::Routine PanelReferral::ShareAtEndOfFrame(std::string text) {
    co_await engine::EndOfFrame();
    // The desktop's share puts the invitation on the clipboard.
    _device->Share(text);
    StopRoutine(_confirmation);
    _confirmation = StartRoutine(ShowConfirmation("referral_shared"));
}

engine::Routine PanelReferral::ShowConfirmation(std::string term) {
    _view.copied->SetTerm(std::move(term));
    _view.copied->SetAlpha(1);
    co_await engine::WaitSeconds(kConfirmationSeconds);
    _view.copied->SetAlpha(0);
}

}  // namespace kavo
