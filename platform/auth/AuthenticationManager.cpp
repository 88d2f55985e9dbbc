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
#include "platform/rest/IPlatformEventResponseManager.h"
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

AuthenticationManager::AuthenticationManager()
    : self_(std::make_shared<AuthenticationManager*>(this)) {}

AuthenticationManager::~AuthenticationManager() {
    UnsubscribeAll();
}

void AuthenticationManager::OnDestroy() {
    UnsubscribeAll();
}

std::function<void(std::string_view)> AuthenticationManager::Guarded(
    void (AuthenticationManager::*handler)(std::string_view)) {
    return [alive = std::weak_ptr<AuthenticationManager*>(self_), handler](std::string_view data) {
        if (auto self = alive.lock())
            ((**self).*handler)(data);
    };
}

void AuthenticationManager::UnsubscribeAutoLogin() {
    if (autoLoginSuccessToken_ != 0)
        FirebaseManager::OnLoginSuccess.Unsubscribe(autoLoginSuccessToken_);
    if (autoLoginFailedToken_ != 0)
        FirebaseManager::OnLoginFailed.Unsubscribe(autoLoginFailedToken_);
    autoLoginSuccessToken_ = 0;
    autoLoginFailedToken_ = 0;
}

void AuthenticationManager::UnsubscribeAll() {
    UnsubscribeAutoLogin();
    FirebaseManager::OnReAuthenticateUserSuccess.Unsubscribe(reAuthSuccessToken_);
    FirebaseManager::OnReAuthenticateUserFailed.Unsubscribe(reAuthFailedToken_);
    FirebaseManager::OnSignUpSuccess.Unsubscribe(signUpSuccessToken_);
    FirebaseManager::OnSignUpFailure.Unsubscribe(signUpFailureToken_);
    FirebaseManager::OnLoginSuccess.Unsubscribe(loginSuccessToken_);
    FirebaseManager::OnLoginFailed.Unsubscribe(loginFailedToken_);
    reAuthSuccessToken_ = reAuthFailedToken_ = signUpSuccessToken_ = signUpFailureToken_ =
        loginSuccessToken_ = loginFailedToken_ = 0;
}

// --- Initialisation ---

void AuthenticationManager::Initialize(IPlatformPanelManager* panelManager,
                                       IPopUpManager* popUpManager, RESTAPIConnector* restAPI) {
    if (auto* panels = dynamic_cast<ISignInPanelManager*>(panelManager))
        _panelManager = panels;
    _popUpManager = popUpManager;
    _restAPI = restAPI;
    if (initialized_)
        return;
    initialized_ = true;
    using FM = FirebaseManager;
    reAuthSuccessToken_ =
        FM::OnReAuthenticateUserSuccess.Subscribe([this] { OnReAuthenticateUserSuccess(); });
    reAuthFailedToken_ =
        FM::OnReAuthenticateUserFailed.Subscribe([this] { OnReAuthenticateUserFailed(); });
    signUpSuccessToken_ = FM::OnSignUpSuccess.Subscribe([this] { OnFirebaseSignupSuccess(); });
    signUpFailureToken_ = FM::OnSignUpFailure.Subscribe(
        [this](const std::string& reason, const std::string& email, const std::string& pass) {
            OnFirebaseSignupFailure(reason, email, pass);
        });
    loginSuccessToken_ = FM::OnLoginSuccess.Subscribe([this] { OnFirebaseLoginSuccess(); });
    loginFailedToken_ = FM::OnLoginFailed.Subscribe(
        [this](const std::string& reason) { OnFirebaseLoginFailed(reason); });
}

// --- Automatic sign-in ---

void AuthenticationManager::AttemptAutoLogin() {
    if (_userData == nullptr || _firebaseManager == nullptr || !_firebaseManager->SafeToUse() ||
        !_firebaseManager->Initialized() || _attemptedAutoLogin)
        return;
    _attemptedAutoLogin = true;
    const bool online = _restAPI != nullptr && _restAPI->HasANetworkConnection();
    if (!_userData->UserToken().empty() && !_userData->UserAccountEmail().empty() &&
        !_userData->RefreshToken().empty() && online) {
        UnsubscribeAutoLogin();
        // After the permanent sign-in listener, which sends the back-end login first.
        autoLoginSuccessToken_ =
            FirebaseManager::OnLoginSuccess.Subscribe([this] { OnFirebaseAutoLoginSuccess(); });
        autoLoginFailedToken_ = FirebaseManager::OnLoginFailed.Subscribe(
            [this](const std::string& reason) { OnFirebaseAutoLoginFail(reason); });
        _firebaseManager->signInUserWithRefreshToken(_userData->UserAccountEmail(),
                                                     _userData->RefreshToken());
        return;
    }
    const bool reportedOffline = _restAPI != nullptr && !_restAPI->HasANetworkConnection();
    OnFirebaseAutoLoginFail(reportedOffline ? std::string(PC::FIREBASE_NO_INTERNET)
                                            : std::string(kMissingCredentials));
}

