#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "platform/rest/IPlatformEventResponseManager.h"

namespace kavo {

class ISignInResponses;
class PanelManager;
class PanelPlatformEvents;
class PopUpManager;
class PopUpsPlatformEvents;
class RESTAPIConnector;
class UserAccountData;

// Hands the panel, layer and pop-up handlers their collaborators at start, and routes the
// ends of the account requests to the sign-in panel that waits for them: to the sign-in
// handler when one is assigned (and only if its panel is active), otherwise to the sign-up
// handler if its panel is active. Everything is borrowed and may be null. Main thread only.
class PlatformEventResponseManager : public engine::Component,
                                     public IPlatformEventResponseManager {
  public:
    struct Collaborators {
        PanelManager* panelManager = nullptr;
        PopUpManager* popUpManager = nullptr;
        RESTAPIConnector* restAPI = nullptr;
        UserAccountData* userData = nullptr;
    };

    void SetCollaborators(Collaborators c) { _c = c; }
    void SetPanelEventHandlers(std::vector<PanelPlatformEvents*> handlers) {
        _panelEventHandlers = std::move(handlers);
    }
    // The layers' handlers are panel handlers of their own kind.
    void SetLayerEventHandlers(std::vector<PanelPlatformEvents*> handlers) {
        _layerEventHandlers = std::move(handlers);
    }
    void SetPopUpEventHandlers(std::vector<PopUpsPlatformEvents*> handlers) {
        _popupEventHandlers = std::move(handlers);
    }
    void SetSignInHandlers(ISignInResponses* login, ISignInResponses* registerHandler) {
        _panelLoginEventHandler = login;
        _panelRegisterEventHandler = registerHandler;
    }

    // Initialises every panel handler, then every layer handler, then every pop-up handler,
    // each in list order. Runs at start; later calls do nothing.
    void InitializeHandlers();

    void OnGetUserDataSuccess() override;
    void OnGetUserDataFailure() override;
    void OnUserLoginFailure();

  protected:
    void Start() override { InitializeHandlers(); }

  private:
    // The handler that hears the answer now, or null.
    ISignInResponses* Receiver() const;

    Collaborators _c;
    std::vector<PanelPlatformEvents*> _panelEventHandlers;
    ISignInResponses* _panelRegisterEventHandler = nullptr;
    ISignInResponses* _panelLoginEventHandler = nullptr;
    std::vector<PanelPlatformEvents*> _layerEventHandlers;
    std::vector<PopUpsPlatformEvents*> _popupEventHandlers;
    bool _initialized = false;
};

}  // namespace kavo
