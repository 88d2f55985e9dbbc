/*
 * Answers for the login panel from a flag that starts true, and forwards the rest to the borrowed
 * panel manager.
 */
#include "tools/testloop/FirebaseGameLoopSignInPanels.h"

namespace devtools {

bool FirebaseGameLoopSignInPanels::IsPanelOpen(kavo::PanelTypes panelType) const {
    if (panelType == kavo::PanelTypes::Login)
        return _loginOpen;
    return _panels.IsPanelOpen(panelType);
}

kavo::PanelTypes FirebaseGameLoopSignInPanels::CurrentPanelType() const {
    return _loginOpen ? kavo::PanelTypes::Login : _panels.CurrentPanelType();
}

void FirebaseGameLoopSignInPanels::OpenPanel(kavo::PanelTypes panelToOpen,
                                             kavo::TransitionTypes transitionType) {
    _panels.OpenPanel(panelToOpen, transitionType);
}

void FirebaseGameLoopSignInPanels::ClosePanel(kavo::PanelTypes panelToClose,
                                              kavo::TransitionTypes transitionType) {
    // Closing the login panel clears the flag for good: OpenPanel does not set it again, so
    // CurrentPanelType then answers from the real manager.
    if (panelToClose == kavo::PanelTypes::Login)
        _loginOpen = false;
    else
        _panels.ClosePanel(panelToClose, transitionType);
}

}  // namespace devtools
