/*
 * Shows a question with an ok and a cancel button, each with an optional callback. Open stores the
 * kind and both callbacks, sets the texts and colours the ok button by kind. Either button then
 * hands its own callback to Press, which runs it and closes the pop-up unless the callback has
 * opened it again.
 */
#include "platform/ui/PopUpTwoButton.h"

#include "engine/core/AsciiText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PopUpCatalogue.h"
#include "platform/ui/PopUpText.h"

namespace kavo {

PopUpTwoButton& PopUpTwoButton::Build(PanelKit& k) {
    auto [popUp, card] = k.MakePopUp<PopUpTwoButton>("PopUpTwoButton", {});
    View v;
    v.message = &k.Message(card);
    auto& row = k.ButtonRow(card);
    v.close = &k.ui().Button(row, {.term = "cancel_btn", .size = {380, -1}});
    v.ok = &k.ui().Button(row,
                          {.term = "ok_btn", .kind = engine::ButtonKind::Main, .size = {380, -1}});
    v.closeLabel = engine::UIBuilder::ButtonLabel(*v.close);
    v.okLabel = engine::UIBuilder::ButtonLabel(*v.ok);
    v.okBackground = engine::UIBuilder::ButtonBackground(*v.ok);
    // The two fills are copied from the theme at build time, and Open picks between them.
    popUp._okFill = k.theme().colors.tryAgainFill;
    popUp._okDangerFill = k.theme().colors.dangerFill;
    popUp.SetView(v);
    popUp.gameObject().SetActive(false);
    return popUp;
}

void PopUpTwoButton::SetView(View view) {
    _view = view;
    if (_view.ok != nullptr)
        _view.ok->onClick().Subscribe([this] { ButtonPressedOk(); });
    if (_view.close != nullptr)
        _view.close->onClick().Subscribe([this] { ButtonPressedClose(); });
    // The cancel label is set once here; Open changes only the message and the ok label.
    popuptext::SetTerm(_view.closeLabel, "cancel_btn");
}

void PopUpTwoButton::Open(POPUP_TYPE popupType, std::string_view messageLocalizationTerm,
                          std::string_view okBtnLocalizationTerm, TextCallback callbackBtn1,
                          TextCallback callbackBtn2) {
    Open(popupType, messageLocalizationTerm, {}, okBtnLocalizationTerm, std::move(callbackBtn1),
         std::move(callbackBtn2));
}

void PopUpTwoButton::Open(POPUP_TYPE popupType, std::string_view messageLocalizationTerm,
                          const std::vector<std::string>& subStrings,
                          std::string_view okBtnLocalizationTerm, TextCallback callbackBtn1,
                          TextCallback callbackBtn2) {
    _popUpType = popupType;
    _callbackBtn1 = std::move(callbackBtn1);
    _callbackBtn2 = std::move(callbackBtn2);
    popuptext::SetTerm(_view.message, messageLocalizationTerm);
    popuptext::FillPlaceholders(_view.message, subStrings);
    popuptext::SetTerm(_view.okLabel, okBtnLocalizationTerm);
    // Painted at every opening, since the button is reused and would otherwise keep the danger
    // fill of an earlier destructive question.
    if (_view.okBackground != nullptr)
        engine::UIBuilder::PaintFilledPill(
            *_view.okBackground,
            PopUpCatalogue::IsDestructive(popupType) ? _okDangerFill : _okFill);
}

void PopUpTwoButton::ButtonPressedOk() {
    // The callback is taken out of the member before it runs, because it may open this pop-up
    // again and store a new one there.
    Press(std::exchange(_callbackBtn1, nullptr));
}

void PopUpTwoButton::ButtonPressedClose() {
    Press(std::exchange(_callbackBtn2, nullptr));
}

void PopUpTwoButton::Press(TextCallback callback) {
    if (!IsOpen())
        return;
    const uint64_t shown = _openCount;
    if (callback)
        callback(std::string());
    // If the count was 7 before the callback and is 8 now, the pop-up shows a new question.
    // Returning here keeps that question and its two callbacks, which the lines below would drop.
    if (_openCount != shown)
        return;
    // The button that was not pressed still has its callback stored, so both are cleared and
    // nothing they captured outlives the question.
    _callbackBtn1 = nullptr;
    _callbackBtn2 = nullptr;
    Close();
}

std::string PopUpTwoButton::PopUpEventName() const {
    if (_popUpType == POPUP_TYPE::NONE)
        return PopUp::PopUpEventName();
    // The kind is not reset by Press, so the closing is recorded under the same name as the
    // opening.
    return engine::ToLowerAscii(PopUpCatalogue::Of(_popUpType).name);
}

}  // namespace kavo
