/*
 * Turns account operations into steps, each either an HTTP POST or a local reply held back until a
 * later frame, and runs their continuations from Poll in the network stage. Interpret maps a
 * finished transfer to a result, and the continuation reads the body into a record. Signing in
 * stores the tokens with SetSession and then fetches the user with LookUp; Reload and
 * SendEmailVerification first go through WithFreshToken, which renews a token close to its expiry.
 * The operations share _session and _currentUser. Because continuations run only from Poll, an
 * operation returns before its callback is called.
 */
#include "platform/account/AuthServiceClient.h"

#include <charconv>
#include <tuple>
#include <utility>

#include "engine/core/AsciiText.h"
#include "engine/core/Engine.h"
#include "engine/services/Http.h"
#include "engine/services/JsonRecordReader.h"
#include "engine/services/JsonRecordWriter.h"
#include "platform/account/AuthErrorText.h"

namespace kavo {
namespace {

using engine::JsonField;

// --- The service's records, as far as the client writes or reads them ---

struct PasswordBody {
    // The callers fill email and password by position, so these two must stay first and in this
    // order; swapped, they would still compile, as both are strings.
    std::string email;
    std::string password;
    bool returnSecureToken = true;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("email", &PasswordBody::email),
                          JsonField("password", &PasswordBody::password),
                          JsonField("returnSecureToken", &PasswordBody::returnSecureToken)};
    }
};

struct IdTokenBody {
    std::string idToken;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("idToken", &IdTokenBody::idToken)};
    }
};

// Goes to the same sendOobCode operation as PasswordResetBody; requestType tells the two apart.
// This one names the account by its ID token, so it needs a signed-in user, while a reset names it
// by address alone.
struct VerifyEmailBody {
    std::string requestType = "VERIFY_EMAIL";
    std::string idToken;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("requestType", &VerifyEmailBody::requestType),
                          JsonField("idToken", &VerifyEmailBody::idToken)};
    }
};

struct PasswordResetBody {
    std::string requestType = "PASSWORD_RESET";
    std::string email;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("requestType", &PasswordResetBody::requestType),
                          JsonField("email", &PasswordResetBody::email)};
    }
};

// The reply of account creation and of password sign-in.
struct AccountReply {
    std::string localId;
    std::string email;
    std::string idToken;
    std::string refreshToken;
    std::string expiresIn;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("localId", &AccountReply::localId),
                          JsonField("email", &AccountReply::email),
                          JsonField("idToken", &AccountReply::idToken),
                          JsonField("refreshToken", &AccountReply::refreshToken),
                          JsonField("expiresIn", &AccountReply::expiresIn)};
    }
};

// The reply of token renewal (in snake case).
struct TokenReply {
    std::string id_token;
    std::string refresh_token;
    std::string expires_in;
    std::string user_id;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("id_token", &TokenReply::id_token),
                          JsonField("refresh_token", &TokenReply::refresh_token),
                          JsonField("expires_in", &TokenReply::expires_in),
                          JsonField("user_id", &TokenReply::user_id)};
    }
};

struct LookupUser {
    std::string localId;
    std::string email;
    bool emailVerified = false;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("localId", &LookupUser::localId),
                          JsonField("email", &LookupUser::email),
                          JsonField("emailVerified", &LookupUser::emailVerified)};
    }
};

// LookUp sends one ID token and uses only the first entry; an empty list is reported as
// USER_NOT_FOUND.
struct LookupReply {
    std::vector<LookupUser> users;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("users", &LookupReply::users)};
    }
};

// The service nests its message one level down, inside the "error" object. Interpret passes it to
// AuthErrorText::ForMessage, which splits off a detail after " : ".
struct ErrorDetail {
    std::string message;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("message", &ErrorDetail::message)};
    }
};

struct ErrorReply {
    ErrorDetail error;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("error", &ErrorReply::error)};
    }
};

constexpr std::string_view kJson = "application/json";
constexpr std::string_view kForm = "application/x-www-form-urlencoded";

// Makes a failure from a bare code. No detail is passed, so table rows that demand one are
// skipped.
AuthTaskResult Failed(std::string_view code) {
    return AuthTaskResult::Failure(AuthErrorText::ForCode(code));
}

