#pragma once

#include <string>

#include "engine/core/Event.h"
#include "platform/ui/ISignInResponses.h"
#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class IAccountService;
class ISignInAnalytics;
class PanelRegister;

// The sign-up panel's handler: checks what was typed and starts the account's creation. The
// first time the player finishes typing an e-mail it asks them, once, to make sure the
// address is right, since the verification mail goes there. The panel and the account
// service (may be null) must outlive the handler.
class PanelRegisterPlatformEvents : public PanelPlatformEvents, public ISignInResponses {
  public:
    // The analytics (may be null) must outlive the handler too.
    PanelRegisterPlatformEvents(PanelRegister& panel, IAccountService* account,
                                ISignInAnalytics* analytics = nullptr)
        : _panelRegister(panel), _account(account), _analytics(analytics) {}

    void ButtonPressedSignUp();
    void ButtonPressedShowLogin();
    void ButtonPressedBack() override;
    void OnEmailEndEdit(const std::string& text);

    // ISignInResponses: each ends the panel's busy state.
    bool IsHandlerActive() const override;
    void OnGetUserDataSuccess() override;
    void OnGetUserDataFailure() override;
    void OnSignInFailure() override;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void EndBusy();

    PanelRegister& _panelRegister;
    IAccountService* _account;
    ISignInAnalytics* _analytics;
    bool _alreadyShownEmailEnsurePop = false;
    engine::EventToken _signUpFailure{};
    bool _listening = false;
};

}  // namespace kavo
