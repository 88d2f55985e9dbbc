#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/facade/IAuthenticationManager.h"

namespace kavo {

class FirebaseManager;
struct CallFailure;
class IPlatformEventResponseManager;
class ISignInPanelManager;
class ISignUpAnalytics;
class KAVOPlatformManager;
class NetworkStatus;
class UserAccountData;

// Drives the flows around the identity service: the automatic sign-in at start, the back-end
// login after every sign-in and account creation, fetching the back-end user record, moving
// between the sign-in panels, the pop-ups for failures, and the outcome of a renewed sign-in.
//
// The automatic sign-in needs the stored ID token, e-mail and refresh token: it proves them by
// renewing the ID token with the refresh token (the password is never stored). It clears the
// stored session only when the identity service refuses it. When the service cannot be
// reached (no connection, a time-out, a 5xx) or the device is reported offline, or the back end
// does not answer the user-record request that follows (no reply or a 5xx), the session
// is kept, the user stays Unknown, and the sign-in is tried again each time the connectivity
// status reports the connection back (and every kRetryWhileOnlineSeconds while it says the
// device is online, for a service that failed on its own). Every other path ends with
// AttemptedAutoLoginComplete set: missing credentials, a refused sign-in, the user record
// received, or its failure.
// Without a connectivity status nobody would say when the connection is back: the session is
// kept for the next start and this run goes on as a guest.
//
// The collaborators are not owned and each may be missing (the operation that needs it then
// does what is left): they must outlive the manager or be unset first. The manager listens to
// FirebaseManager's events from Initialize until it goes; a reply that arrives after it went
// is dropped. Main thread only.
class AuthenticationManager : public engine::Component, public IAuthenticationManager {
  public:
    AuthenticationManager();
    ~AuthenticationManager() override;

    // --- Wiring ---
    void SetFirebaseManager(FirebaseManager* firebase) { _firebaseManager = firebase; }
    void SetUserData(UserAccountData* userData) { _userData = userData; }
    void SetPlatformManager(KAVOPlatformManager* platform) { _platformManager = platform; }
    void SetPlatformEventResponseManager(IPlatformEventResponseManager* manager) {
        _platformEventResponseManager = manager;
    }
    void SetAnalytics(ISignUpAnalytics* analytics) { _analytics = analytics; }
    // The device's unique identifier, sent with the back-end login.
    void SetUniqueID(std::function<std::string()> uniqueID) { _uniqueID = std::move(uniqueID); }
    // Panels, when the panel manager the facade hands over cannot move between them.
    void SetSignInPanelManager(ISignInPanelManager* panels) { _panelManager = panels; }
    // Says when the connection is back, for an automatic sign-in kept while offline. Once.
    void SetNetworkStatus(NetworkStatus* networkStatus);

    // --- IAuthenticationManager ---
    // Keeps the three references (the panel manager is used for its sign-in panels) and
    // subscribes to the sign-in, account-creation and re-authentication events. Once.
    void Initialize(IPlatformPanelManager* panelManager, IPopUpManager* popUpManager,
                    RESTAPIConnector* restAPI) override;
    void AttemptAutoLogin() override;
    bool AttemptedAutoLoginComplete() const override { return _attemptedAutoLoginComplete; }
    void AttemptedAutoLoginComplete(bool complete) override {
        _attemptedAutoLoginComplete = complete;
    }

    // --- Handlers ---
    void OnFirebaseAutoLoginFail(const std::string& reasonType);
    void OnFirebaseAutoLoginSuccess();
    void OnAutoLoginSuccess(std::string_view responseData);
    void OnAutoLoginFailed(std::string_view responseData);
    void OnFirebaseSignupSuccess();
    void OnFirebaseLoginSuccess();
    void OnUserLoginToDBSuccess(std::string_view data);
    void OnUserLoginToDBFailure(std::string_view data);
    void OnGetUserDataSuccess(std::string_view responseData);
    void OnGetUserDataFailure(std::string_view responseData);
    void OnFirebaseLoginFailed(const std::string& reasonType);
    void OnFirebaseSignupFailure(const std::string& reasonType, const std::string& email,
                                 const std::string& pass);
    void OnReAuthenticateUserSuccess();
    void OnReAuthenticateUserFailed();

    // The failure text of an automatic sign-in that cannot start.
    static constexpr std::string_view kMissingCredentials = "missing credentials";
    // While the device is reported online, a sign-in kept for the connection is tried again
    // after this many seconds (the identity service itself may have failed).
    static constexpr double kRetryWhileOnlineSeconds = 30.0;

    bool AttemptedAutoLogin() const { return _attemptedAutoLogin; }
    // The automatic sign-in could not reach the identity service and waits, with the stored
    // session kept, for the connection to come back.
    bool WaitingForConnection() const { return _waitingForConnection; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    // The back-end login for the user just signed in.
    void SendUserLogin();
    void UnsubscribeAutoLogin();
    // The automatic sign-in could not reach the service: keeps the session and waits.
    void KeepSessionUntilOnline(const std::string& reasonType);
    void OnConnectionBack();
    // The user-record request of the automatic sign-in failed: the back end's refusal ends
    // the sign-in (OnAutoLoginFailed); no answer or a 5xx keeps it and waits.
    void OnAutoLoginCallFailed(const CallFailure& failure);
    void UnsubscribeAll();
    // Wraps a reply callback so that it does nothing once this component is gone.
    std::function<void(std::string_view)> Guarded(
        void (AuthenticationManager::*handler)(std::string_view));

    bool _attemptedAutoLogin = false;
    bool _attemptedAutoLoginComplete = false;
    bool _waitingForConnection = false;
    double _secondsWaiting = 0.0;
    // The error body of the automatic sign-in's user-record request, until its status comes.
    std::string _userRecordError;
    bool _userRecordErrorHeld = false;
    bool _initialized = false;
    IPlatformEventResponseManager* _platformEventResponseManager = nullptr;
    UserAccountData* _userData = nullptr;
    ISignInPanelManager* _panelManager = nullptr;
    IPopUpManager* _popUpManager = nullptr;
    RESTAPIConnector* _restAPI = nullptr;
    NetworkStatus* _networkStatus = nullptr;
    FirebaseManager* _firebaseManager = nullptr;
    KAVOPlatformManager* _platformManager = nullptr;
    ISignUpAnalytics* _analytics = nullptr;
    std::function<std::string()> _uniqueID;

    // Subscriptions to FirebaseManager's events (0: none).
    engine::EventToken _reAuthSuccessToken = 0;
    engine::EventToken _reAuthFailedToken = 0;
    engine::EventToken _signUpSuccessToken = 0;
    engine::EventToken _signUpFailureToken = 0;
    engine::EventToken _loginSuccessToken = 0;
    engine::EventToken _loginFailedToken = 0;
    engine::EventToken _autoLoginSuccessToken = 0;
    engine::EventToken _autoLoginFailedToken = 0;
    std::shared_ptr<AuthenticationManager*> _self;
};

}  // namespace kavo