// A reply of the service read into its record; an unreadable one is a failure.
template <class Record>
bool ReadReply(const std::string& body, Record& out, AuthTaskResult& failure) {
    // Call this only for a completed reply: on an unreadable body it overwrites the failure
    // argument, which would hide the reason of a request that had already failed. The callers
    // ensure this by testing IsCompleted() first in the same condition.
    if (engine::JsonRecordReader::Read(body, out))
        return true;
    failure = Failed(AuthErrorText::kUnreadableReply);
    return false;
}

}  // namespace

AuthServiceClient::AuthServiceClient(engine::Engine& engine, engine::Http& http,
                                     AuthServiceSettings settings)
    : _engine(engine), _http(http), _settings(std::move(settings)), _clock(engine.WallClock()) {
    // Added after the HTTP service's own handler, so a transfer that finishes in a frame is
    // taken in during that frame's network stage.
    _stageToken = _engine.AddStageHandler(engine::FrameStage::PollNetwork, [this] { Poll(); });
}

AuthServiceClient::~AuthServiceClient() {
    // The handler captures this, so it must not outlive the client. Steps still waiting are
    // dropped with the client and their callbacks are never called.
    _engine.RemoveStageHandler(engine::FrameStage::PollNetwork, _stageToken);
}

// --- Operations ---

void AuthServiceClient::CheckDependencies(ReadinessCallback callback) {
    // Checks only the settings and sends nothing. The answer still goes through Later, so the
    // callback comes in a later frame, as for the other operations.
    engine::Status valid = _settings.Validate();
    Reply reply;
    if (!valid)
        reply.result = AuthTaskResult::Failure(valid.Error());
    Later(std::move(reply), [callback = std::move(callback)](Reply r) {
        if (callback)
            callback(r.result.IsCompleted(), r.result.IsCompleted() ? "Available" : r.result.error);
    });
}

void AuthServiceClient::CreateUserWithEmailAndPassword(std::string_view email,
                                                       std::string_view password,
                                                       Callback callback) {
    PasswordBody body{std::string(email), std::string(password)};
    Post(AccountsUrl("signUp"), std::string(kJson), engine::JsonRecordWriter::Write(body),
         [this, callback = std::move(callback)](Reply reply) {
             AccountReply account;
             if (reply.result.IsCompleted() && ReadReply(reply.body, account, reply.result)) {
                 // The session is stored before the user, because SetCurrentUser may notify
                 // subscribers at once and they should find the new tokens in place.
                 SetSession(std::move(account.idToken), std::move(account.refreshToken),
                            account.expiresIn);
                 // A new account is never verified yet, so no look-up is needed.
                 SetCurrentUser(AuthUser{account.localId, account.email, false});
             }
             if (callback)
                 callback(reply.result);
         });
}

void AuthServiceClient::SignInWithEmailAndPassword(std::string_view email,
                                                   std::string_view password, Callback callback) {
    PasswordBody body{std::string(email), std::string(password)};
    Post(AccountsUrl("signInWithPassword"), std::string(kJson),
         engine::JsonRecordWriter::Write(body),
         [this, callback = std::move(callback)](Reply reply) {
             AccountReply account;
             // The callback is called here only on failure; on success it is handed to LookUp, so
             // it runs once either way.
             if (!reply.result.IsCompleted() || !ReadReply(reply.body, account, reply.result)) {
                 if (callback)
                     callback(reply.result);
                 return;
             }
             // Must come before LookUp, which sends the ID token it finds in _session.
             SetSession(std::move(account.idToken), std::move(account.refreshToken),
                        account.expiresIn);
             LookUp(std::move(callback));
         });
}

void AuthServiceClient::SignInWithRefreshToken(std::string_view refreshToken, Callback callback) {
    // Without a token there is nothing to send, so the failure is made locally, but still
    // delivered through Later to keep the callback out of this call.
    if (refreshToken.empty()) {
        Later({Failed("MISSING_REFRESH_TOKEN"), {}}, [callback = std::move(callback)](Reply r) {
            if (callback)
                callback(r.result);
        });
        return;
    }
    // The empty expected user turns off the user check in Renew: this is a sign-in, so the
    // credential itself decides who the user is.
    Renew(std::string(refreshToken), {},
          [this, callback = std::move(callback)](const AuthTaskResult& result, const std::string&) {
              if (!result.IsCompleted()) {
                  if (callback)
                      callback(result);
                  return;
              }
              LookUp(callback);
          });
}

