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
class IPlatformEventResponseManager;
class ISignInPanelManager;
class ISignUpAnalytics;
class KAVOPlatformManager;
class UserAccountData;

// Drives the flows around the identity service: the automatic sign-in at start, the back-end
// login after every sign-in and account creation, fetching the back-end user record, moving
// between the sign-in panels, the pop-ups for failures, and the outcome of a renewed sign-in.
//
// The automatic sign-in runs at most once per process and needs the stored ID token, e-mail
// and refresh token: it proves them by renewing the ID token with the refresh token (the
// password is never stored). Every path ends with AttemptedAutoLoginComplete set: a failure
// before signing in, a failed sign-in, the user record received, or its failure.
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
    void SetUniqueID(std::function<std::string()> uniqueID) { uniqueID_ = std::move(uniqueID); }
    // Panels, when the panel manager the facade hands over cannot move between them.
    void SetSignInPanelManager(ISignInPanelManager* panels) { _panelManager = panels; }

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

    bool AttemptedAutoLogin() const { return _attemptedAutoLogin; }

  protected:
    void OnDestroy() override;

  private:
    // The back-end login for the user just signed in.
    void SendUserLogin();
    void UnsubscribeAutoLogin();
    void UnsubscribeAll();
    // Wraps a reply callback so that it does nothing once this component is gone.
    std::function<void(std::string_view)> Guarded(
        void (AuthenticationManager::*handler)(std::string_view));

    bool _attemptedAutoLogin = false;
    bool _attemptedAutoLoginComplete = false;
    bool initialized_ = false;
    IPlatformEventResponseManager* _platformEventResponseManager = nullptr;
    UserAccountData* _userData = nullptr;
    ISignInPanelManager* _panelManager = nullptr;
    IPopUpManager* _popUpManager = nullptr;
    RESTAPIConnector* _restAPI = nullptr;
    FirebaseManager* _firebaseManager = nullptr;
    KAVOPlatformManager* _platformManager = nullptr;
    ISignUpAnalytics* _analytics = nullptr;
    std::function<std::string()> uniqueID_;

    // Subscriptions to FirebaseManager's events (0: none).
    engine::EventToken reAuthSuccessToken_ = 0;
    engine::EventToken reAuthFailedToken_ = 0;
    engine::EventToken signUpSuccessToken_ = 0;
    engine::EventToken signUpFailureToken_ = 0;
    engine::EventToken loginSuccessToken_ = 0;
    engine::EventToken loginFailedToken_ = 0;
    engine::EventToken autoLoginSuccessToken_ = 0;
    engine::EventToken autoLoginFailedToken_ = 0;
    std::shared_ptr<AuthenticationManager*> self_;
};

}  // namespace kavo
