#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "devserver/IdTokenIssuer.h"

namespace devserver {

class DevClock;
class DevState;
class PasswordHasher;
class Router;
class SharedDatabase;
class SignInThrottle;
class SqliteDatabase;
struct DevServerSettings;
struct RequestContext;

// The auth part: the subset of the identity service's public REST protocol the client
// speaks (sign-up, sign-in, token refresh, lookup, verification and reset e-mails), plus the
// outbox and action links that stand in for real e-mail. Passwords are kept only as slow
// salted hashes and refresh tokens only as SHA-256 hashes; neither is ever logged.
class AuthService {
  public:
    struct Config {
        std::string apiKey;  // empty: any non-empty key
        std::string project;
        std::string publicOrigin;  // for the action links
        int passwordMinLength = 5;
        int64_t oobCodeLifetimeSeconds = 3600;
    };

    // All references must outlive the service.
    AuthService(Config config, SharedDatabase& db, DevState& state, const IdTokenIssuer& tokens,
                const PasswordHasher& hasher, SignInThrottle& throttle, const DevClock& clock);

    void Register(Router& router);

    // Called (with the lock held) after an address is verified through its action link.
    void SetOnVerified(std::function<void(SqliteDatabase&, const std::string& uid)> onVerified) {
        onVerified_ = std::move(onVerified);
    }

    // For the seed and the dev controls; need the lock. Returns the new account's uid, or
    // the existing one's when the address is taken.
    std::string CreateAccount(SqliteDatabase& db, const std::string& email,
                              const std::string& passwordHash, bool verified, int64_t nowMillis);
    // Removes the auth account, its refresh and action codes, and leaves a tombstone so that
    // its ID tokens are refused as a deleted account's.
    static void DeleteAccount(SqliteDatabase& db, const std::string& uid, int64_t nowMillis);

    static std::string NormaliseEmail(const std::string& email);
    static bool IsValidEmail(const std::string& email);

  private:
    struct Account;
    struct Tokens {
        std::string idToken;
        std::string refreshToken;
    };

    void SignUp(RequestContext& ctx);
    void SignIn(RequestContext& ctx);
    void Refresh(RequestContext& ctx);
    void Lookup(RequestContext& ctx);
    void SendOobCode(RequestContext& ctx);
    void ListOutbox(RequestContext& ctx);
    void Action(RequestContext& ctx);

    void CheckApiKey(const RequestContext& ctx) const;
    Tokens IssueTokens(SqliteDatabase& db, const std::string& uid, int64_t nowMillis,
                       const std::string* keepRefreshToken);
    // The account of a valid ID token, or an auth error naming why not.
    Account AccountOfIdToken(SqliteDatabase& db, const std::string& idToken);
    std::string WriteOobCode(SqliteDatabase& db, const Account& account,
                             const std::string& requestType, int64_t nowMillis);
    std::string ExpiresIn() const;

    Config config_;
    SharedDatabase& db_;
    DevState& state_;
    const IdTokenIssuer& tokens_;
    const PasswordHasher& hasher_;
    SignInThrottle& throttle_;
    const DevClock& clock_;
    std::function<void(SqliteDatabase&, const std::string&)> onVerified_;
};

}  // namespace devserver
