/*
 * Builds the account-deletion pop-up, with its picture code, code field and countdown, and keeps
 * the countdown and picture up to date. Enabling the pop-up empties the field and starts the
 * countdown, Update runs it down, and each picture accepted by ShowCaptcha starts it afresh.
 */
#include "platform/ui/PopUpDeleteAccount.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "platform/core/DataHelper.h"
#include "platform/ui/PanelKit.h"

namespace kavo {
namespace {

constexpr float kPictureWidth = 600, kPictureHeight = 200;

}  // namespace

PopUpDeleteAccount& PopUpDeleteAccount::Build(PanelKit& k) {
    auto [popUp, card] = k.MakePopUp<PopUpDeleteAccount>("PopUpDeleteAccount",
                                                         {.titleTerm = "delete_account_title"});
    View& v = popUp._view;
    k.Body(card, "delete_account_msg");
    auto& art = k.ui().Column(card, {.name = "Captcha", .expandChildren = false});
    v.imageCaptcha = &k.ui().Picture(art, {.name = "CaptchaImage",
                                           // The field's surface until a picture arrives.
                                           .color = k.theme().colors.surface,
                                           .size = {kPictureWidth, kPictureHeight},
                                           .preserveAspect = true});
    // ShowCaptcha resizes the image itself, so the original box is remembered here; measuring the
    // image instead would let one picture's size affect the next.
    popUp._boxWidth = kPictureWidth;
    popUp._boxHeight = kPictureHeight;
    // Not shrunk: the count changes every second and must not change size with it.
    v.textTimer = &k.ui().Label(card, "delete_code_timer",
                                {.style = engine::Theme::TextStyle::Caption, .shrink = false});
    v.inputCode = &k.ui().Field(card, {.name = "InputCode", .placeholderTerm = "delete_code_hint"});
    v.inputCode->SetCharacterLimit(12);
    auto& row = k.ButtonRow(card);
    v.close = &k.ui().Button(row, {.term = "cancel_btn", .size = {360, -1}});
    v.buttonDelete = &k.ui().Button(row, {.term = "delete_account_btn", .size = {360, -1}});
    PopUpDeleteAccount* p = &popUp;
    v.close->onClick().Subscribe([p] { p->Close(); });
    popUp.gameObject().SetActive(false);
    return popUp;
}

std::string PopUpDeleteAccount::inputCodeText() const {
    return _view.inputCode != nullptr ? _view.inputCode->text() : std::string();
}

void PopUpDeleteAccount::OnEnable() {
    _timeUntilNextCode = DEFAULT_TIME_UNTIL_NEXT_CODE;
    if (_view.inputCode != nullptr)
        _view.inputCode->SetTextWithoutNotify("");
    ShowTimer();
}

void PopUpDeleteAccount::Update() {
    // Clamped so that the last frame cannot go below zero: 0.01 s left minus a 0.016 s frame gives
    // 0. It then stays at 0 until a restart.
    _timeUntilNextCode = std::max(0.0f, _timeUntilNextCode - static_cast<float>(Time().deltaTime));
    ShowTimer();
}

void PopUpDeleteAccount::ShowTimer() {
    if (_view.textTimer != nullptr)
        _view.textTimer->SetReplacement("<time>", DataHelper::GetTimeString(_timeUntilNextCode));
}

void PopUpDeleteAccount::ShowCaptcha(std::shared_ptr<const engine::PixelBuffer> picture) {
    // An unusable picture leaves the old one and the countdown as they were; the size check also
    // keeps the divisions below from dividing by zero.
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0 ||
        _view.imageCaptcha == nullptr)
        return;
    const float w = static_cast<float>(picture->width);
    const float h = static_cast<float>(picture->height);
    // A tall picture keeps the box's width, a wide one its height; never wider than the box.
    const float scale = std::min(h > w ? _boxWidth / w : _boxHeight / h, _boxWidth / w);
    _view.imageCaptcha->SetSprite(engine::Sprite::FromPixels("captcha", std::move(picture)));
    // Replaces the placeholder's surface colour, which would otherwise tint the picture.
    _view.imageCaptcha->SetColor(engine::Color::White());
    auto& rt = engine::RectTransform::Of(_view.imageCaptcha->gameObject());
    // The column lays the image out by its preferred size, so that is changed together with the
    // rectangle.
    if (auto* e = rt.gameObject().GetComponent<engine::LayoutElement>())
        e->SetPreferredSize(w * scale, h * scale);
    rt.SetSizeDelta({w * scale, h * scale});
    _timeUntilNextCode = DEFAULT_TIME_UNTIL_NEXT_CODE;
}

}  // namespace kavo
