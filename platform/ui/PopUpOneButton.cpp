/*
 * Shows one message with one button, reused for many kinds of message. Each Open overload stores
 * the callback and the kind and sets both labels, and it must follow the base Open that shows the
 * pop-up, because OnEnable clears the labels. The button leads to Close, which runs the callback
 * before hiding.
 */
#include "platform/ui/PopUpOneButton.h"

#include "engine/core/AsciiText.h"
#include "engine/ui/Button.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PopUpCatalogue.h"
#include "platform/ui/PopUpText.h"

namespace kavo {

PopUpOneButton& PopUpOneButton::Build(PanelKit& k) {
    auto [popUp, card] = k.MakePopUp<PopUpOneButton>("PopUpOneButton", {});
    View v;
    v.message = &k.Message(card);
    v.button = &k.ui().Button(k.ButtonRow(card), {.term = "ok_btn", .size = {420, -1}});
    v.buttonLabel = engine::UIBuilder::ButtonLabel(*v.button);
    popUp.SetView(v);
    popUp.gameObject().SetActive(false);
    return popUp;
}

void PopUpOneButton::SetView(View view) {
    _view = view;
    // Each call adds a subscription, so a second call with the same button would make one press
    // close twice.
    if (_view.button != nullptr)
        _view.button->onClick().Subscribe([this] { Close(); });
}

void PopUpOneButton::Open(POPUP_TYPE popupType, TextCallback callbackBtn1) {
    _callbackBtn1 = std::move(callbackBtn1);
    _popUpType = popupType;
    popuptext::SetTerm(_view.message, PopUpCatalogue::Of(popupType).messageTerm);
    popuptext::SetTerm(_view.buttonLabel, "ok_btn");
}

void PopUpOneButton::Open(POPUP_TYPE popupType, std::string_view messageLocalizationTerm,
                          const std::vector<std::string>& subStrings,
                          std::string_view okBtnLocalizationTerm, TextCallback callbackBtn1) {
    _callbackBtn1 = std::move(callbackBtn1);
    _popUpType = popupType;
    popuptext::SetTerm(_view.message, messageLocalizationTerm);
    // Must follow SetTerm, which resets the label's arguments.
    popuptext::FillPlaceholders(_view.message, subStrings);
    popuptext::SetTerm(_view.buttonLabel, okBtnLocalizationTerm);
}

void PopUpOneButton::Open(POPUP_TYPE /*popupType*/, std::string messageStr,
                          std::string_view okBtnLocalizationTerm, TextCallback callbackBtn1) {
    _callbackBtn1 = std::move(callbackBtn1);
    // With NONE stored, PopUpEventName falls back to the base class's name.
    _popUpType = POPUP_TYPE::NONE;
    popuptext::SetPlain(_view.message, std::move(messageStr));
    popuptext::SetTerm(_view.buttonLabel, okBtnLocalizationTerm);
}

void PopUpOneButton::Close() {
    if (!IsOpen())
        return;
    const uint64_t shown = _openCount;
    // Taken out first: the callback may open this pop-up again with a callback of its own.
    TextCallback callback = std::exchange(_callbackBtn1, nullptr);
    if (callback)
        callback(std::string());
    // A changed count means the callback opened this pop-up again. If it was 3 before the callback
    // and is 4 now, hiding would remove the new message, so the pop-up is left shown with its new
    // callback.
    if (_openCount != shown)
        return;
    PopUp::Close();
}

std::string PopUpOneButton::PopUpEventName() const {
    if (_popUpType == POPUP_TYPE::NONE)
        return PopUp::PopUpEventName();
    return engine::ToLowerAscii(PopUpCatalogue::Of(_popUpType).name);
}

void PopUpOneButton::OnEnable() {
    popuptext::SetTerm(_view.message, "");
    popuptext::SetTerm(_view.buttonLabel, "");
}

void PopUpOneButton::OnDisable() {
    // Covers hiding by a way other than Close, so that an old callback and whatever it captured do
    // not linger.
    _callbackBtn1 = nullptr;
}

}  // namespace kavo
