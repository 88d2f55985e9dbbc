#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/account/AuthServiceClient.h"
#include "platform/facade/IAuthenticationManager.h"
#include "platform/rest/IFirebaseManager.h"

namespace engine {
class Scene;
}

namespace kavo {

class ProtectedPreferences;
class UserAccountData;

// The platform's side of the identity service: it creates accounts, signs in, renews the ID
// token, re-authenticates, sends and checks verification e-mails and sends password-reset
// e-mails through the auth service client, and turns the client's results into events.
//
// Results are only stored when they arrive; the events are raised from the per-frame step,
// exactly one kind per frame, in this order of precedence: a sign-in result, an account
// creation result, the automatic verification e-mail, recording a sent verification e-mail,
// a re-authentication success, a re-authentication failure, a verification status. A result
// that has arrived holds the lower kinds back until it is delivered.
//
// What stays on the device of a signed-in user is the ID token, the e-mail and the service's
// refresh token (enciphered, in the account record); the password lives in memory only for
// the sign-in or account creation that uses it and is forgotten once its outcome is
// delivered. Re-authentication and the verification check use the refresh token.
//
// The events are shared by the whole app (static); listeners are called in the order they
// subscribed and must unsubscribe before they go. The collaborators are not owned: the
// client, the account record and the preferences must outlive the component, or every
// result still in flight when the component goes is dropped. Main thread only.
class FirebaseManager : public engine::Component,
                        public IFirebaseManager,
                        public IAuthServiceStatus {
  public:
    using Callback = AuthServiceClient::Callback;

    FirebaseManager();
    ~FirebaseManager() override;

    // The scene's manager: the registered one, else the first in the scene, else a new
    // object "FirebaseManager" holding a new, unwired manager.
    static FirebaseManager& Instance(engine::Scene& scene);

    // --- Wiring, before the component starts (each may be null: nothing here works then) ---
    void SetAuthClient(AuthServiceClient* client) { _client = client; }
    void SetUserData(UserAccountData* userData) { _userData = userData; }
    // The store of the once-per-address record of the verification e-mail.
    void SetPreferences(ProtectedPreferences* prefs) { _prefs = prefs; }

    // --- Events ---
    // A sign-in completed and its ID token is stored.
    static inline engine::Event<> OnLoginSuccess;
    // A sign-in failed, with the reason word (see SignInFailureReason).
    static inline engine::Event<const std::string&> OnLoginFailed;
    // An account was created and its ID token is stored.
    static inline engine::Event<> OnSignUpSuccess;
    // Account creation failed: the reason word, the e-mail and the password of the attempt.
    static inline engine::Event<const std::string&, const std::string&, const std::string&>
        OnSignUpFailure;
    static inline engine::Event<> OnReAuthenticateUserSuccess;
    static inline engine::Event<> OnReAuthenticateUserFailed;
    // The outcome of a verification check: whether the e-mail is verified.
    static inline engine::Event<bool> OnEmailVerificationStatus;

    // --- Operations ---
    // Nothing when the client is not ready or either text is empty.
    void signInUser(std::string_view email, std::string_view password);
    // The automatic sign-in's proof: signs the stored user in again with the stored refresh
    // token; the outcome is raised as a sign-in's. Nothing when the client is not ready or
    // either text is empty.
    void signInUserWithRefreshToken(std::string_view email, std::string_view refreshToken);
    // Nothing when the client is not ready.
    void createUserAccount(std::string_view email, std::string_view password);
    // Renews the sign-in with the stored refresh token and looks the account up; raises
    // OnEmailVerificationStatus. Nothing without an auth user with an e-mail, or without a
    // stored refresh token.
    void CheckEmailVerification();
    // Sends the signed-in user the verification e-mail (no once-per-address check here).
    // `onDone`, when given, hears the outcome of a request that was sent.
    void SendVerficationEmail(Callback onDone = {});
    // Sends the password-reset e-mail; no event is raised. `onDone`, when given, hears the
    // outcome of a request that was sent.
    void SendForgotPasswordEmail(std::string_view emailAddress, Callback onDone = {});
    // Renews the sign-in of the current auth user with `credential`, the stored refresh
    // token. An empty text or a client that is not ready is a failure (raised in the next
    // frame). While one renewal runs, further requests join it.
    void ReAuthenticateUser(std::string_view username, std::string_view credential) override;
    // Whether the verification e-mail of the auth user's address went out on this device.
    bool SentVerificationEmailAlready();
    void RecordVerficationEmailSent();

    bool SafeToUse() const override { return _safeToUse; }
    bool Initialized() const override { return _initialized; }

    // The reason words, chosen from the service's error text (matched case-sensitively, in
    // the order of the table).
    static std::string_view SignInFailureReason(std::string_view errorText);
    static std::string_view SignUpFailureReason(std::string_view errorText);

    // --- Read-only views ---
    // The signed-in auth user, or null.
    const AuthUser* fbUser() const { return _fbUser; }
    AuthServiceClient* auth() const { return _auth; }
    // A sign-in or account-creation result has arrived and is not yet delivered.
    bool HasUndeliveredSignIn() const { return _userLoggingIn || _userSigningUp; }
    // A verification status has arrived and is not yet delivered.
    bool HasUndeliveredVerificationStatus() const { return _onEmailVerificationStatusReceived; }

  protected:
    // Runs the client's readiness check.
    void Start() override;
    // The per-frame step: delivers at most one kind of result.
    void Update() override;

  private:
    enum class Flow { SignIn, SignUp };

    void AuthStateChanged();
    // A sign-in or account creation has its result.
    void OnAttemptResult(Flow flow, const AuthTaskResult& result);
    // The attempt's fresh ID token arrived: it and the refresh token are stored.
    void OnAttemptToken(Flow flow, const AuthTaskResult& result, const std::string& token);
    void RecordAttemptFailure(Flow flow, std::string errorText);
    void FetchVerificationStatus();
    void RecordReAuthFailure();
    // The lower-case e-mail key of the verification record; empty without an auth user.
    std::string VerificationKey() const;
    // Wraps a continuation so that it does nothing once this component is gone.
    template <class F>
    auto Guarded(F f);

    AuthServiceClient* _client = nullptr;  // the client given (the default instance)
    ProtectedPreferences* _prefs = nullptr;
    // Continuations hold a weak view of this, so a result that arrives after the component
    // went is dropped.
    std::shared_ptr<FirebaseManager*> _self;

    bool _safeToUse = false;
    bool _initialized = false;
    AuthServiceClient* _auth = nullptr;  // set once the client is ready
    const AuthUser* _fbUser = nullptr;
    std::string _fbUserId;  // the id of _fbUser, to tell a change of user
    bool _userLoggingIn = false;
    bool _successfulLogin = false;
    bool _userSigningUp = false;
    bool _successfulSignUp = false;
    bool _firebaseLoginFailed = false;
    std::string _firebaseLoginFailedReason;
    bool _firebaseSignUpFailed = false;
    std::string _firebaseSignUpFailedReason;
    bool _userNeedsToVerify = false;
    bool _needToRecordVerifyEmailSent = false;
    bool _reAuthSuccess = false;
    bool _reAuthFailed = false;
    bool _reAuthRunning = false;
    bool _onEmailVerificationStatusReceived = false;
    bool _emailVerified = false;
    std::string _userLoginEmail;
    std::string _userLoginPass;
    UserAccountData* _userData = nullptr;
};

}  // namespace kavo
