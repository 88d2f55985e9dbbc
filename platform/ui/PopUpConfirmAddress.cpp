/*
 * Shows a wallet address with a message and runs a stored callback if the player confirms. Build
 * creates the hidden pop-up and SetView attaches the button handlers; SetInfo must then supply the
 * address, message and callback, and it does not open the pop-up itself. Each button clears the
 * callback, so one request is confirmed at most once.
 */
#include "platform/ui/PopUpConfirmAddress.h"

#include "engine/ui/Button.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PopUpText.h"

namespace kavo {

PopUpConfirmAddress& PopUpConfirmAddress::Build(PanelKit& k) {
    auto [popUp, card] = k.MakePopUp<PopUpConfirmAddress>("PopUpConfirmAddress", {});
    View v;
    v.message = &k.Message(card);
    v.address = &k.ui().Value(card, "",
                              {.name = "Address",
                               .style = engine::Theme::TextStyle::Caption,
                               .color = k.theme().colors.accent,
                               .shrink = false});
    auto& row = k.ButtonRow(card);
    v.close = &k.ui().Button(row, {.term = "cancel_btn", .size = {380, -1}});
    v.ok = &k.ui().Button(
        row, {.term = "confirm_btn", .kind = engine::ButtonKind::Main, .size = {380, -1}});
    v.closeLabel = engine::UIBuilder::ButtonLabel(*v.close);
    v.okLabel = engine::UIBuilder::ButtonLabel(*v.ok);
    popUp.SetView(v);
    popUp.gameObject().SetActive(false);
    return popUp;
}

void PopUpConfirmAddress::SetView(View view) {
    // Each call subscribes the handlers again, so it is meant to run once per set of buttons, as
    // Build does.
    _view = view;
    if (_view.ok != nullptr)
        _view.ok->onClick().Subscribe([this] { ButtonPressedOk(); });
    if (_view.close != nullptr)
        _view.close->onClick().Subscribe([this] { ButtonPressedClose(); });
    popuptext::SetTerm(_view.okLabel, "confirm_btn");
    popuptext::SetTerm(_view.closeLabel, "cancel_btn");
}

void PopUpConfirmAddress::SetInfo(std::string address, std::string_view messageLocalizationTerm,
                                  std::function<void()> callback) {
    // The address is shown exactly as typed: it is what the player checks.
    popuptext::SetPlain(_view.address, std::move(address));
    popuptext::SetTerm(_view.message, messageLocalizationTerm);
    _callback = std::move(callback);
}

void PopUpConfirmAddress::ButtonPressedOk() {
    if (!IsOpen())
        return;
    // Taken out before it runs, so a callback that calls SetInfo for a new request does not have
    // its new callback wiped afterwards.
    auto callback = std::exchange(_callback, nullptr);
    const uint64_t shown = _openCount;
    if (callback)
        callback();
    // If the callback opened this pop-up again, the count went from, say, 3 to 4, and closing now
    // would hide the new request.
    if (_openCount == shown)
        Close();
}

void PopUpConfirmAddress::ButtonPressedClose() {
    // Dropped so that a declined request cannot be confirmed later.
    _callback = nullptr;
    Close();
}

}  // namespace kavo
