#pragma once

#include <functional>

#include "engine/core/Routine.h"
#include "platform/facade/PanelTypes.h"
#include "platform/ui/CaptchaSource.h"
#include "platform/ui/PopUpsPlatformEvents.h"

namespace kavo {

class PopUpDeleteAccount;

// The deletion pop-up's handler: fetches a picture code each time the pop-up shows (and
// when the code has run out), asks once more before deleting, and signs the player out to
// the sign-up panel once the back end deleted the account.
class PopUpDeletePlatformEvents : public PopUpsPlatformEvents {
  public:
    // Signs the player out and opens the panel given (the facade's LogoutUser).
    using Logout = std::function<void(PanelTypes destPanel)>;

    // The pop-up must outlive the handler.
    PopUpDeletePlatformEvents(PopUpDeleteAccount& popUp, CaptchaSource source, Logout logout)
        : _popUpDelete(popUp), _source(std::move(source)), _logout(std::move(logout)) {}

    void ButtonPressedDelete();
    // Starts fetching a new picture code.
    void RequestCaptcha();
    // How many picture codes were asked for, fetched or not.
    int CaptchaRequests() const { return _captchaRequests; }

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    engine::Routine FetchCaptcha();
    void DeleteAccount();

    PopUpDeleteAccount& _popUpDelete;
    CaptchaSource _source;
    Logout _logout;
    int _captchaRequests = 0;
};

}  // namespace kavo
