#pragma once

#include "engine/core/Component.h"

namespace kavo {

class PanelManager;
class PopUpManager;
class RESTAPIConnector;
class UserAccountData;

// The base of every panel's event handler (one handler per panel). It receives its
// collaborators from the platform's event response manager at start; a panel's back button
// is always wired to the virtual ButtonPressedBack, so a handler that overrides it changes
// what back means for its panel. The collaborators are borrowed and may be null.
class PanelPlatformEvents : public engine::Component {
  public:
    virtual void Initialize(PanelManager* panelManager, PopUpManager* popUpManager,
                            RESTAPIConnector* restAPI, UserAccountData* userData);
    // Back: the panel closed last comes back from the left, this one leaves to the right.
    virtual void ButtonPressedBack();

  protected:
    PanelManager* _panelManager = nullptr;
    PopUpManager* _popUpManager = nullptr;
    RESTAPIConnector* _restAPI = nullptr;
    UserAccountData* _userData = nullptr;
};

}  // namespace kavo
