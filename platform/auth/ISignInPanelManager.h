#pragma once

#include "platform/facade/PanelTypes.h"
#include "platform/facade/TransitionTypes.h"

namespace kavo {

// What the authentication manager asks of the panel manager to move between the sign-in
// panels. The panel manager implements it beside IPlatformPanelManager; the authentication
// manager finds it on the panel manager the facade hands over.
class ISignInPanelManager {
  public:
    virtual ~ISignInPanelManager() = default;

    // Whether a panel of this type is open.
    virtual bool IsPanelOpen(PanelTypes panelType) const = 0;
    // The type of the panel opened most recently.
    virtual PanelTypes CurrentPanelType() const = 0;
    virtual void OpenPanel(PanelTypes panelToOpen, TransitionTypes transitionType) = 0;
    virtual void ClosePanel(PanelTypes panelToClose, TransitionTypes transitionType) = 0;
};

}  // namespace kavo
