#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "platform/facade/PanelTypes.h"
#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class IAccountService;
class PanelVerifyEmail;

// The verification panel's handler: resends the e-mail, checks again whether the address is
// verified, or signs the player out to start over with another address.
class PanelVerifyEmailPlatformEvents : public PanelPlatformEvents {
  public:
    // Signs the player out and opens the panel given (the facade's LogoutUser).
    using Logout = std::function<void(PanelTypes destPanel)>;

    // The panel and the account service (may be null) must outlive the handler.
    PanelVerifyEmailPlatformEvents(PanelVerifyEmail& panel, IAccountService* account, Logout logout)
        : _panelVerify(panel), _account(account), _logout(std::move(logout)) {}

    void ButtonPressedSignUpNewUser();
    void ButtonPressedResend();
    void ButtonPressedCheckAgain();
    void ButtonPressedBack() override;
    void OnEmailVerificationStatus(bool verified);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    PanelVerifyEmail& _panelVerify;
    IAccountService* _account;
    Logout _logout;
    engine::EventToken _status{};
    bool _listening = false;
};

}  // namespace kavo
