#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/services/HttpOperation.h"
#include "platform/account/AuthServiceSettings.h"
#include "platform/account/AuthTaskResult.h"
#include "platform/account/AuthUser.h"

namespace engine {
class Engine;
class Http;
}  // namespace engine

namespace kavo {

// The e-mail and password client of the identity service. It speaks the service's public
// REST protocol (account creation, password sign-in, token renewal, account lookup,
// verification and password-reset e-mails) through the engine's HTTP service, so the same
// client works against the production service and against the local devserver.
//
// Completion: every call is asynchronous and completes on the main thread, at the network
// stage of a later frame than the one it was made in, never inside the call. A callback may
// start further calls. A call that needs several exchanges with the service (a sign-in also
// looks the account up) completes once, after the last.
//
// The current user and its session (the ID token, its expiry and the refresh token) are the
// last successful reply, kept in memory only; nothing is stored or logged here. Calls that
// need an ID token renew it first when it expires within a minute.
//
// Error texts come from AuthErrorText, so that the sign-in and sign-up flows can tell the
// kinds of failure apart.
//
// Holds references to the engine and the HTTP service, which must outlive it; construct it
// after the HTTP service. Destroying the client drops every call in flight: nothing more is
// delivered. Main thread only.
class AuthServiceClient {
  public:
    using Callback = std::function<void(const AuthTaskResult&)>;
    // The result and, when it completed, the ID token.
    using TokenCallback = std::function<void(const AuthTaskResult&, const std::string& idToken)>;
    // Whether the client can be used, and why not.
    using ReadinessCallback = std::function<void(bool available, const std::string& status)>;

    // A token that expires sooner than this is renewed before it is used.
    static constexpr std::chrono::seconds kRenewMargin{60};

    AuthServiceClient(engine::Engine& engine, engine::Http& http, AuthServiceSettings settings);
    ~AuthServiceClient();
    AuthServiceClient(const AuthServiceClient&) = delete;
    AuthServiceClient& operator=(const AuthServiceClient&) = delete;

    // The readiness check: available when the settings are usable.
    void CheckDependencies(ReadinessCallback callback);

    // The signed-in user, or null. The object stays at the same address for the client's
    // life; StateChanged is raised whenever the user becomes another one or none.
    const AuthUser* CurrentUser() const { return _currentUser ? &*_currentUser : nullptr; }
    engine::Event<>& StateChanged() { return _stateChanged; }
    // The refresh token of the current session; empty without one. It signs the same user
    // in again without the password, so it is as secret as the password.
    const std::string& RefreshToken() const { return _session.refreshToken; }

    // Creates an account and signs it in.
    void CreateUserWithEmailAndPassword(std::string_view email, std::string_view password,
                                        Callback callback);
    // Signs in with e-mail and password, then looks the account up.
    void SignInWithEmailAndPassword(std::string_view email, std::string_view password,
                                    Callback callback);
    // Signs in again with a refresh token of an earlier session: the token is renewed with
    // it, then the account is looked up.
    void SignInWithRefreshToken(std::string_view refreshToken, Callback callback);
    // The current user's ID token: renewed when forceRefresh is set or it expires soon.
    void FetchIdToken(bool forceRefresh, TokenCallback callback);
    // Proves the current user again with a refresh token, which must belong to that user;
    // the session takes the renewed tokens.
    void Reauthenticate(std::string_view refreshToken, Callback callback);
    // Looks the current user up again (e-mail and verified flag).
    void Reload(Callback callback);
    // Sends the current user the e-mail that verifies the address.
    void SendEmailVerification(Callback callback);
    // Sends the address the password-reset e-mail. The service answers the same whether or
    // not the address has an account.
    void SendPasswordResetEmail(std::string_view email, Callback callback);

    // Calls not yet completed.
    size_t CallsInFlight() const { return _steps.size(); }
    const AuthServiceSettings& Settings() const { return _settings; }

  private:
    struct Session {
        std::string idToken;
        std::string refreshToken;
        engine::UtcTime expiresAt{};
    };
    // What one exchange with the service came to.
    struct Reply {
        AuthTaskResult result;
        std::string body;  // the 200 body
    };
    // One exchange in flight (or, without an operation, an outcome known at once that is
    // delivered at the next network stage).
    struct Step {
        engine::HttpOperation operation;
        bool local = false;
        uint64_t madeInFrame = 0;
        std::function<void(Reply)> finish;
    };

    void Poll();
    void Post(std::string url, std::string contentType, std::string body,
              std::function<void(Reply)> finish);
    // An outcome delivered at the next network stage.
    void Later(Reply reply, std::function<void(Reply)> finish);
    static Reply Interpret(const engine::HttpOperation& operation);

    std::string AccountsUrl(std::string_view operation) const;
    std::string TokenUrl() const;

    // Renews the session's ID token with `refreshToken`; `expectedUser` (when not empty) must
    // be the token's user. `done` gets the renewal's user id.
    void Renew(std::string refreshToken, std::string expectedUser,
               std::function<void(const AuthTaskResult&, const std::string& userId)> done);
    // Runs `then` with an ID token that does not expire soon, renewing it first if needed.
    void WithFreshToken(TokenCallback then);
    // Looks the account of the session's ID token up and makes it the current user.
    void LookUp(Callback done);
    void SetSession(std::string idToken, std::string refreshToken, std::string_view expiresIn);
    void SetCurrentUser(AuthUser user);
    bool TokenExpiresSoon() const;

    engine::Engine& _engine;
    engine::Http& _http;
    AuthServiceSettings _settings;
    const engine::IClock& _clock;
    uint64_t _stageToken = 0;

    std::optional<AuthUser> _currentUser;
    Session _session;
    engine::Event<> _stateChanged;
    std::vector<std::unique_ptr<Step>> _steps;
};

}  // namespace kavo