void AuthServiceClient::FetchIdToken(bool forceRefresh, TokenCallback callback) {
    if (!_currentUser) {
        Later({Failed(AuthErrorText::kNoCurrentUser), {}},
              [callback = std::move(callback)](Reply r) {
                  if (callback)
                      callback(r.result, {});
              });
        return;
    }
    if (!forceRefresh) {
        WithFreshToken(std::move(callback));
        return;
    }
    // A forced refresh renews even a token that is still valid. Naming the current user makes
    // Renew refuse a reply for anyone else.
    Renew(_session.refreshToken, _currentUser->userId,
          [this, callback = std::move(callback)](const AuthTaskResult& result, const std::string&) {
              // Renew has already stored the new token through SetSession when this runs, so
              // _session holds the renewed one.
              if (callback)
                  callback(result, result.IsCompleted() ? _session.idToken : std::string());
          });
}

void AuthServiceClient::Reauthenticate(std::string_view refreshToken, Callback callback) {
    if (!_currentUser || refreshToken.empty()) {
        // A missing user takes precedence over a missing token when both apply.
        Later({Failed(_currentUser ? std::string_view("MISSING_REFRESH_TOKEN")
                                   : AuthErrorText::kNoCurrentUser),
               {}},
              [callback = std::move(callback)](Reply r) {
                  if (callback)
                      callback(r.result);
              });
        return;
    }
    // Proves the credential by renewing with it and requiring that it belongs to the current user.
    // Success replaces the session's tokens, but the user record is not looked up again and no
    // state change is raised.
    Renew(std::string(refreshToken), _currentUser->userId,
          [callback = std::move(callback)](const AuthTaskResult& result, const std::string&) {
              if (callback)
                  callback(result);
          });
}

void AuthServiceClient::Reload(Callback callback) {
    if (!_currentUser) {
        Later({Failed(AuthErrorText::kNoCurrentUser), {}},
              [callback = std::move(callback)](Reply r) {
                  if (callback)
                      callback(r.result);
              });
        return;
    }
    // LookUp sends the stored ID token as it is, so the token has to be renewed first if it is
    // about to expire.
    WithFreshToken(
        [this, callback = std::move(callback)](const AuthTaskResult& result, const std::string&) {
            if (!result.IsCompleted()) {
                if (callback)
                    callback(result);
                return;
            }
            LookUp(callback);
        });
}

void AuthServiceClient::SendEmailVerification(Callback callback) {
    if (!_currentUser) {
        Later({Failed(AuthErrorText::kNoCurrentUser), {}},
              [callback = std::move(callback)](Reply r) {
                  if (callback)
                      callback(r.result);
              });
        return;
    }
    WithFreshToken([this, callback = std::move(callback)](const AuthTaskResult& result,
                                                          const std::string& idToken) {
        if (!result.IsCompleted()) {
            if (callback)
                callback(result);
            return;
        }
        VerifyEmailBody body;
        // The token is copied into the body here because the reference is only good for the
        // duration of this call.
        body.idToken = idToken;
        Post(AccountsUrl("sendOobCode"), std::string(kJson), engine::JsonRecordWriter::Write(body),
             [callback](Reply reply) {
                 if (callback)
                     callback(reply.result);
             });
    });
}

// Needs no signed-in user and leaves the session untouched: the address alone names the account.
void AuthServiceClient::SendPasswordResetEmail(std::string_view email, Callback callback) {
    PasswordResetBody body;
    body.email = std::string(email);
    Post(AccountsUrl("sendOobCode"), std::string(kJson), engine::JsonRecordWriter::Write(body),
         [callback = std::move(callback)](Reply reply) {
             if (callback)
                 callback(reply.result);
         });
}

// --- Session ---

void AuthServiceClient::Renew(
    std::string refreshToken, std::string expectedUser,
    std::function<void(const AuthTaskResult&, const std::string& userId)> done) {
    // The token is escaped because a raw "&" or "+" in it would change the meaning of the form.
    std::string form =
        "grant_type=refresh_token&refresh_token=" + engine::PercentEncode(refreshToken);
    // The done function is called without a check, so it must not be empty. It receives the user
    // id from the reply even when the user does not match, so it has to look at the result first.
    Post(TokenUrl(), std::string(kForm), std::move(form),
         [this, expectedUser = std::move(expectedUser), done = std::move(done)](Reply reply) {
             TokenReply token;
             if (reply.result.IsCompleted() && ReadReply(reply.body, token, reply.result)) {
                 // A reply can be readable as JSON and still lack these values. Storing it would
                 // replace a working token with an empty one or skip the proof of whose token it
                 // is.
                 if (token.id_token.empty() || token.user_id.empty()) {
                     reply.result = Failed(AuthErrorText::kUnreadableReply);
                 } else if (!expectedUser.empty() && token.user_id != expectedUser) {
                     // Another user's credential must not take over this user's session.
                     reply.result = Failed(AuthErrorText::kUserMismatch);
                 } else {
                     SetSession(std::move(token.id_token), std::move(token.refresh_token),
                                token.expires_in);
                 }
             }
             done(reply.result, token.user_id);
         });
}

