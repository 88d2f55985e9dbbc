#include "platform/ui/PopUpUpdateApp.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "platform/ui/PopUpText.h"

namespace kavo {

void PopUpUpdateApp::SetView(View view) {
    _view = view;
    if (_view.update != nullptr)
        _view.update->onClick().Subscribe([this] { ButtonPressedUpdate(); });
    popuptext::SetTerm(_view.title, "update_app_title");
    popuptext::SetTerm(_view.message, "update_app_msg");
    popuptext::SetTerm(_view.buttonLabel, "update_app_btn");
}

void PopUpUpdateApp::ButtonPressedUpdate() {
    if (!IsOpen())
        return;
    if (_openStore && !_openStore())
        engine::Log::Warning("PopUpUpdateApp: the store page could not be opened");
    Close();
}

}  // namespace kavo
