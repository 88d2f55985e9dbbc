/*
 * Reacts to the identity service's events and to back-end replies, and turns them into the next
 * request, a panel change, a pop-up or a logout. A sign-in event sends the back-end login; its
 * success fetches the user record when a sign-in panel is open, and that record picks the next
 * panel. The automatic sign-in adds two temporary listeners and its own record request, and can
 * wait for the connection. The collaborators should be set before AttemptAutoLogin, because a step
 * whose collaborator is missing is skipped.
 */
#include "platform/auth/AuthenticationManager.h"

#include <utility>

#include "engine/core/AsciiText.h"
#include "engine/services/JsonRecordReader.h"
#include "platform/account/UserAccountData.h"
#include "platform/account/UserData.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/auth/ISignInPanelManager.h"
#include "platform/auth/ISignUpAnalytics.h"
#include "platform/core/PlatformConstants.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/facade/IPlatformPanelManager.h"
#include "platform/facade/IPopUpManager.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/rest/CallFailure.h"
#include "platform/rest/IPlatformEventResponseManager.h"
#include "platform/rest/NetworkStatus.h"
#include "platform/rest/RESTAPIConnector.h"

namespace kavo {
namespace {

using PC = PlatformConstants;

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The user record of a reply; a reply that does not read is logged as the parse error.
bool ReadUserData(std::string_view responseData, UserData& userData, std::string_view where) {
    engine::Status read = engine::JsonRecordReader::Read(responseData, userData);
    if (!read)
        PlatformDebugConsole::PrintError("Error = " + read.Error() + " (in " + std::string(where) +
                                         ")");
    return read.Ok();
}

}  // namespace

// _self is a shared box holding this component's address. Callbacks keep only weak pointers to it,
// so they expire when the component is destroyed.
AuthenticationManager::AuthenticationManager()
    : _self(std::make_shared<AuthenticationManager*>(this)) {}

// The tokens are back at 0 after the first pass, so running this after OnDestroy removes no
// listener twice.
AuthenticationManager::~AuthenticationManager() {
    UnsubscribeAll();
}

void AuthenticationManager::OnDestroy() {
    UnsubscribeAll();
}

// The returned function captures a weak pointer and the member pointer, not this, so a pending
// request may hold it longer than the component lives.
std::function<void(std::string_view)> AuthenticationManager::Guarded(
    void (AuthenticationManager::*handler)(std::string_view)) {
    return [alive = std::weak_ptr<AuthenticationManager*>(_self), handler](std::string_view data) {
        if (auto self = alive.lock())
            ((**self).*handler)(data);
    };
}

// Drops the two listeners that exist only while an automatic sign-in is under way. Several ending
// paths call it, and the tokens reset to 0 make a repeated call do nothing.
void AuthenticationManager::UnsubscribeAutoLogin() {
    if (_autoLoginSuccessToken != 0)
        FirebaseManager::OnLoginSuccess.Unsubscribe(_autoLoginSuccessToken);
    if (_autoLoginFailedToken != 0)
        FirebaseManager::OnLoginFailed.Unsubscribe(_autoLoginFailedToken);
    _autoLoginSuccessToken = 0;
    _autoLoginFailedToken = 0;
}

void AuthenticationManager::UnsubscribeAll() {
    UnsubscribeAutoLogin();
    FirebaseManager::OnReAuthenticateUserSuccess.Unsubscribe(_reAuthSuccessToken);
    FirebaseManager::OnReAuthenticateUserFailed.Unsubscribe(_reAuthFailedToken);
    FirebaseManager::OnSignUpSuccess.Unsubscribe(_signUpSuccessToken);
    FirebaseManager::OnSignUpFailure.Unsubscribe(_signUpFailureToken);
    FirebaseManager::OnLoginSuccess.Unsubscribe(_loginSuccessToken);
    FirebaseManager::OnLoginFailed.Unsubscribe(_loginFailedToken);
    _reAuthSuccessToken = _reAuthFailedToken = _signUpSuccessToken = _signUpFailureToken =
        _loginSuccessToken = _loginFailedToken = 0;
}

// --- Initialisation ---

void AuthenticationManager::Initialize(IPlatformPanelManager* panelManager,
                                       IPopUpManager* popUpManager, RESTAPIConnector* restAPI) {
    // A panel manager without the sign-in interface leaves _panelManager as it was, so one given
    // through SetSignInPanelManager stays in use.
    if (auto* panels = dynamic_cast<ISignInPanelManager*>(panelManager))
        _panelManager = panels;
    _popUpManager = popUpManager;
    _restAPI = restAPI;
    // A repeated call still replaces the references above but must not subscribe again: each event
    // would run its handler twice, and the first tokens would be overwritten and could no longer
    // be unsubscribed.
    if (_initialized)
        return;
    _initialized = true;
    using FM = FirebaseManager;
    // These listeners capture this directly, unlike the reply callbacks, so UnsubscribeAll has to
    // remove them before the component goes.
    _reAuthSuccessToken =
        FM::OnReAuthenticateUserSuccess.Subscribe([this] { OnReAuthenticateUserSuccess(); });
    _reAuthFailedToken =
        FM::OnReAuthenticateUserFailed.Subscribe([this] { OnReAuthenticateUserFailed(); });
    _signUpSuccessToken = FM::OnSignUpSuccess.Subscribe([this] { OnFirebaseSignupSuccess(); });
    _signUpFailureToken = FM::OnSignUpFailure.Subscribe(
        [this](const std::string& reason, const std::string& email, const std::string& pass) {
            OnFirebaseSignupFailure(reason, email, pass);
        });
    _loginSuccessToken = FM::OnLoginSuccess.Subscribe([this] { OnFirebaseLoginSuccess(); });
    _loginFailedToken = FM::OnLoginFailed.Subscribe(
        [this](const std::string& reason) { OnFirebaseLoginFailed(reason); });
}

// --- Automatic sign-in ---

void AuthenticationManager::SetNetworkStatus(NetworkStatus* networkStatus) {
    // The first non-null status stays for good. Taking another would leave the old one's listener
    // in place next to the new one.
    if (_networkStatus != nullptr || networkStatus == nullptr)
        return;
    _networkStatus = networkStatus;
    // Never removed: the status may go before or after this component, so the listener holds
    // only a weak view of it.
    networkStatus->ConnectionBack().Subscribe(
        [alive = std::weak_ptr<AuthenticationManager*>(_self)] {
            if (auto self = alive.lock())
                (**self).OnConnectionBack();
        });
}

void AuthenticationManager::AttemptAutoLogin() {
    // While a prerequisite is not ready the attempt is not marked, so the caller may simply call
    // again later. Once it is marked, further calls do nothing until OnConnectionBack clears the
    // flag.
    if (_userData == nullptr || _firebaseManager == nullptr || !_firebaseManager->SafeToUse() ||
        !_firebaseManager->Initialized() || _attemptedAutoLogin)
        return;
    _attemptedAutoLogin = true;
    // Without these there is no session to renew. The reason passed on is not the no-internet one,
    // so the attempt is completed and does not wait for a connection.
    if (_userData->UserToken().empty() || _userData->UserAccountEmail().empty() ||
        _userData->RefreshToken().empty() || _restAPI == nullptr) {
        OnFirebaseAutoLoginFail(std::string(kMissingCredentials));
        return;
    }
    // When the device is known to be offline no request is sent and no listener is added; the
    // sign-in goes straight to waiting.
    if (!_restAPI->HasANetworkConnection()) {
        KeepSessionUntilOnline(std::string(PC::FIREBASE_NO_INTERNET));
        return;
    }
    // A pair left from an earlier attempt must go first, because the new tokens overwrite the old
    // ones and one event would then be handled twice.
    UnsubscribeAutoLogin();
    // After the permanent sign-in listener, which sends the back-end login first.
    _autoLoginSuccessToken =
        FirebaseManager::OnLoginSuccess.Subscribe([this] { OnFirebaseAutoLoginSuccess(); });
    _autoLoginFailedToken = FirebaseManager::OnLoginFailed.Subscribe(
        [this](const std::string& reason) { OnFirebaseAutoLoginFail(reason); });
    _firebaseManager->signInUserWithRefreshToken(_userData->UserAccountEmail(),
                                                 _userData->RefreshToken());
}

// On a failed login the permanent listener, OnFirebaseLoginFailed, runs as well. It shows a pop-up
// only while Register or Login is the current panel, so a failure behind another panel is just
// logged.
void AuthenticationManager::OnFirebaseAutoLoginFail(const std::string& reasonType) {
    // "no_internet" stands for no reply, a time-out or a 5xx: the service never judged the
    // session, so it is not thrown away.
    if (reasonType == PC::FIREBASE_NO_INTERNET && _userData != nullptr &&
        !_userData->RefreshToken().empty()) {
        KeepSessionUntilOnline(reasonType);
        return;
    }
    PlatformDebugConsole::PrintError("OnFirebaseAutoLoginFail() " + reasonType);
    UnsubscribeAutoLogin();
    if (_userData != nullptr)
        _userData->ClearUserData();
    _attemptedAutoLoginComplete = true;
}

void AuthenticationManager::KeepSessionUntilOnline(const std::string& reasonType) {
    UnsubscribeAutoLogin();
    if (_networkStatus == nullptr) {
        PlatformDebugConsole::PrintError("OnFirebaseAutoLoginFail() " + reasonType +
                                         ": the stored session is kept for the next start");
        if (_userData != nullptr)
            _userData->userType(UserType::Guest);
        // With no status to listen to, neither OnConnectionBack nor Update could ever resume the
        // attempt, so it has to be completed here.
        _attemptedAutoLoginComplete = true;
        return;
    }
    PlatformDebugConsole::PrintError(
        "OnFirebaseAutoLoginFail() " + reasonType +
        ": the stored session is kept and signs in when the connection is back");
    // The completion flag is not set here: code that polls it sees the sign-in as still open until
    // a retry or a sign-in by hand ends it.
    _waitingForConnection = true;
    _secondsWaiting = 0.0;
    // The probe notices a connection that is gone, and reports it when it is back.
    if (!_networkStatus->IsChecking())
        _networkStatus->Check();
}

void AuthenticationManager::OnConnectionBack() {
    // The status reports returns of the connection that no sign-in is waiting for; those must not
    // start an attempt.
    if (!_waitingForConnection)
        return;
    PlatformDebugConsole::Print("AuthenticationManager: the connection is back; signing in");
    _waitingForConnection = false;
    // AttemptAutoLogin returns at once while this is set, so it has to be cleared before the call.
    _attemptedAutoLogin = false;
    AttemptAutoLogin();
}

void AuthenticationManager::Update() {
    if (!_waitingForConnection || _networkStatus == nullptr)
        return;
    // The device may be online while the identity service itself failed (a 5xx): then no
    // return of the connection will be reported, so the sign-in is tried again now and then.
    if (!_networkStatus->isConnected || _networkStatus->IsChecking()) {
        // The wait must be one unbroken stretch online. After 20 seconds online, a single check
        // resets the count to 0, and the retry comes 30 seconds after that check ends, not 10.
        _secondsWaiting = 0.0;
        return;
    }
    _secondsWaiting += Time().deltaTime;
    // OnConnectionBack clears the waiting flag, so this fires once per wait. If the retry fails in
    // the same way, the flag is set and the count zeroed again, and another 30 seconds pass before
    // the next one.
    if (_secondsWaiting >= kRetryWhileOnlineSeconds)
        OnConnectionBack();
}

void AuthenticationManager::OnFirebaseAutoLoginSuccess() {
    // The identity service has accepted the session, so the attempt counts as complete before the
    // user record arrives. OnAutoLoginCallFailed takes this back if the back end gives no answer.
    _attemptedAutoLoginComplete = true;
    UnsubscribeAutoLogin();
    if (_restAPI == nullptr)
        return;
    std::weak_ptr<AuthenticationManager*> alive = _self;
    // The error body comes first, then the failure with its status, which decides.
    _restAPI->GetUserData(
        Guarded(&AuthenticationManager::OnAutoLoginSuccess),
        [alive](std::string_view body) {
            if (auto self = alive.lock()) {
                (**self)._userRecordError = std::string(body);
                (**self)._userRecordErrorHeld = true;
            }
        },
        [alive](const CallFailure& failure) {
            if (auto self = alive.lock())
                (**self).OnAutoLoginCallFailed(failure);
        });
}

void AuthenticationManager::OnAutoLoginCallFailed(const CallFailure& failure) {
    // Only a failure whose error body was stored just before is acted on. A separate flag records
    // that, because the body itself may be empty.
    if (!_userRecordErrorHeld)
        return;
    _userRecordErrorHeld = false;
    // The body is moved into a local before any handler runs, so the member is free for the next
    // request.
    const std::string body = std::move(_userRecordError);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    _userRecordError.clear();
    // A call refused before it was sent judged nothing, and asking again would be refused the
    // same way: nothing more happens then.
    if (failure.refused)
        return;
    if (failure.BackEndAnswered()) {
        OnAutoLoginFailed(body);
        return;
    }
    // No answer or a 5xx: the back end never judged the user, so the sign-in stays, and the
    // automatic sign-in runs again once the connection is back.
    OnGetUserDataFailure(body);
    PlatformDebugConsole::PrintError(
        "AuthenticationManager OnAutoLoginFailed: the back end did not answer (status " +
        std::to_string(failure.status) + "); the stored session is kept");
    // With nothing to report the connection there is no wait, and the attempt stays complete, as
    // OnFirebaseAutoLoginSuccess left it.
    if (_networkStatus == nullptr)
        return;
    // The retry does not repeat just the record request: it goes through AttemptAutoLogin again,
    // starting with the refresh token.
    _attemptedAutoLoginComplete = false;
    _waitingForConnection = true;
    _secondsWaiting = 0.0;
    if (!_networkStatus->IsChecking())
        _networkStatus->Check();
}

void AuthenticationManager::OnAutoLoginSuccess(std::string_view responseData) {
    // This call handles the panels and stores the record only while Register or Login is open. The
    // record is therefore read again below and stored whichever panel is showing.
    OnGetUserDataSuccess(responseData);
    UserData userData;
    if (!ReadUserData(responseData, userData, "OnAutoLoginSuccess")) {
        // A record that does not parse is handled like a refusal: unless its text names an
        // unverified account, the user is logged out.
        OnAutoLoginFailed(responseData);
        return;
    }
    if (_userData != nullptr)
        _userData->SetUserData(userData);
    _attemptedAutoLoginComplete = true;
}

// The code is searched for in a lower-cased copy of the reply, so its letter case does not matter.
// The attempt is completed in either case, with or without the logout.
void AuthenticationManager::OnAutoLoginFailed(std::string_view responseData) {
    OnGetUserDataFailure(responseData);
    PlatformDebugConsole::PrintError("AuthenticationManager OnAutoLoginFailed responseData " +
                                     std::string(responseData));
    // A user whose address is not verified yet keeps the sign-in.
    if (!Has(engine::ToLowerAscii(responseData), "auth/unverified-account") &&
        _platformManager != nullptr)
        _platformManager->LogoutUser(PanelTypes::None);
    _attemptedAutoLoginComplete = true;
}

// --- Back-end login ---

void AuthenticationManager::OnFirebaseSignupSuccess() {
    SendUserLogin();
}

void AuthenticationManager::OnFirebaseLoginSuccess() {
    // The player signed in by hand while the automatic sign-in waited for the connection.
    if (_waitingForConnection) {
        // Ending the wait keeps a later return of the connection from signing in again over the
        // player's own sign-in. During an automatic attempt the flag is already false, so this
        // branch is skipped.
        _waitingForConnection = false;
        _attemptedAutoLoginComplete = true;
    }
    SendUserLogin();
}

void AuthenticationManager::SendUserLogin() {
    if (_userData == nullptr || _restAPI == nullptr)
        return;
    RequestLoginBody body;
    // A missing platform manager or identifier source gives an empty string; the login is sent all
    // the same.
    body.productName = _platformManager != nullptr ? _platformManager->GetAppProductName() : "";
    body.deviceId = _uniqueID ? _uniqueID() : std::string();
    _restAPI->UpdateUserLogin(body, Guarded(&AuthenticationManager::OnUserLoginToDBSuccess),
                              Guarded(&AuthenticationManager::OnUserLoginToDBFailure));
}

// The reply's content is not read. The open panel tells which flow this is: Register for a new
// account, Login for a sign-in by hand. With neither open no record is fetched here; an automatic
// sign-in requests its own in OnFirebaseAutoLoginSuccess.
void AuthenticationManager::OnUserLoginToDBSuccess(std::string_view) {
    if (_platformManager != nullptr)
        _platformManager->ResetInitialization();
    if (_panelManager == nullptr)
        return;
    // Capturing this is enough here, because the lambda is called only inside this function; the
    // replies themselves go through Guarded.
    auto fetchUserData = [this] {
        if (_restAPI != nullptr)
            _restAPI->GetUserData(Guarded(&AuthenticationManager::OnGetUserDataSuccess),
                                  Guarded(&AuthenticationManager::OnGetUserDataFailure));
    };
    if (_panelManager->IsPanelOpen(PanelTypes::Register)) {
        _panelManager->ClosePanel(PanelTypes::Register, TransitionTypes::Immediate);
        _panelManager->OpenPanel(PanelTypes::AcceptTerms, TransitionTypes::Immediate);
        // A new account is sent to the terms without waiting for its user record.
        fetchUserData();
        if (_analytics != nullptr)
            _analytics->RecordSignUpSuccess();
        return;
    }
    if (_panelManager->IsPanelOpen(PanelTypes::Login)) {
        // Only a user with a known but unverified e-mail leaves the Login panel before the record
        // arrives. For others the panel stays until OnGetUserDataSuccess has the record and
        // decides.
        if (_userData != nullptr && _userData->userType() != UserType::VerifiedMember &&
            !_userData->UserAccountEmail().empty() && !_userData->EmailIsVerified()) {
            if (_userData->HasAgreedToTerms()) {
                _panelManager->ClosePanel(PanelTypes::Login, TransitionTypes::Right);
            } else {
                _panelManager->ClosePanel(PanelTypes::Login, TransitionTypes::Immediate);
                _panelManager->OpenPanel(PanelTypes::AcceptTerms, TransitionTypes::Immediate);
            }
        }
        fetchUserData();
    }
}

void AuthenticationManager::OnUserLoginToDBFailure(std::string_view) {
    if (_popUpManager != nullptr)
        _popUpManager->OpenPopUpOneButton(POPUP_TYPE::LOGIN_SERVER_ERROR, {});
    if (_platformEventResponseManager != nullptr)
        _platformEventResponseManager->OnGetUserDataSuccess();
}

// --- The user record ---

void AuthenticationManager::OnGetUserDataSuccess(std::string_view responseData) {
    if (_userData == nullptr)
        return;
    // The reply is read into a local record, so one that does not parse leaves the stored user
    // data untouched.
    UserData userData;
    if (!ReadUserData(responseData, userData, "OnGetUserDataSuccess")) {
        OnGetUserDataFailure(responseData);
        return;
    }
    if (_panelManager == nullptr)
        return;
    if (_panelManager->IsPanelOpen(PanelTypes::Register)) {
        _userData->SetUserData(userData);
        // A negative ID keeps the Register panel open: with -1 nothing moves, with 0 or more the
        // terms follow.
        if (_userData->UserID() >= 0) {
            _panelManager->ClosePanel(PanelTypes::Register, TransitionTypes::Immediate);
            _panelManager->OpenPanel(PanelTypes::AcceptTerms, TransitionTypes::Immediate);
        }
        return;
    }
    if (_panelManager->IsPanelOpen(PanelTypes::Login)) {
        // The record is stored first because the checks below ask _userData, not the local copy.
        _userData->SetUserData(userData);
        // The terms are checked before the ID. A user with ID -1 who has not agreed still goes to
        // AcceptTerms, while one who has agreed stays on Login until a record brings an ID of 0 or
        // more.
        if (!_userData->HasAgreedToTerms()) {
            _panelManager->ClosePanel(PanelTypes::Login, TransitionTypes::Immediate);
            _panelManager->OpenPanel(PanelTypes::AcceptTerms, TransitionTypes::Immediate);
        } else if (_userData->UserID() >= 0) {
            _panelManager->ClosePanel(PanelTypes::Login, TransitionTypes::Left);
            _panelManager->OpenPanel(PanelTypes::Balance, TransitionTypes::Left);
        }
    }
}

void AuthenticationManager::OnGetUserDataFailure(std::string_view responseData) {
    PlatformDebugConsole::Print("AuthenticationManager OnGetUserDataFailure responseData " +
                                std::string(responseData));
    if (_panelManager == nullptr || _popUpManager == nullptr)
        return;
    // With neither panel open the failure is only logged, so an automatic sign-in in the
    // background raises no pop-up here.
    if (_panelManager->IsPanelOpen(PanelTypes::Register)) {
        _popUpManager->OpenPopUpOneButton(POPUP_TYPE::GET_USERDATA_SERVERERROR, {});
    } else if (_panelManager->IsPanelOpen(PanelTypes::Login)) {
        POPUP_TYPE popUp = POPUP_TYPE::GET_USERDATA_SERVERERROR;
        // The most specific code must be tested first: "invalid-account-3" also contains
        // "invalid-account", so in the reverse order it would get USER_STATUS_2.
        if (Has(responseData, "invalid-account-3"))
            popUp = POPUP_TYPE::USER_STATUS_3;
        else if (Has(responseData, "invalid-account-2") || Has(responseData, "invalid-account"))
            popUp = POPUP_TYPE::USER_STATUS_2;
        _popUpManager->OpenPopUpOneButton(popUp, {});
    }
}

// --- Failures of the auth service ---

void AuthenticationManager::OnFirebaseLoginFailed(const std::string& reasonType) {
    PlatformDebugConsole::PrintError("AuthenticationManager OnFirebaseLoginFailed() reasonType " +
                                     reasonType);
    if (_panelManager == nullptr || _popUpManager == nullptr)
        return;
    // This listener also hears failures of the automatic sign-in, which must not raise pop-ups
    // over unrelated panels.
    const PanelTypes current = _panelManager->CurrentPanelType();
    if (current != PanelTypes::Register && current != PanelTypes::Login)
        return;
    // A reason that matches none of the constants leaves NONE, and then the log line above is its
    // only trace.
    POPUP_TYPE popUp = POPUP_TYPE::NONE;
    if (reasonType == PC::FIREBASE_NO_USER)
        popUp = POPUP_TYPE::FIREBASE_NO_USER;
    else if (reasonType == PC::FIREBASE_NO_INTERNET)
        popUp = POPUP_TYPE::NO_INTERNET;
    else if (reasonType == PC::FIREBASE_INCORRECT_PASSWORD)
        popUp = POPUP_TYPE::INCORRECT_PASSWORD;
    else if (reasonType == PC::FIREBASE_DEFAULT_SERVER)
        popUp = POPUP_TYPE::LOGIN_SERVER_ERROR;
    else if (reasonType == PC::FIREBASE_TEMP_DISABLE)
        popUp = POPUP_TYPE::LOGIN_TEMP_DISABLED;
    else if (reasonType == PC::FIREBASE_UNUSUAL_ACTIVITY)
        popUp = POPUP_TYPE::LOGIN_UNUSUAL_ACTIVITY;
    if (popUp != POPUP_TYPE::NONE)
        _popUpManager->OpenPopUpOneButton(popUp, {});
}

void AuthenticationManager::OnFirebaseSignupFailure(const std::string& reasonType,
                                                    const std::string& email,
                                                    const std::string& pass) {
    PlatformDebugConsole::PrintError("AuthenticationManager OnFirebaseSignupFailure()");
    if (reasonType == PC::EMAIL_ALREADY_REGISTERED) {
        // The address already has an account, so the same e-mail and password are tried as a
        // sign-in. Its outcome arrives through the login events, not here.
        if (_firebaseManager != nullptr)
            _firebaseManager->signInUser(email, pass);
    } else if (reasonType == PC::NO_NETWORK_INTERNET) {
        if (_popUpManager != nullptr)
            _popUpManager->OpenPopUpOneButton(POPUP_TYPE::NO_INTERNET, {});
    } else if (reasonType == PC::FIREBASE_DEFAULT_SERVER) {
        if (_popUpManager != nullptr)
            _popUpManager->OpenPopUpOneButton(POPUP_TYPE::SERVER_ERROR, {});
    }
}

// --- Renewed sign-in ---

void AuthenticationManager::OnReAuthenticateUserSuccess() {
    PlatformDebugConsole::Print("OnReAuthenticateUserSuccess()");
    // The request gets no callbacks, so nothing in this class reacts to its reply, and the notice
    // to the platform manager below does not depend on its outcome.
    if (_userData != nullptr && _userData->UserIsInSystem() && _userData->AccountIsValid() &&
        _restAPI != nullptr)
        _restAPI->GetUserData();
    if (_platformManager != nullptr)
        _platformManager->OnReAuthenticationSuccess();
}

void AuthenticationManager::OnReAuthenticateUserFailed() {
    PlatformDebugConsole::Print("OnReAuthenticateUserFailed()");
    // The event carries no reason, so a failed renewal logs the user out whatever caused it.
    if (_platformManager != nullptr)
        _platformManager->LogoutUser(PanelTypes::None);
}

}  // namespace kavo
