/*
 * Builds the forced-update pop-up and runs its one button. Build makes the widgets, passes them to
 * SetView, which subscribes the click and sets the texts, and leaves the object inactive. A press
 * then goes through the store opener, if one is set, and on to Close.
 */
#include "platform/ui/PopUpUpdateApp.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PopUpText.h"

namespace kavo {

PopUpUpdateApp& PopUpUpdateApp::Build(PanelKit& k) {
    auto [popUp, card] = k.MakePopUp<PopUpUpdateApp>("PopUpUpdateApp", {});
    View v;
    v.title = &k.Heading(card, "update_app_title");
    v.message = &k.Message(card);
    v.update = &k.ui().Button(
        k.ButtonRow(card),
        {.term = "update_app_btn", .kind = engine::ButtonKind::Main, .size = {560, -1}});
    v.buttonLabel = engine::UIBuilder::ButtonLabel(*v.update);
    popUp.SetView(v);
    popUp.gameObject().SetActive(false);
    return popUp;
}

void PopUpUpdateApp::SetView(View view) {
    _view = view;
    if (_view.update != nullptr)
        _view.update->onClick().Subscribe([this] { ButtonPressedUpdate(); });
    popuptext::SetTerm(_view.title, "update_app_title");
    popuptext::SetTerm(_view.message, "update_app_msg");
    popuptext::SetTerm(_view.buttonLabel, "update_app_btn");
}

void PopUpUpdateApp::ButtonPressedUpdate() {
    // A press that arrives while the pop-up is not open must not open the store page.
    if (!IsOpen())
        return;
    if (_openStore && !_openStore())
        engine::Log::Warning("PopUpUpdateApp: the store page could not be opened");
    // Reached even when the opener returned false: a refusal is only logged.
    Close();
}

}  // namespace kavo
