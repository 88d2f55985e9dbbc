/*
 * Stores the borrowed collaborators for the handlers derived from this one and turns back into a
 * single navigation call, which does nothing while there is no panel manager.
 */
#include "platform/ui/PanelPlatformEvents.h"

#include "platform/ui/PanelManager.h"

namespace kavo {

void PanelPlatformEvents::Initialize(PanelManager* panelManager, PopUpManager* popUpManager,
                                     RESTAPIConnector* restAPI, UserAccountData* userData) {
    _panelManager = panelManager;
    _popUpManager = popUpManager;
    _restAPI = restAPI;
    _userData = userData;
}

void PanelPlatformEvents::ButtonPressedBack() {
    if (_panelManager != nullptr)
        _panelManager->OpenPreviousPanelCloseCurrent(TransitionTypes::Right);
}

}  // namespace kavo