void AuthenticationManager::OnFirebaseAutoLoginFail(const std::string& reasonType) {
    PlatformDebugConsole::PrintError("OnFirebaseAutoLoginFail() " + reasonType);
    UnsubscribeAutoLogin();
    if (_userData != nullptr)
        _userData->ClearUserData();
    _attemptedAutoLoginComplete = true;
}

void AuthenticationManager::OnFirebaseAutoLoginSuccess() {
    _attemptedAutoLoginComplete = true;
    UnsubscribeAutoLogin();
    if (_restAPI != nullptr)
        _restAPI->GetUserData(Guarded(&AuthenticationManager::OnAutoLoginSuccess),
                              Guarded(&AuthenticationManager::OnAutoLoginFailed));
}

void AuthenticationManager::OnAutoLoginSuccess(std::string_view responseData) {
    OnGetUserDataSuccess(responseData);
    UserData userData;
    if (!ReadUserData(responseData, userData, "OnAutoLoginSuccess")) {
        OnAutoLoginFailed(responseData);
        return;
    }
    if (_userData != nullptr)
        _userData->SetUserData(userData);
    _attemptedAutoLoginComplete = true;
}

void AuthenticationManager::OnAutoLoginFailed(std::string_view responseData) {
    OnGetUserDataFailure(responseData);
    PlatformDebugConsole::PrintError("AuthenticationManager OnAutoLoginFailed responseData " +
                                     std::string(responseData));
    // A user whose address is not verified yet keeps the sign-in.
    if (!Has(engine::ToLowerAscii(responseData), "auth/unverified-account") && _platformManager != nullptr)
        _platformManager->LogoutUser(PanelTypes::None);
    _attemptedAutoLoginComplete = true;
}

// --- Back-end login ---

void AuthenticationManager::OnFirebaseSignupSuccess() {
    SendUserLogin();
}

void AuthenticationManager::OnFirebaseLoginSuccess() {
    SendUserLogin();
}

void AuthenticationManager::SendUserLogin() {
    if (_userData == nullptr || _restAPI == nullptr)
        return;
    RequestLoginBody body;
    body.productName = _platformManager != nullptr ? _platformManager->GetAppProductName() : "";
    body.deviceId = uniqueID_ ? uniqueID_() : std::string();
    _restAPI->UpdateUserLogin(body, Guarded(&AuthenticationManager::OnUserLoginToDBSuccess),
                              Guarded(&AuthenticationManager::OnUserLoginToDBFailure));
}

void AuthenticationManager::OnUserLoginToDBSuccess(std::string_view) {
    if (_platformManager != nullptr)
        _platformManager->ResetInitialization();
    if (_panelManager == nullptr)
        return;
    auto fetchUserData = [this] {
        if (_restAPI != nullptr)
            _restAPI->GetUserData(Guarded(&AuthenticationManager::OnGetUserDataSuccess),
                                  Guarded(&AuthenticationManager::OnGetUserDataFailure));
    };
    if (_panelManager->IsPanelOpen(PanelTypes::Register)) {
        _panelManager->ClosePanel(PanelTypes::Register, TransitionTypes::Immediate);
        _panelManager->OpenPanel(PanelTypes::AcceptTerms, TransitionTypes::Immediate);
        fetchUserData();
        if (_analytics != nullptr)
            _analytics->RecordSignUpSuccess();
        return;
    }
    if (_panelManager->IsPanelOpen(PanelTypes::Login)) {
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
    UserData userData;
    if (!ReadUserData(responseData, userData, "OnGetUserDataSuccess")) {
        OnGetUserDataFailure(responseData);
        return;
    }
    if (_panelManager == nullptr)
        return;
    if (_panelManager->IsPanelOpen(PanelTypes::Register)) {
        _userData->SetUserData(userData);
        if (_userData->UserID() >= 0) {
            _panelManager->ClosePanel(PanelTypes::Register, TransitionTypes::Immediate);
            _panelManager->OpenPanel(PanelTypes::AcceptTerms, TransitionTypes::Immediate);
        }
        return;
    }
    if (_panelManager->IsPanelOpen(PanelTypes::Login)) {
        _userData->SetUserData(userData);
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
    if (_panelManager->IsPanelOpen(PanelTypes::Register)) {
        _popUpManager->OpenPopUpOneButton(POPUP_TYPE::GET_USERDATA_SERVERERROR, {});
    } else if (_panelManager->IsPanelOpen(PanelTypes::Login)) {
        POPUP_TYPE popUp = POPUP_TYPE::GET_USERDATA_SERVERERROR;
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
    const PanelTypes current = _panelManager->CurrentPanelType();
    if (current != PanelTypes::Register && current != PanelTypes::Login)
        return;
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
    if (_userData != nullptr && _userData->UserIsInSystem() && _userData->AccountIsValid() &&
        _restAPI != nullptr)
        _restAPI->GetUserData();
    if (_platformManager != nullptr)
        _platformManager->OnReAuthenticationSuccess();
}

void AuthenticationManager::OnReAuthenticateUserFailed() {
    PlatformDebugConsole::Print("OnReAuthenticateUserFailed()");
    if (_platformManager != nullptr)
        _platformManager->LogoutUser(PanelTypes::None);
}

}  // namespace kavo
