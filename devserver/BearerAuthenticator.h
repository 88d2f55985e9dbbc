#pragma once

#include "devserver/IdTokenIssuer.h"

namespace devserver {

class DevClock;
class DevState;
class SqliteDatabase;
class UserStore;
struct RequestContext;

// The bearer check of authenticated back-end routes: the ID token's signature and expiry,
// the account's tombstone and token generation, the account status and the device binding.
// The signature is checked first, without the database lock; the rest needs the lock and
// sets ctx.user (creating the back-end user on first sight).
class BearerAuthenticator {
  public:
    // A token whose signature is ours, expired or not.
    struct Verified {
        IdTokenClaims claims;
        bool expired = false;
    };

    BearerAuthenticator(const IdTokenIssuer& tokens, SqliteDatabase& db, UserStore& users,
                        const DevState& state, const DevClock& clock)
        : tokens_(tokens), db_(db), users_(users), state_(state), clock_(clock) {}

    // Reads the bearer and checks the token's signature. Throws ApiError for a missing or
    // unrecognised token. Thread-safe; needs no lock.
    Verified Verify(const RequestContext& ctx) const;
    // The checks that read the store, then ctx.user. `isLogin`: the login call, which answers
    // for suspended and closed accounts too and rebinds the device instead of checking it.
    // Throws ApiError. Needs the lock.
    void Authenticate(RequestContext& ctx, const Verified& token, bool isLogin) const;

  private:
    const IdTokenIssuer& tokens_;
    SqliteDatabase& db_;
    UserStore& users_;
    const DevState& state_;
    const DevClock& clock_;
};

}  // namespace devserver
