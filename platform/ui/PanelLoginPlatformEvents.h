#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "platform/ui/ISignInResponses.h"
#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class IAccountService;
class PanelLogin;

// The sign-in panel's handler: checks what was typed and starts the sign-in.
//
// It remembers, while it is active, the passwords the service refused for the e-mail of the
// last attempt, so trying one of them again is answered at once without asking the service;
// typing another e-mail forgets them. Only their SHA-256 digests are kept, in memory, and they
// go when the panel hides; the password of the attempt under way is forgotten when its answer
// arrives. The panel and the account service (may be null) must outlive the handler.
class PanelLoginPlatformEvents : public PanelPlatformEvents, public ISignInResponses {
  public:
    PanelLoginPlatformEvents(PanelLogin& panel, IAccountService* account)
        : _panelLogin(panel), _account(account) {}

    void ButtonPressedLogin();
    void ButtonPressedForgotPassword();
    void ButtonPressedShowSignUp();
    void ButtonPressedBack() override;
    // The service refused the sign-in for `reasonType` ("incorrect_password", ...).
    void OnLoginFailed(const std::string& reasonType);

    // ISignInResponses: each ends the panel's busy state.
    bool IsHandlerActive() const override;
    void OnGetUserDataSuccess() override;
    void OnGetUserDataFailure() override;
    void OnSignInFailure() override;

    size_t RejectedPasswordCount() const { return _incorrectPasswords.size(); }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void EndBusy();

    PanelLogin& _panelLogin;
    IAccountService* _account;
    std::vector<std::string> _incorrectPasswords;  // digests
    std::string _passwordUsed;                     // the digest of the attempt's password
    std::string _emailUsed;
    engine::EventToken _loginFailed{};
    bool _listening = false;
};

}  // namespace kavo
