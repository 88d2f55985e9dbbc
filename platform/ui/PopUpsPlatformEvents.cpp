/*
 * Keeps the four borrowed pointers for the derived handlers. Nothing is checked here, so a handler
 * must test a pointer before using it.
 */
#include "platform/ui/PopUpsPlatformEvents.h"

namespace kavo {

void PopUpsPlatformEvents::Initialize(PanelManager* panelManager, PopUpManager* popUpManager,
                                      RESTAPIConnector* restAPI, UserAccountData* userData) {
    _panelManager = panelManager;
    _popUpManager = popUpManager;
    _restAPI = restAPI;
    _userData = userData;
}

}  // namespace kavo
