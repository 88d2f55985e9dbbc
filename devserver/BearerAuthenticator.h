#pragma once

namespace devserver {

class DevClock;
class DevState;
class IdTokenIssuer;
class SqliteDatabase;
class UserStore;
struct RequestContext;

// The bearer check of authenticated back-end routes: the ID token's signature and expiry,
// the account's tombstone and token generation, the account status and the device binding.
// Sets ctx.user (creating the back-end user on first sight). Needs the database lock.
class BearerAuthenticator {
public:
    BearerAuthenticator(const IdTokenIssuer& tokens, SqliteDatabase& db, UserStore& users,
                        const DevState& state, const DevClock& clock)
        : tokens_(tokens), db_(db), users_(users), state_(state), clock_(clock) {}

    // `isLogin`: the login call, which answers for suspended and closed accounts too and
    // rebinds the device instead of checking it. Throws ApiError.
    void Authenticate(RequestContext& ctx, bool isLogin) const;

private:
    const IdTokenIssuer& tokens_;
    SqliteDatabase& db_;
    UserStore& users_;
    const DevState& state_;
    const DevClock& clock_;
};

}  // namespace devserver
