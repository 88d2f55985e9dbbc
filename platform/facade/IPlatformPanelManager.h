#pragma once

#include "engine/core/Math.h"
#include "platform/facade/PanelTypes.h"
#include "platform/rest/IPanelManager.h"

namespace kavo {

// What the platform facade and the system manager ask of the panel manager, besides
// refreshing the numbers on the open panels.
class IPlatformPanelManager : public IPanelManager {
  public:
    // The pause button of the game's front overlay.
    virtual void ShowPlatformPauseButton() = 0;
    virtual void HidePlatformPauseButton() = 0;
    // Closes every panel and shows the forced-update pop-up over the game's front.
    virtual void ShowGameFrontAndUpgradePopUp() = 0;
    // The panel side of signing out, after the account was cleared; towards destPanel.
    virtual void Logout(PanelTypes destPanel) = 0;
    // Tints the platform's floating button.
    virtual void SetPlatformButtonColor(engine::Color color) = 0;
};

}  // namespace kavo
