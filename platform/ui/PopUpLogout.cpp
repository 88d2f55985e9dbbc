/*
 * Builds the sign-out question and, when it is confirmed, closes it and calls the injected
 * function with the sign-in panel as the destination.
 */
#include "platform/ui/PopUpLogout.h"

#include "engine/ui/Button.h"
#include "platform/ui/PanelKit.h"

namespace kavo {

PopUpLogout& PopUpLogout::Build(PanelKit& k) {
    auto [popUp, card] = k.MakePopUp<PopUpLogout>("PopUpLogout", {.titleTerm = "logout_title"});
    View& v = popUp._view;
    k.Body(card, "logout_msg");
    auto& row = k.ButtonRow(card);
    v.cancel = &k.ui().Button(row, {.term = "cancel_btn", .size = {360, -1}});
    v.logout = &k.ui().Button(row, {.term = "logout_btn", .size = {360, -1}});
    PopUpLogout* p = &popUp;
    v.logout->onClick().Subscribe([p] { p->ButtonPressedLogout(); });
    v.cancel->onClick().Subscribe([p] { p->Close(); });
    popUp.gameObject().SetActive(false);
    return popUp;
}

void PopUpLogout::ButtonPressedLogout() {
    if (!IsOpen())
        return;
    // Closed before the callback, so this pop-up is already dismissed when the callback changes
    // the panel.
    Close();
    if (_logout)
        _logout(PanelTypes::Login);
}

}  // namespace kavo
