/*
 * Turns the bearer header of a request into a signed-in user in two steps. Verify handles the
 * header and signature and passes on an expired token as a flag instead of refusing it;
 * Authenticate then takes that result through the stored state and fills ctx.user. The order of
 * the checks decides which error a client sees when several apply, so moving one changes the
 * answer.
 */
#include "devserver/BearerAuthenticator.h"

#include "devserver/ApiError.h"
#include "devserver/DevClock.h"
#include "devserver/DevState.h"
#include "devserver/IdTokenIssuer.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/RequestContext.h"
#include "devserver/SqliteDatabase.h"
#include "devserver/UserStore.h"

namespace devserver {

namespace {

// The client renews its sign-in on these and holds the credit records it was sending.
[[noreturn]] void NotRecognised() {
    throw ApiError(401, "auth/argument-error", "firebase id token not recognised");
}

}  // namespace

BearerAuthenticator::Verified BearerAuthenticator::Verify(const RequestContext& ctx) const {
    const std::string authorization = ctx.Header("authorization");
    constexpr std::string_view kPrefix = "Bearer ";
    // A header shorter than the prefix compares as unequal, so substr below starts within the
    // string. The match is case-sensitive.
    if (authorization.compare(0, kPrefix.size(), kPrefix) != 0 ||
        authorization.size() == kPrefix.size()) {
        // No token at all: the client renews its sign-in and drops the held records.
        throw ApiError(401, "auth/argument-error", "No sign-in token was sent.");
    }
    const std::string token = authorization.substr(kPrefix.size());

    Verified verified;
    auto verdict = tokens_.Verify(token, clock_.RealNowSeconds(), verified.claims);
    if (verdict == IdTokenIssuer::Verdict::Malformed) {
        NotRecognised();
    }
    // Expiry is only noted here, so that Authenticate can first report a deleted account.
    verified.expired = verdict == IdTokenIssuer::Verdict::Expired;
    return verified;
}

void BearerAuthenticator::Authenticate(RequestContext& ctx, const Verified& token,
                                       bool isLogin) const {
    const IdTokenClaims& claims = token.claims;
    ctx.logUser = claims.uid;
    // Comes before the expiry and account checks: an old token of a deleted account gets 403 here,
    // not a 401 that invites renewal.
    if (db_.Prepare("SELECT 1 FROM tombstones WHERE uid = ?1").BindAll(claims.uid).OneInt()) {
        throw ApiError(403, "auth/invalid-account", "This account has been deleted.");
    }
    if (token.expired) {
        throw ApiError(401, "auth/id-token-expired", "The sign-in token has expired.");
    }
    auto q = db_.Prepare("SELECT token_generation, disabled FROM auth_users WHERE uid = ?1");
    q.BindAll(claims.uid);
    // Step() must succeed before a column is read; the short circuit ensures that.
    if (!q.Step() || q.Int(0) != claims.generation) {
        NotRecognised();  // unknown account, or a token revoked by a password reset
    }
    if (q.Int(1) != 0) {
        throw ApiError(403, "auth/invalid-account", "This account is disabled.");
    }

    // Reached only by tokens that passed the checks above, so a refused token creates no back-end
    // user.
    UserRow user = users_.GetOrCreate(claims.uid, ctx.product->id, ctx.nowMillis);
    ctx.logUser = std::to_string(user.userId);
    if (!isLogin) {
        if (user.status == 2) {
            throw ApiError(403, "auth/invalid-account-2", "This account is suspended.");
        }
        if (user.status == 3) {
            throw ApiError(403, "auth/invalid-account-3", "This account is closed.");
        }
        // An empty stored device id means no device is bound yet, and any device passes.
        if (state_.DeviceBinding() && !user.deviceId.empty() &&
            ctx.Header("x-kavo-device-id") != user.deviceId) {
            throw ApiError(403, "auth/invalid-device-id",
                           "This account is signed in on another device.");
        }
    }
    // Set last, so a request refused above leaves without ctx.user.
    ctx.user = std::move(user);
}

}  // namespace devserver
