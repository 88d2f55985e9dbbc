#pragma once

#include "engine/core/Component.h"

namespace kavo {

class PanelManager;
class PopUpManager;
class RESTAPIConnector;
class UserAccountData;

// The base of the pop-ups' event handlers (sign-out, account deletion, password reset): the
// collaborators they act through, handed over by the platform's event response manager at
// its start. Each is borrowed and may be null.
class PopUpsPlatformEvents : public engine::Component {
  public:
    virtual void Initialize(PanelManager* panelManager, PopUpManager* popUpManager,
                            RESTAPIConnector* restAPI, UserAccountData* userData);

  protected:
    PanelManager* _panelManager = nullptr;
    PopUpManager* _popUpManager = nullptr;
    RESTAPIConnector* _restAPI = nullptr;
    UserAccountData* _userData = nullptr;
};

}  // namespace kavo
