/*
 * Gives the tutorial's two buttons one shared handler, which marks the account data first and then
 * asks the panel manager for the next panel.
 */
#include "platform/ui/PanelHowItWorksPlatformEvents.h"

#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelHowItWorks.h"
#include "platform/ui/PanelManager.h"

namespace kavo {

void PanelHowItWorksPlatformEvents::Start() {
    _panel.Bind(*_panel.GetView().buttonSkip, [this] { ButtonPressedDone(); });
    _panel.Bind(*_panel.GetView().buttonGetStarted, [this] { ButtonPressedDone(); });
}

void PanelHowItWorksPlatformEvents::ButtonPressedDone() {
    // Done before the manager check, so the mark is made even when there is no manager to navigate
    // with.
    if (_userData != nullptr)
        _userData->SetUserViewingHowItWorks();
    if (_panelManager == nullptr)
        return;
    if (_panelManager->PreviousPanelType() == PanelTypes::MainMenu) {
        ButtonPressedBack();
        return;
    }
    _panelManager->ClosePanel(PanelTypes::HowItWorks, TransitionTypes::Left);
    _panelManager->OpenPanel(PanelTypes::Register, TransitionTypes::Left);
}

}  // namespace kavo
