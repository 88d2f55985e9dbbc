#pragma once

#include "platform/auth/ISignInPanelManager.h"

namespace devtools {

// Plays the sign-in panel's part for the authentication manager while the test loop signs
// the test account in without the sign-in panels: it reports the login panel as open, so
// the manager goes on from the back-end login to the user record as it does for a player on
// that panel, and hands every other question and move to the real panel manager.
//
// The panel manager is borrowed and must outlive this; so must this the time it is set on
// the authentication manager.
class FirebaseGameLoopSignInPanels final : public kavo::ISignInPanelManager {
  public:
    explicit FirebaseGameLoopSignInPanels(kavo::ISignInPanelManager& panels) : _panels(panels) {}

    bool IsPanelOpen(kavo::PanelTypes panelType) const override;
    kavo::PanelTypes CurrentPanelType() const override;
    void OpenPanel(kavo::PanelTypes panelToOpen, kavo::TransitionTypes transitionType) override;
    void ClosePanel(kavo::PanelTypes panelToClose, kavo::TransitionTypes transitionType) override;

  private:
    kavo::ISignInPanelManager& _panels;
    bool _loginOpen = true;
};

}  // namespace devtools
