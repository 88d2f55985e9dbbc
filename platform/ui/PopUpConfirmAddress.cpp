#include "platform/ui/PopUpConfirmAddress.h"

#include "engine/ui/Button.h"
#include "platform/ui/PopUpText.h"

namespace kavo {

void PopUpConfirmAddress::SetView(View view) {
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
    auto callback = std::exchange(_callback, nullptr);
    const uint64_t shown = _openCount;
    if (callback)
        callback();
    if (_openCount == shown)
        Close();
}

void PopUpConfirmAddress::ButtonPressedClose() {
    _callback = nullptr;
    Close();
}

}  // namespace kavo
