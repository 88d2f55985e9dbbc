#pragma once

namespace kavo {

class IPlatformPanelManager;
class IPopUpManager;
class RESTAPIConnector;

// What the platform facade asks of the authentication manager.
class IAuthenticationManager {
  public:
    virtual ~IAuthenticationManager() = default;

    // Once, while the facade takes in the product data; each collaborator may be null.
    virtual void Initialize(IPlatformPanelManager* panelManager, IPopUpManager* popUpManager,
                            RESTAPIConnector* restAPI) = 0;
    // Tries the automatic sign-in with the stored credentials (once per process).
    virtual void AttemptAutoLogin() = 0;
    // Whether the automatic sign-in attempt has ended, one way or the other.
    virtual bool AttemptedAutoLoginComplete() const = 0;
    virtual void AttemptedAutoLoginComplete(bool complete) = 0;
};

// Whether the authentication service client is ready for use.
class IAuthServiceStatus {
  public:
    virtual ~IAuthServiceStatus() = default;

    virtual bool SafeToUse() const = 0;
    virtual bool Initialized() const = 0;
};

}  // namespace kavo