// Calls the continuation with an ID token that is not about to expire, or with a failure and an
// empty string. Both paths answer from a later Poll, so callers need not tell them apart.
void AuthServiceClient::WithFreshToken(TokenCallback then) {
    if (!TokenExpiresSoon()) {
        // The token is read when the step runs, not when it is made, so a renewal that finishes in
        // between is picked up.
        Later({}, [this, then = std::move(then)](Reply r) { then(r.result, _session.idToken); });
        return;
    }
    // The renewal is tied to the current user; an empty id would turn that check off in Renew.
    const std::string user = _currentUser ? _currentUser->userId : std::string();
    Renew(_session.refreshToken, user,
          [this, then = std::move(then)](const AuthTaskResult& result, const std::string&) {
              then(result, result.IsCompleted() ? _session.idToken : std::string());
          });
}

// Fetches the user that the session's ID token belongs to, so SetSession must have run before.
// Subscribers to the state change hear of a new user before the done function runs.
void AuthServiceClient::LookUp(Callback done) {
    IdTokenBody body{_session.idToken};
    Post(AccountsUrl("lookup"), std::string(kJson), engine::JsonRecordWriter::Write(body),
         [this, done = std::move(done)](Reply reply) {
             LookupReply lookup;
             if (reply.result.IsCompleted() && ReadReply(reply.body, lookup, reply.result)) {
                 // A user without an id counts as not found, since SetCurrentUser tells users
                 // apart by that id alone.
                 if (lookup.users.empty() || lookup.users[0].localId.empty()) {
                     reply.result = Failed("USER_NOT_FOUND");
                 } else {
                     const LookupUser& found = lookup.users[0];
                     SetCurrentUser(AuthUser{found.localId, found.email, found.emailVerified});
                 }
             }
             if (done)
                 done(reply.result);
         });
}

void AuthServiceClient::SetSession(std::string idToken, std::string refreshToken,
                                   std::string_view expiresIn) {
    int64_t seconds = 0;
    // The whole text must be a number: "3600" gives 3600 seconds, while "3600s" stops early and an
    // empty text fails, so both give 0.
    auto [end, error] =
        std::from_chars(expiresIn.data(), expiresIn.data() + expiresIn.size(), seconds);
    // An unreadable lifetime counts as none: the token is renewed before its next use.
    if (error != std::errc() || end != expiresIn.data() + expiresIn.size() || seconds < 0)
        seconds = 0;
    _session.idToken = std::move(idToken);
    // The renewal may keep the refresh token; an empty one in the reply changes nothing.
    if (!refreshToken.empty())
        _session.refreshToken = std::move(refreshToken);
    // The reply carries a duration, not a moment, so the expiry is counted from the time the reply
    // is taken in. With 0 seconds it equals the current time and TokenExpiresSoon is true at once.
    _session.expiresAt = _clock.UtcNow() + std::chrono::seconds(seconds);
}

void AuthServiceClient::SetCurrentUser(AuthUser user) {
    // Compared before the assignment below, after which the ids would be equal. A reload that only
    // changes the e-mail address or its verified flag updates the user silently; only another id,
    // or the first user, raises the event.
    const bool changed = !_currentUser || _currentUser->userId != user.userId;
    if (_currentUser)
        *_currentUser = std::move(user);
    else
        _currentUser.emplace(std::move(user));
    if (changed)
        _stateChanged.Invoke();
}

bool AuthServiceClient::TokenExpiresSoon() const {
    // A missing token counts as expiring. The margin keeps a token from running out while a
    // request is on its way; a token with exactly the margin left is already renewed.
    return _session.idToken.empty() || _clock.UtcNow() + kRenewMargin >= _session.expiresAt;
}

// --- Transport ---

std::string AuthServiceClient::AccountsUrl(std::string_view operation) const {
    // The operation is inserted unescaped, so it must be a plain name such as "lookup", giving
    // "/accounts:lookup?key=" and the escaped key.
    return _settings.identityUrl + "/accounts:" + std::string(operation) +
           "?key=" + engine::PercentEncode(_settings.apiKey);
}

