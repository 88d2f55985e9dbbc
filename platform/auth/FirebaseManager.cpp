/*
 * Drives the auth service client and turns its asynchronous answers into events. Start runs the
 * readiness check, and only its success sets _auth, without which the operations send nothing. An
 * operation passes the client a guarded continuation; when that runs it stores data and sets
 * flags, and Update later clears one kind of flag and raises the matching event. Sign-in and
 * account creation share one path, told apart by Flow: attempt result, ID token, account record,
 * flags. AuthStateChanged keeps _fbUser current, and the token steps need it to be set by the time
 * the token arrives.
 */
#include "platform/auth/FirebaseManager.h"

#include <utility>

#include "engine/core/AsciiText.h"
#include "engine/core/Scene.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/PlatformConstants.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {
namespace {

using PC = PlatformConstants;

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

template <class F>
auto FirebaseManager::Guarded(F f) {
    // The wrapper captures a weak pointer beside the continuation, never a strong one, so a
    // pending request does not keep _self alive. Only whether lock() succeeds matters; the pointer
    // held inside is not read. Once the component is destroyed the lock fails and the raw `this`
    // captured in `f` is never touched.
    return [alive = std::weak_ptr<FirebaseManager*>(_self), f = std::move(f)](auto&&... args) {
        if (alive.lock())
            f(std::forward<decltype(args)>(args)...);
    };
}

// _self must exist before the first Guarded call: a weak pointer made from an empty shared pointer
// is already expired, and the continuation would be dropped without a word.
FirebaseManager::FirebaseManager() : _self(std::make_shared<FirebaseManager*>(this)) {}

FirebaseManager::~FirebaseManager() = default;

FirebaseManager& FirebaseManager::Instance(engine::Scene& scene) {
    return scene.Instance<FirebaseManager>();
}

// --- Start and state ---

void FirebaseManager::Start() {
    PlatformDebugConsole::Print("FirebaseManager Start");
    if (_client == nullptr) {
        PlatformDebugConsole::PrintError(
            "FirebaseManager: no auth service client, sign-in is not available");
        return;
    }
    // An unavailable client leaves _safeToUse false and _auth null for good, as the check runs
    // only once, here. Later sign-in calls then return without an event.
    _client->CheckDependencies(Guarded([this](bool available, const std::string& status) {
        if (!available) {
            PlatformDebugConsole::PrintError(
                "Could not resolve all auth service client dependencies: " + status);
            return;
        }
        _safeToUse = true;
        _auth = _client;
        // There is no matching unsubscribe; the guard turns a notification that comes after the
        // component's end into a no-op.
        _auth->StateChanged().Subscribe(Guarded([this] { AuthStateChanged(); }));
        // Picks up a user the client already holds, since the subscription only reports changes
        // from now on. _initialized follows last, so whoever sees it true also finds _fbUser
        // filled in.
        AuthStateChanged();
        _initialized = true;
    }));
}

void FirebaseManager::AuthStateChanged() {
    const AuthUser* current = _auth != nullptr ? _auth->CurrentUser() : nullptr;
    const std::string currentId = current != nullptr ? current->userId : std::string();
    // Nothing changed when both sides agree on having a user and the ids match. From no user to no
    // user, both tests hold and it returns; from user "a" to "b" the ids differ, so only "Signed
    // in b" is printed; from "a" to none the sign-out is printed with the old id, which is why
    // _fbUserId is overwritten only afterwards.
    if ((current == nullptr) == (_fbUser == nullptr) && currentId == _fbUserId)
        return;
    if (current == nullptr && _fbUser != nullptr)
        PlatformDebugConsole::Print("Signed out " + _fbUserId);
    _fbUser = current;
    _fbUserId = currentId;
    if (current != nullptr)
        PlatformDebugConsole::Print("Signed in " + currentId);
}

// --- Sign-in and account creation ---

void FirebaseManager::signInUser(std::string_view email, std::string_view password) {
    if (!_safeToUse || _auth == nullptr || email.empty() || password.empty())
        return;
    // Kept because the token arrives two callbacks later and the account record is stored under
    // this e-mail. The _userLoggingIn flag is not set here but when the result arrives, so a
    // request still in flight does not hold back other events.
    _userLoginEmail = std::string(email);
    _userLoginPass = std::string(password);
    _auth->SignInWithEmailAndPassword(email, password, Guarded([this](const AuthTaskResult& r) {
                                          OnAttemptResult(Flow::SignIn, r);
                                      }));
}

void FirebaseManager::signInUserWithRefreshToken(std::string_view email,
                                                 std::string_view refreshToken) {
    if (!_safeToUse || _auth == nullptr || email.empty() || refreshToken.empty())
        return;
    _userLoginEmail = std::string(email);
    // This sign-in has no password, so one left from an earlier attempt must not linger.
    _userLoginPass.clear();
    _auth->SignInWithRefreshToken(refreshToken, Guarded([this](const AuthTaskResult& r) {
                                      OnAttemptResult(Flow::SignIn, r);
                                  }));
}

void FirebaseManager::createUserAccount(std::string_view email, std::string_view password) {
    // Unlike signInUser, empty texts are not stopped here; they go to the client, and its answer
    // decides the outcome.
    if (!_safeToUse || _auth == nullptr)
        return;
    _userLoginEmail = std::string(email);
    _userLoginPass = std::string(password);
    _auth->CreateUserWithEmailAndPassword(email, password, Guarded([this](const AuthTaskResult& r) {
                                              OnAttemptResult(Flow::SignUp, r);
                                          }));
}

void FirebaseManager::OnAttemptResult(Flow flow, const AuthTaskResult& result) {
    const bool signIn = flow == Flow::SignIn;
    (signIn ? _userLoggingIn : _userSigningUp) = true;
    const std::string what = signIn ? "Sign-in" : "Account creation";
    if (result.IsCancelled()) {
        PlatformDebugConsole::PrintError(what + " was canceled.");
        RecordAttemptFailure(flow, "cancelled");
        return;
    }
    if (result.IsFailed()) {
        PlatformDebugConsole::PrintError(what + " encountered an error: " + result.error);
        RecordAttemptFailure(flow, result.error);
        return;
    }
    _auth->FetchIdToken(true, Guarded([this, flow](const AuthTaskResult& r, const std::string& t) {
                            OnAttemptToken(flow, r, t);
                        }));
}

void FirebaseManager::OnAttemptToken(Flow flow, const AuthTaskResult& result,
                                     const std::string& token) {
    const bool signIn = flow == Flow::SignIn;
    // Without its token the attempt cannot go on: it fails like the attempt itself would,
    // rather than leaving its result undelivered for good.
    if (!result.IsCompleted() || _fbUser == nullptr) {
        // A completed fetch can still end here when no user is signed in, and its error text may
        // be empty; "cancelled" then stands in. That word matches no pattern in the reason tables,
        // so listeners receive FIREBASE_DEFAULT_SERVER.
        std::string why = result.IsCancelled() ? std::string("cancelled") : result.error;
        PlatformDebugConsole::PrintError("Fetching the ID token encountered an error: " + why);
        RecordAttemptFailure(flow, why.empty() ? std::string("cancelled") : why);
        return;
    }
    PlatformDebugConsole::Print(signIn ? "Sign-in token received" : "Sign-up token received");
    const bool verified = _fbUser->emailVerified;
    // The record is filled before the success flag is set, so listeners of the success event can
    // already read the new token from it.
    if (_userData != nullptr) {
        // The password stays out of the record: it is needed for no later step.
        _userData->SetUserData(token, _userLoginEmail, "", verified);
        _userData->SetRefreshToken(_auth->RefreshToken());
    }
    // If Update has meanwhile delivered another result of the same flow and lowered the flag, the
    // data above is stored but no second event follows.
    if (signIn ? _userLoggingIn : _userSigningUp) {
        (signIn ? _successfulLogin : _successfulSignUp) = true;
        _userNeedsToVerify = !verified;
        _emailVerified = verified;
    }
}

void FirebaseManager::RecordAttemptFailure(Flow flow, std::string errorText) {
    if (flow == Flow::SignIn) {
        _firebaseLoginFailed = true;
        _firebaseLoginFailedReason = std::move(errorText);
    } else {
        _firebaseSignUpFailed = true;
        _firebaseSignUpFailedReason = std::move(errorText);
    }
}

// The first match wins, so the order decides for texts that fit several patterns. A text with both
// "network error" and "password" counts as no internet. "unusual activity" together with
// "temporarily disabled" must be tested before "unusual activity" alone, or the narrower case
// would never be reached.
std::string_view FirebaseManager::SignInFailureReason(std::string_view errorText) {
    if (Has(errorText, "no user record"))
        return PC::FIREBASE_NO_USER;
    if (Has(errorText, "An internal error") || Has(errorText, "network error"))
        return PC::FIREBASE_NO_INTERNET;
    if (Has(errorText, "password"))
        return PC::FIREBASE_INCORRECT_PASSWORD;
    if (Has(errorText, "unusual activity") && Has(errorText, "temporarily disabled"))
        return PC::FIREBASE_TEMP_DISABLE;
    if (Has(errorText, "unusual activity"))
        return PC::FIREBASE_UNUSUAL_ACTIVITY;
    return PC::FIREBASE_DEFAULT_SERVER;
}

// "already" is tested first, so a taken address is recognised even if the text also mentions a
// network error. Unknown and empty texts fall through to the default word.
std::string_view FirebaseManager::SignUpFailureReason(std::string_view errorText) {
    if (Has(errorText, "already"))
        return PC::EMAIL_ALREADY_REGISTERED;
    if (Has(errorText, "An internal error") || Has(errorText, "network error"))
        return PC::NO_NETWORK_INTERNET;
    return PC::FIREBASE_DEFAULT_SERVER;
}

// --- The per-frame step ---

void FirebaseManager::Update() {
    if (_userLoggingIn) {
        if (_successfulLogin) {
            // Flags and password are cleared before the event is raised. A listener may start a
            // new attempt from inside the event, and clearing afterwards would wipe that attempt's
            // password.
            _successfulLogin = false;
            _userLoggingIn = false;
            _userLoginPass.clear();
            OnLoginSuccess.Invoke();
        } else if (_firebaseLoginFailed) {
            PlatformDebugConsole::PrintError(" _firebaseLoginFailedReason " +
                                             _firebaseLoginFailedReason);
            const std::string reason(SignInFailureReason(_firebaseLoginFailedReason));
            _firebaseLoginFailed = false;
            _firebaseLoginFailedReason.clear();
            _userLoggingIn = false;
            _userLoginPass.clear();
            OnLoginFailed.Invoke(reason);
        }
        return;
    }
    if (_userSigningUp) {
        if (_successfulSignUp) {
            _successfulSignUp = false;
            _userSigningUp = false;
            _userLoginPass.clear();
            OnSignUpSuccess.Invoke();
        } else if (_firebaseSignUpFailed) {
            PlatformDebugConsole::PrintError(" _firebaseSignUpFailedReason " +
                                             _firebaseSignUpFailedReason);
            const std::string reason(SignUpFailureReason(_firebaseSignUpFailedReason));
            _firebaseSignUpFailed = false;
            _firebaseSignUpFailedReason.clear();
            _userSigningUp = false;
            // Handed to the listeners (an address that is taken is signed in with the same
            // password) and forgotten here.
            const std::string email = _userLoginEmail;
            // Both texts are passed to the listeners by reference, so they must be locals: a
            // listener that calls signInUser overwrites _userLoginEmail and _userLoginPass while
            // the event is still running.
            const std::string password = std::exchange(_userLoginPass, std::string());
            OnSignUpFailure.Invoke(reason, email, password);
        }
        return;
    }
    // Set by a successful attempt with an unverified e-mail and handled in a later frame than its
    // success event. For example, frame 1 raises OnLoginSuccess, frame 2 sends the mail, and the
    // first free frame after the client confirms writes the record. The flag drops after one try;
    // a failed send leaves no record, so the next unverified sign-in tries again.
    if (_userNeedsToVerify) {
        if (!SentVerificationEmailAlready())
            SendVerficationEmail();
        _userNeedsToVerify = false;
        return;
    }
    if (_needToRecordVerifyEmailSent) {
        PlatformDebugConsole::Print("Email sent successfully.");
        RecordVerficationEmailSent();
        _needToRecordVerifyEmailSent = false;
        return;
    }
    if (_reAuthSuccess) {
        _reAuthSuccess = false;
        OnReAuthenticateUserSuccess.Invoke();
        return;
    }
    if (_reAuthFailed) {
        _reAuthFailed = false;
        OnReAuthenticateUserFailed.Invoke();
        return;
    }
    if (_onEmailVerificationStatusReceived) {
        _onEmailVerificationStatusReceived = false;
        OnEmailVerificationStatus.Invoke(_emailVerified);
    }
}

// --- Verification e-mail ---

std::string FirebaseManager::VerificationKey() const {
    if (_fbUser == nullptr || _fbUser->email.empty())
        return {};
    // Lower case makes spellings of one address that differ only in case share a single record.
    return std::string(PC::VERIFICATION_EMAIL_SENT_PRE_KEY) + engine::ToLowerAscii(_fbUser->email);
}

bool FirebaseManager::SentVerificationEmailAlready() {
    const std::string key = VerificationKey();
    if (key.empty() || _prefs == nullptr)
        return false;
    // The stored value is the cipher text of a flag ("1" once sent), nothing secret.
    PlatformDebugConsole::Print("SentVerificationEmailAlready stored " +
                                _prefs->Store().GetString(key, ""));
    // A missing value reads as "0", meaning not sent, and so does an empty text; "1" or anything
    // else counts as sent. Without a key or preferences the answer is also "not sent", so the
    // automatic mail goes out rather than being withheld.
    const std::string plain = _prefs->ReadText(key).value_or("0");
    PlatformDebugConsole::Print("SentVerificationEmailAlready plain " + plain);
    const bool sent = !plain.empty() && plain != "0";
    PlatformDebugConsole::Print(sent ? "SentVerificationEmailAlready is true"
                                     : "SentVerificationEmailAlready is false");
    return sent;
}

void FirebaseManager::SendVerficationEmail(Callback onDone) {
    PlatformDebugConsole::Print("SendVerficationEmail()");
    // Returning here leaves `onDone` uncalled, so a caller must not wait for it as proof that the
    // call ended.
    if (_fbUser == nullptr || !_safeToUse || _auth == nullptr)
        return;
    PlatformDebugConsole::Print("SendVerficationEmail user " + _fbUser->userId);
    _auth->SendEmailVerification(
        Guarded([this, onDone = std::move(onDone)](const AuthTaskResult& r) {
            if (r.IsCancelled())
                PlatformDebugConsole::PrintError("Sending the verification e-mail was canceled.");
            else if (r.IsFailed())
                PlatformDebugConsole::PrintError(
                    "Sending the verification e-mail encountered an error: " + r.error);
            else
                _needToRecordVerifyEmailSent = true;
            if (onDone)
                onDone(r);
        }));
}

void FirebaseManager::RecordVerficationEmailSent() {
    PlatformDebugConsole::Print("RecordVerficationEmailSent()");
    const std::string key = VerificationKey();
    if (key.empty() || _prefs == nullptr)
        return;
    _prefs->WriteText(key, "1");
}

// --- Verification check ---

void FirebaseManager::CheckEmailVerification() {
    // _safeToUse needs no test of its own, because _auth is set only together with it. When one of
    // these is missing, no status event follows.
    if (_fbUser == nullptr || _fbUser->email.empty() || _userData == nullptr ||
        _userData->RefreshToken().empty() || _auth == nullptr)
        return;
    // Signs in again with the stored credential; the status is fetched whatever comes of it.
    _auth->Reauthenticate(
        _userData->RefreshToken(), Guarded([this](const AuthTaskResult& r) {
            if (r.IsCancelled())
                PlatformDebugConsole::PrintError("CheckEmailVerification was canceled.");
            else if (r.IsFailed())
                PlatformDebugConsole::PrintError("CheckEmailVerification encountered an error: " +
                                                 r.error);
            // Called after a failure too, so a check that was started still ends in a status event
            // as long as the client answers.
            FetchVerificationStatus();
        }));
}

void FirebaseManager::FetchVerificationStatus() {
    // A fresh ID token and the account as the service knows it now; the token is not stored.
    _auth->Reload(Guarded([this](const AuthTaskResult& r) {
        if (!r.IsCompleted())
            PlatformDebugConsole::PrintError(
                "CheckEmailVerification status: " +
                (r.IsCancelled() ? std::string("cancelled") : r.error));
        // Read even when the reload failed: the answer is then what _fbUser last showed, or false
        // without a user. The same value goes to the account record and to the event, so the two
        // agree.
        const bool verified = _fbUser != nullptr && _fbUser->emailVerified;
        if (_userData != nullptr)
            _userData->SetUserEmailIsVerified(verified);
        _emailVerified = verified;
        _onEmailVerificationStatusReceived = true;
    }));
}

// --- Password reset ---

void FirebaseManager::SendForgotPasswordEmail(std::string_view emailAddress, Callback onDone) {
    PlatformDebugConsole::Print("SendForgotPasswordEmail " + std::string(emailAddress));
    if (emailAddress.empty() || !_safeToUse || _auth == nullptr)
        return;
    _auth->SendPasswordResetEmail(
        emailAddress, Guarded([onDone = std::move(onDone)](const AuthTaskResult& r) {
            if (r.IsCancelled())
                PlatformDebugConsole::PrintError("Sending the password-reset e-mail was canceled.");
            else if (r.IsFailed())
                PlatformDebugConsole::PrintError(
                    "Sending the password-reset e-mail encountered an error: " + r.error);
            else
                PlatformDebugConsole::Print("Password reset email sent successfully.");
            if (onDone)
                onDone(r);
        }));
}

// --- Re-authentication ---

void FirebaseManager::ReAuthenticateUser(std::string_view username, std::string_view credential) {
    // `username` is only tested for being empty; the client receives the credential alone.
    if (username.empty() || credential.empty() || !_safeToUse || _auth == nullptr) {
        PlatformDebugConsole::PrintError(
            "ReAuthenticateUser was canceled because values are empty.");
        RecordReAuthFailure();
        return;
    }
    if (_reAuthRunning) {
        // Several calls refused for one expired token need one renewal, and one outcome.
        PlatformDebugConsole::Print("ReAuthenticateUser already running");
        return;
    }
    if (_auth->CurrentUser() == nullptr) {
        PlatformDebugConsole::PrintError("ReAuthenticateUser: no signed-in auth user");
        return;
    }
    // Raised before the request, so a client that answers within the call finds it set and can
    // lower it. It stays up across both steps, the renewal and the token fetch, and comes down
    // with the final outcome.
    _reAuthRunning = true;
    _auth->Reauthenticate(
        credential, Guarded([this](const AuthTaskResult& r) {
            if (r.IsCancelled()) {
                PlatformDebugConsole::PrintError("ReAuthenticateUser was canceled.");
                RecordReAuthFailure();
                return;
            }
            if (r.IsFailed()) {
                PlatformDebugConsole::PrintError("ReAuthenticateUser encountered an error: " +
                                                 r.error);
                RecordReAuthFailure();
                return;
            }
            _auth->FetchIdToken(
                true, Guarded([this](const AuthTaskResult& t, const std::string& token) {
                    if (!t.IsCompleted() || _fbUser == nullptr) {
                        PlatformDebugConsole::PrintError(
                            "ReAuthenticateUser token: " +
                            (t.IsCancelled() ? std::string("cancelled") : t.error));
                        RecordReAuthFailure();
                        return;
                    }
                    _reAuthRunning = false;
                    // The flag precedes the record, but Update cannot run in between on the main
                    // thread, so listeners of the success event find the renewed token stored.
                    _reAuthSuccess = true;
                    if (_userData != nullptr) {
                        _userData->SetUserData(token, _userLoginEmail, "", _fbUser->emailVerified);
                        _userData->SetRefreshToken(_auth->RefreshToken());
                    }
                }));
        }));
}

// Shared by the failing exits. Lowering _reAuthRunning lets the next request start a new renewal,
// while _reAuthFailed waits for Update to raise the event.
void FirebaseManager::RecordReAuthFailure() {
    _reAuthRunning = false;
    _reAuthFailed = true;
}

}  // namespace kavo
