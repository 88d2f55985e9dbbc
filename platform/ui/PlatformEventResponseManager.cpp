/*
 * Gives every registered handler the same collaborators once, then forwards the results of account
 * requests to whichever sign-in handler Receiver picks. The lists and collaborators must be set
 * before InitializeHandlers runs, because a later change isn't passed on.
 */
#include "platform/ui/PlatformEventResponseManager.h"

#include "platform/ui/ISignInResponses.h"
#include "platform/ui/PanelPlatformEvents.h"
#include "platform/ui/PopUpsPlatformEvents.h"

namespace kavo {

void PlatformEventResponseManager::InitializeHandlers() {
    if (_initialized)
        return;
    // Set before the loops, so a call that comes back in from a handler's Initialize returns at
    // once.
    _initialized = true;
    for (PanelPlatformEvents* h : _panelEventHandlers) {
        if (h != nullptr)
            h->Initialize(_c.panelManager, _c.popUpManager, _c.restAPI, _c.userData);
    }
    for (PanelPlatformEvents* h : _layerEventHandlers) {
        if (h != nullptr)
            h->Initialize(_c.panelManager, _c.popUpManager, _c.restAPI, _c.userData);
    }
    for (PopUpsPlatformEvents* h : _popupEventHandlers) {
        if (h != nullptr)
            h->Initialize(_c.panelManager, _c.popUpManager, _c.restAPI, _c.userData);
    }
}

// Asked afresh for every answer, so what counts is the panel active when the answer arrives, not
// when the request was sent. On null the answer is dropped.
ISignInResponses* PlatformEventResponseManager::Receiver() const {
    if (_panelLoginEventHandler != nullptr)
        return _panelLoginEventHandler->IsHandlerActive() ? _panelLoginEventHandler : nullptr;
    if (_panelRegisterEventHandler != nullptr && _panelRegisterEventHandler->IsHandlerActive())
        return _panelRegisterEventHandler;
    return nullptr;
}

void PlatformEventResponseManager::OnGetUserDataSuccess() {
    if (ISignInResponses* r = Receiver())
        r->OnGetUserDataSuccess();
}

void PlatformEventResponseManager::OnGetUserDataFailure() {
    if (ISignInResponses* r = Receiver())
        r->OnGetUserDataFailure();
}

void PlatformEventResponseManager::OnUserLoginFailure() {
    if (ISignInResponses* r = Receiver())
        r->OnSignInFailure();
}

}  // namespace kavo