std::string AuthServiceClient::TokenUrl() const {
    return _settings.tokenUrl + "/token?key=" + engine::PercentEncode(_settings.apiKey);
}

// Starts the transfer at once and files a step for it. The finish function runs once, from the
// first Poll that finds the transfer done, whether it succeeded or not.
void AuthServiceClient::Post(std::string url, std::string contentType, std::string body,
                             std::function<void(Reply)> finish) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = std::move(url);
    request.headers.emplace_back("Content-Type", std::move(contentType));
    request.body = std::move(body);
    auto step = std::make_unique<Step>();
    step->operation = _http.Send(std::move(request));
    step->madeInFrame = _engine.Time().frameCount;
    step->finish = std::move(finish);
    _steps.push_back(std::move(step));
}

// Delivers a reply made without the network. Poll holds a local step until the frame count has
// passed the frame it was made in: a step made in frame 10 finishes in frame 11 at the earliest.
void AuthServiceClient::Later(Reply reply, std::function<void(Reply)> finish) {
    auto step = std::make_unique<Step>();
    step->local = true;
    step->madeInFrame = _engine.Time().frameCount;
    // Poll passes an empty Reply to local steps; it is ignored in favour of the stored one. That
    // reply is moved out, so this function can deliver it only once.
    step->finish = [reply = std::move(reply), finish = std::move(finish)](Reply) mutable {
        finish(std::move(reply));
    };
    _steps.push_back(std::move(step));
}

AuthServiceClient::Reply AuthServiceClient::Interpret(const engine::HttpOperation& operation) {
    Reply reply;
    // An aborted transfer is a cancellation rather than a failure, so it is sorted out before the
    // result kind or status is looked at.
    if (operation.IsAborted()) {
        reply.result = AuthTaskResult::Cancel();
        return reply;
    }
    const long status = operation.Status();
    switch (operation.Result()) {
        // With these kinds there is no reply to judge; the other kinds go on to the status checks
        // below.
        case engine::HttpResultKind::ConnectionError:
        case engine::HttpResultKind::None:
            reply.result = Failed(AuthErrorText::kNetworkError);
            return reply;
        default:
            break;
    }
    // Tested before the data error, so a 503 with a damaged body is still reported as an internal
    // error of the service.
    if (status >= 500) {
        reply.result = Failed(AuthErrorText::kInternalError);
    } else if (operation.Result() == engine::HttpResultKind::DataProcessingError) {
        reply.result = Failed(AuthErrorText::kUnreadableReply);
    } else if (status == 200) {
        // The result keeps its default value here, which the callers read as completed. Whether
        // the body makes sense is decided later by ReadReply.
        reply.body = operation.Body();
    } else if (status >= 400) {
        // Error replies give their reason in the body. A message such as "INVALID_PASSWORD"
        // becomes its text from the table; a body without a message is treated as unreadable.
        ErrorReply error;
        if (engine::JsonRecordReader::Read(operation.Body(), error) && !error.error.message.empty())
            reply.result = AuthTaskResult::Failure(AuthErrorText::ForMessage(error.error.message));
        else
            reply.result = Failed(AuthErrorText::kUnreadableReply);
    } else {
        // Only 200 carries a result; a redirect or another success status is not understood.
        reply.result = Failed(AuthErrorText::kUnreadableReply);
    }
    return reply;
}

// Works in two passes: finished steps are first moved out of _steps, then their continuations run.
// Continuations call Post and Later, which append to _steps and would invalidate the iterators of
// the first loop.
void AuthServiceClient::Poll() {
    const uint64_t frame = _engine.Time().frameCount;
    std::vector<std::unique_ptr<Step>> ready;
    for (auto it = _steps.begin(); it != _steps.end();) {
        Step& step = **it;
        // Local steps wait for a later frame, while a transfer is taken as soon as it is done,
        // even in the frame it was sent.
        const bool done = step.local ? frame > step.madeInFrame : step.operation.IsDone();
        if (done) {
            ready.push_back(std::move(*it));
            // Erasing keeps the order of the rest, so steps that are ready in the same stage
            // finish in the order they were made.
            it = _steps.erase(it);
        } else {
            ++it;
        }
    }
    // Continuations may start further steps; those wait for a later network stage.
    for (auto& step : ready) {
        // A local step never had a transfer assigned, so its operation must not be interpreted.
        Reply reply = step->local ? Reply{} : Interpret(step->operation);
        step->finish(std::move(reply));
    }
}

}  // namespace kavo
