/*
 * Serves sign-up, sign-in, token refresh, account lookup and e-mailed action codes in the JSON
 * shapes of the identity service. A handler checks its input first, does slow password hashing
 * without the database lock, then reads and writes under db_.Locked and builds its reply. Refusals
 * are thrown as AuthFailure and turned into a response by the wrapper that Register puts around
 * every handler. ID tokens carry the account's generation number, and refresh tokens and action
 * codes are looked up by their hash, so a password reset can end all earlier sessions.
 */
#include "devserver/AuthService.h"

#include <nlohmann/json.hpp>

#include "devserver/Crypto.h"
#include "devserver/DevClock.h"
#include "devserver/DevState.h"
#include "devserver/JsonWriter.h"
#include "devserver/PasswordHasher.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SharedDatabase.h"
#include "devserver/SignInThrottle.h"
#include "devserver/SqliteTransaction.h"

namespace devserver {

namespace {

using nlohmann::json;

// Used for account ids and for action codes. Letters and digits alone need no escaping when a code
// is placed in a link.
constexpr char kUidAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr const char* kVerifyEmail = "VERIFY_EMAIL";
constexpr const char* kPasswordReset = "PASSWORD_RESET";

// A refusal in the identity service's own shape: 400 {"error":{"code":400,"message":CODE}}.
struct AuthFailure {
    std::string code;
    std::string detail;
    // Used both as the HTTP status and as the number inside the body; ListOutbox is the one that
    // sets another value, 403.
    int status = 400;
};

// Throwing leaves a handler from any depth, including from inside a locked block, where it skips
// the Commit that would have kept the changes.
[[noreturn]] void Fail(const std::string& code, const std::string& detail = "") {
    throw AuthFailure{code, detail};
}

std::string FailureBody(const AuthFailure& f) {
    JsonWriter w;
    w.BeginObject().Key("error").BeginObject();
    w.Field("code", f.status);
    // The detail follows the code after " : ", as in "WEAK_PASSWORD : Password should be at least
    // 6 characters" when the minimum is 6. Without a detail the message is the bare code.
    w.Field("message", f.detail.empty() ? f.code : f.code + " : " + f.detail);
    w.EndObject().EndObject();
    return w.Take();
}

json BodyObject(const RequestContext& ctx) {
    // The last argument makes the parser return a discarded value instead of throwing, so broken
    // JSON and valid JSON that is no object, such as [1], get the same refusal.
    json body = json::parse(ctx.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Fail("INVALID_JSON", "The request body must be a JSON object.");
    }
    return body;
}

// A missing key, a null and an empty text all come back as an empty string, which lets callers
// test once for a missing value. A number or any other type is refused rather than converted.
std::string OptionalText(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return {};
    if (!it->is_string())
        Fail("INVALID_ARGUMENT", std::string(key) + " must be a text");
    return it->get<std::string>();
}

}  // namespace

// One row of auth_users in memory. It is a copy, so it stays usable after the lock is released but
// does not follow later changes to the row.
struct AuthService::Account {
    std::string uid;
    std::string email;
    std::string passwordHash;
    bool verified = false;
    bool disabled = false;
    // Goes up by one with each password reset. An ID token is accepted only while it carries the
    // same number.
    int64_t generation = 0;
    int64_t createdMillis = 0;
    int64_t lastLoginMillis = 0;
    int64_t passwordUpdatedMillis = 0;
};

AuthService::AuthService(Config config, SharedDatabase& db, DevState& state,
                         const IdTokenIssuer& tokens, const PasswordHasher& hasher,
                         SignInThrottle& throttle, const DevClock& clock)
    : config_(std::move(config)),
      db_(db),
      state_(state),
      tokens_(tokens),
      hasher_(hasher),
      throttle_(throttle),
      clock_(clock) {}

std::string AuthService::NormaliseEmail(const std::string& email) {
    size_t begin = email.find_first_not_of(" \t\r\n");
    size_t end = email.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    std::string out = email.substr(begin, end - begin + 1);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool AuthService::IsValidEmail(const std::string& email) {
    if (email.size() < 3 || email.size() > 254)
        return false;
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    std::string domain = email.substr(at + 1);
    auto dot = domain.find('.');
    // The missing-dot test must come first: for "ab@" the domain is empty, and back() may not be
    // called on an empty string.
    if (dot == std::string::npos || dot == 0 || domain.back() == '.' ||
        domain.find("..") != std::string::npos) {
        return false;
    }
    for (char c : email) {
        auto u = static_cast<unsigned char>(c);
        // Control characters, blanks and everything outside ASCII are refused. The cast to
        // unsigned keeps bytes from 0x80 up from appearing as negative values.
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == ',' ||
            c == ';' || c == '(' || c == ')' || c == '[' || c == ']') {
            return false;
        }
    }
    return true;
}

void AuthService::Register(Router& router) {
    // Wraps a handler so that an AuthFailure becomes its response; other exceptions pass through
    // to the router. A handler registered without this wrapper would let its refusals escape. The
    // inner lambda copies the method pointer because it is called long after Register has
    // returned.
    auto guarded = [this](void (AuthService::*method)(RequestContext&)) {
        return [this, method](RequestContext& ctx) {
            try {
                (this->*method)(ctx);
            } catch (const AuthFailure& f) {
                ctx.status = f.status;
                ctx.contentType = "application/json";
                ctx.responseBody = FailureBody(f);
            }
        };
    };
    // Paths are regular expressions, hence the escaped dots. The service's host name is the first
    // part of the path, so one server can answer for both hosts.
    const std::string toolkit = R"(/identitytoolkit\.googleapis\.com/v1/accounts:)";
    router.Post(toolkit + "signUp", Router::Access::Public, guarded(&AuthService::SignUp));
    router.Post(toolkit + "signInWithPassword", Router::Access::Public,
                guarded(&AuthService::SignIn));
    router.Post(toolkit + "lookup", Router::Access::Public, guarded(&AuthService::Lookup));
    router.Post(toolkit + "sendOobCode", Router::Access::Public,
                guarded(&AuthService::SendOobCode));
    router.Post(R"(/securetoken\.googleapis\.com/v1/token)", Router::Access::Public,
                guarded(&AuthService::Refresh));
    router.Get(R"(/emulator/v1/projects/([A-Za-z0-9_-]+)/oobCodes)", Router::Access::Public,
               guarded(&AuthService::ListOutbox));
    router.Get("/emulator/action", Router::Access::Public, guarded(&AuthService::Action));
}

void AuthService::CheckApiKey(const RequestContext& ctx) const {
    auto key = ctx.Query("key");
    // A key must be present in any case. With no key configured every non-empty one is accepted,
    // otherwise it must match exactly.
    if (!key || key->empty() || (!config_.apiKey.empty() && *key != config_.apiKey)) {
        throw AuthFailure{"API key not valid. Please pass a valid API key.", "", 400};
    }
}

// The lifetime is sent as text, so 3600 seconds becomes "3600". It is read from the same state
// that IssueTokens uses for the expiry.
std::string AuthService::ExpiresIn() const {
    return std::to_string(state_.TokenLifetimeSeconds());
}

// Returns the existing id when the address is already registered, leaving that account's password
// and verified flag as they were. A caller that must refuse duplicates has to check before
// calling. It opens no transaction of its own.
std::string AuthService::CreateAccount(SqliteDatabase& db, const std::string& email,
                                       const std::string& passwordHash, bool verified,
                                       int64_t nowMillis) {
    if (auto existing =
            db.Prepare("SELECT uid FROM auth_users WHERE email = ?1").BindAll(email).OneText()) {
        return *existing;
    }
    std::string uid = Crypto::RandomFrom(kUidAlphabet, 28);
    // ?5 is used twice, so a new account's password counts as updated at the moment of creation.
    db.Prepare(
          "INSERT INTO auth_users (uid, email, password_hash, email_verified, created_ms, "
          "password_updated_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?5)")
        .BindAll(uid, email, passwordHash, verified ? 1 : 0, nowMillis)
        .Run();
    return uid;
}

// Opens no transaction, so the caller must hold one for the deletions and the tombstone to take
// effect together.
void AuthService::DeleteAccount(SqliteDatabase& db, const std::string& uid, int64_t nowMillis) {
    // The outbox is keyed by address and not by uid, so the address has to be read before the
    // account row is gone.
    auto email = db.Prepare("SELECT email FROM auth_users WHERE uid = ?1").BindAll(uid).OneText();
    db.Prepare("DELETE FROM refresh_tokens WHERE uid = ?1").BindAll(uid).Run();
    db.Prepare("DELETE FROM oob_codes WHERE uid = ?1").BindAll(uid).Run();
    if (email) {
        db.Prepare("DELETE FROM outbox WHERE email = ?1").BindAll(*email).Run();
    }
    db.Prepare("DELETE FROM auth_users WHERE uid = ?1").BindAll(uid).Run();
    // The tombstone is written even if no account row was found, and a repeated deletion only
    // renews its time.
    db.Prepare("INSERT OR REPLACE INTO tombstones (uid, deleted_ms) VALUES (?1, ?2)")
        .BindAll(uid, nowMillis)
        .Run();
}

namespace {

// Reads one auth account by a column ("uid" or "email").
template <class AccountT>
bool ReadAccount(SqliteDatabase& db, bool byEmail, const std::string& key, AccountT& out) {
    // A column name cannot be bound as a parameter, hence two complete statements. Both must list
    // the columns in the same order, because the reads below go by position. When no row matches,
    // out is left untouched.
    auto q = db.Prepare(byEmail ? "SELECT uid, email, password_hash, email_verified, disabled, "
                                  "token_generation, created_ms, last_login_ms, "
                                  "password_updated_ms FROM auth_users WHERE email = ?1"
                                : "SELECT uid, email, password_hash, email_verified, disabled, "
                                  "token_generation, created_ms, last_login_ms, "
                                  "password_updated_ms FROM auth_users WHERE uid = ?1");
    q.BindAll(key);
    if (!q.Step())
        return false;
    out.uid = q.Text(0);
    out.email = q.Text(1);
    out.passwordHash = q.Text(2);
    out.verified = q.Int(3) != 0;
    out.disabled = q.Int(4) != 0;
    out.generation = q.Int(5);
    out.createdMillis = q.Int(6);
    out.lastLoginMillis = q.Int(7);
    out.passwordUpdatedMillis = q.Int(8);
    return true;
}

}  // namespace

// Reads the account afresh, so the claims carry its present e-mail, verified flag and generation.
// A null keepRefreshToken creates and stores a new refresh token; otherwise the given one is
// handed back and nothing is written.
AuthService::Tokens AuthService::IssueTokens(SqliteDatabase& db, const std::string& uid,
                                             int64_t nowMillis,
                                             const std::string* keepRefreshToken) {
    Account account;
    if (!ReadAccount(db, false, uid, account)) {
        Fail("USER_NOT_FOUND");
    }
    IdTokenClaims claims;
    claims.uid = account.uid;
    claims.email = account.email;
    claims.emailVerified = account.verified;
    // Claims count whole seconds, rounded down: 1,999 ms gives an issue time of 1, and a lifetime
    // of 3600 then gives an expiry of 3601.
    claims.issuedAt = nowMillis / 1000;
    claims.expiresAt = claims.issuedAt + state_.TokenLifetimeSeconds();
    claims.generation = account.generation;
    Tokens tokens;
    tokens.idToken = tokens_.Issue(claims);
    if (keepRefreshToken != nullptr) {
        tokens.refreshToken = *keepRefreshToken;
    } else {
        tokens.refreshToken = Crypto::Base64Url(Crypto::RandomBytes(32));
        // Only the hash is stored. The token itself exists in the reply alone, and Refresh hashes
        // what it receives to find the row.
        db.Prepare("INSERT INTO refresh_tokens (token_hash, uid, created_ms) VALUES (?1, ?2, ?3)")
            .BindAll(Crypto::Sha256Hex(tokens.refreshToken), uid, nowMillis)
            .Run();
    }
    return tokens;
}

void AuthService::SignUp(RequestContext& ctx) {
    CheckApiKey(ctx);
    json body = BodyObject(ctx);
    const std::string email = NormaliseEmail(OptionalText(body, "email"));
    const std::string password = OptionalText(body, "password");
    if (email.empty())
        Fail("MISSING_EMAIL");
    if (!IsValidEmail(email))
        Fail("INVALID_EMAIL");
    if (password.empty())
        Fail("MISSING_PASSWORD");
    if (static_cast<int>(password.size()) < config_.passwordMinLength) {
        Fail("WEAK_PASSWORD", "Password should be at least " +
                                  std::to_string(config_.passwordMinLength) + " characters");
    }
    // The slow hash runs outside the lock, so one sign-up never stalls other requests.
    const std::string hash = hasher_.Hash(password);
    const int64_t now = clock_.RealNowMillis();
    // The duplicate check, the new account and its first refresh token share one lock and one
    // transaction, so two sign-ups for the same address cannot both pass the check.
    db_.Locked([&](SqliteDatabase& db) {
        SqliteTransaction tx(db);
        // This check cannot be dropped: CreateAccount would quietly return the existing uid, and
        // the caller would receive tokens for somebody else's account.
        if (db.Prepare("SELECT 1 FROM auth_users WHERE email = ?1").BindAll(email).OneInt()) {
            Fail("EMAIL_EXISTS");
        }
        const std::string uid = CreateAccount(db, email, hash, false, now);
        db.Prepare("UPDATE auth_users SET last_login_ms = ?2 WHERE uid = ?1")
            .BindAll(uid, now)
            .Run();
        Tokens tokens = IssueTokens(db, uid, now, nullptr);
        tx.Commit();
        ctx.logUser = uid;
        JsonWriter w;
        w.BeginObject();
        w.Field("kind", "identitytoolkit#SignupNewUserResponse");
        w.Field("localId", uid).Field("email", email);
        w.Field("idToken", tokens.idToken).Field("refreshToken", tokens.refreshToken);
        w.Field("expiresIn", ExpiresIn());
        w.EndObject();
        ctx.Reply(w.Take());
    });
}

// Takes the database lock twice, once to copy the account and once to record the login, so the
// slow password check between them does not hold up other requests.
void AuthService::SignIn(RequestContext& ctx) {
    CheckApiKey(ctx);
    json body = BodyObject(ctx);
    const std::string email = NormaliseEmail(OptionalText(body, "email"));
    const std::string password = OptionalText(body, "password");
    if (email.empty())
        Fail("MISSING_EMAIL");
    if (!IsValidEmail(email))
        Fail("INVALID_EMAIL");
    if (password.empty())
        Fail("MISSING_PASSWORD");
    const int64_t now = clock_.RealNowMillis();
    // Asked before the account is read or the password hashed, so a throttled attempt costs
    // little. It is refused without being recorded as another failure. The address is normalised
    // by now, so changes of case share one count.
    if (throttle_.IsThrottled(email, now)) {
        Fail("TOO_MANY_ATTEMPTS_TRY_LATER",
             "Access to this account has been temporarily disabled due to many failed login "
             "attempts.");
    }
    Account account;
    bool found =
        db_.Locked([&](SqliteDatabase& db) { return ReadAccount(db, true, email, account); });
    if (!found) {
        // Unknown addresses are counted as well as wrong passwords.
        throttle_.RecordFailure(email, now);
        Fail("EMAIL_NOT_FOUND");
    }
    if (!PasswordHasher::Verify(password, account.passwordHash)) {
        throttle_.RecordFailure(email, now);
        Fail("INVALID_PASSWORD");
    }
    // Comes after the password check, so the disabled state is told only to someone who knows the
    // password, and it is not recorded as a failure.
    if (account.disabled)
        Fail("USER_DISABLED");
    throttle_.RecordSuccess(email);
    db_.Locked([&](SqliteDatabase& db) {
        SqliteTransaction tx(db);
        db.Prepare("UPDATE auth_users SET last_login_ms = ?2 WHERE uid = ?1")
            .BindAll(account.uid, now)
            .Run();
        Tokens tokens = IssueTokens(db, account.uid, now, nullptr);
        tx.Commit();
        ctx.logUser = account.uid;
        JsonWriter w;
        w.BeginObject();
        w.Field("kind", "identitytoolkit#VerifyPasswordResponse");
        w.Field("localId", account.uid).Field("email", account.email).Field("displayName", "");
        w.Field("idToken", tokens.idToken).Field("registered", true);
        w.Field("refreshToken", tokens.refreshToken).Field("expiresIn", ExpiresIn());
        w.EndObject();
        ctx.Reply(w.Take());
    });
}

void AuthService::Refresh(RequestContext& ctx) {
    CheckApiKey(ctx);
    // The form-encoded fields arrive among the query values; a JSON body is read too.
    std::string grantType = ctx.Query("grant_type").value_or("");
    std::string refreshToken = ctx.Query("refresh_token").value_or("");
    // The body is a fallback for when both fields are absent from the query and the first byte is
    // an opening brace. If just one field came with the query, the body is not read and the other
    // is reported as missing.
    if (grantType.empty() && refreshToken.empty() && !ctx.body.empty() && ctx.body[0] == '{') {
        json body = BodyObject(ctx);
        grantType = OptionalText(body, "grant_type");
        refreshToken = OptionalText(body, "refresh_token");
    }
    if (grantType.empty())
        Fail("MISSING_GRANT_TYPE");
    if (grantType != "refresh_token")
        Fail("INVALID_GRANT_TYPE");
    if (refreshToken.empty())
        Fail("MISSING_REFRESH_TOKEN");
    const int64_t now = clock_.RealNowMillis();
    // No transaction is opened because this path only reads: passing the received token to
    // IssueTokens keeps it in use instead of storing a new one.
    db_.Locked([&](SqliteDatabase& db) {
        auto uid = db.Prepare("SELECT uid FROM refresh_tokens WHERE token_hash = ?1")
                       .BindAll(Crypto::Sha256Hex(refreshToken))
                       .OneText();
        if (!uid)
            Fail("INVALID_REFRESH_TOKEN");
        Account account;
        if (!ReadAccount(db, false, *uid, account))
            Fail("USER_NOT_FOUND");
        if (account.disabled)
            Fail("USER_DISABLED");
        Tokens tokens = IssueTokens(db, *uid, now, &refreshToken);
        ctx.logUser = *uid;
        JsonWriter w;
        w.BeginObject();
        // The same ID token is returned under both names, access_token here and id_token below.
        w.Field("access_token", tokens.idToken);
        w.Field("expires_in", ExpiresIn());
        w.Field("token_type", "Bearer");
        w.Field("refresh_token", tokens.refreshToken);
        w.Field("id_token", tokens.idToken);
        w.Field("user_id", *uid);
        w.Field("project_id", config_.project);
        w.EndObject();
        ctx.Reply(w.Take());
    });
}

// Finds the account behind an ID token or refuses. The caller must hold the database lock, and the
// order of the checks decides which refusal a client sees.
AuthService::Account AuthService::AccountOfIdToken(SqliteDatabase& db, const std::string& idToken) {
    if (idToken.empty())
        Fail("MISSING_ID_TOKEN");
    IdTokenClaims claims;
    auto verdict = tokens_.Verify(idToken, clock_.RealNowSeconds(), claims);
    // A malformed token stops here, before its claims are used. An expired one goes on to the
    // account read, so a deleted account is reported as USER_NOT_FOUND and not as TOKEN_EXPIRED.
    if (verdict == IdTokenIssuer::Verdict::Malformed)
        Fail("INVALID_ID_TOKEN");
    Account account;
    if (!ReadAccount(db, false, claims.uid, account))
        Fail("USER_NOT_FOUND");
    // A token issued at generation 0 is refused once a reset has moved the account to 1, even if
    // its time has not run out. It gets the same answer as an expired token.
    if (verdict == IdTokenIssuer::Verdict::Expired || account.generation != claims.generation) {
        Fail("TOKEN_EXPIRED");
    }
    if (account.disabled)
        Fail("USER_DISABLED");
    return account;
}

void AuthService::Lookup(RequestContext& ctx) {
    CheckApiKey(ctx);
    json body = BodyObject(ctx);
    const std::string idToken = OptionalText(body, "idToken");
    db_.Locked([&](SqliteDatabase& db) {
        Account account = AccountOfIdToken(db, idToken);
        ctx.logUser = account.uid;
        JsonWriter w;
        w.BeginObject();
        w.Field("kind", "identitytoolkit#GetAccountInfoResponse");
        // The reply is a list that holds exactly one account.
        w.Key("users").BeginArray().BeginObject();
        w.Field("localId", account.uid);
        w.Field("email", account.email);
        w.Field("emailVerified", account.verified);
        w.Field("passwordUpdatedAt", account.passwordUpdatedMillis);
        // Sent as text in whole seconds, while passwordUpdatedAt above is a number in
        // milliseconds: 12,345 ms becomes "12".
        w.Field("validSince", std::to_string(account.passwordUpdatedMillis / 1000));
        w.Field("disabled", account.disabled);
        w.Field("lastLoginAt", std::to_string(account.lastLoginMillis));
        w.Field("createdAt", std::to_string(account.createdMillis));
        w.EndObject().EndArray();
        w.EndObject();
        ctx.Reply(w.Take());
    });
}

// Creates an action code and puts its message in the outbox. The two inserts belong together, so
// callers open a transaction first and commit afterwards.
std::string AuthService::WriteOobCode(SqliteDatabase& db, const Account& account,
                                      const std::string& requestType, int64_t nowMillis) {
    const std::string code = Crypto::RandomFrom(kUidAlphabet, 32);
    // This table keeps only the hash, which is what Action looks up; the readable code goes to the
    // outbox row below. A lifetime of 3600 seconds sets the expiry 3,600,000 ms after now.
    db.Prepare(
          "INSERT INTO oob_codes (code_hash, uid, request_type, expires_ms) VALUES (?1, ?2, ?3, "
          "?4)")
        .BindAll(Crypto::Sha256Hex(code), account.uid, requestType,
                 nowMillis + config_.oobCodeLifetimeSeconds * 1000)
        .Run();
    const bool verify = requestType == kVerifyEmail;
    const std::string link = config_.publicOrigin +
                             "/emulator/action?mode=" + (verify ? "verifyEmail" : "resetPassword") +
                             "&lang=en&oobCode=" + code;
    const std::string text =
        verify ? "Follow this link to verify your e-mail address: " + link
               : "Follow this link to reset your password (add &newPassword=... to it): " + link;
    db.Prepare(
          "INSERT INTO outbox (email, request_type, oob_code, oob_link, text, created_ms) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .BindAll(account.email, requestType, code, link, text, nowMillis)
        .Run();
    return code;
}

// Verification identifies the account by its ID token, so the user must be signed in. A reset goes
// by address alone, since the user cannot sign in.
void AuthService::SendOobCode(RequestContext& ctx) {
    CheckApiKey(ctx);
    json body = BodyObject(ctx);
    const std::string requestType = OptionalText(body, "requestType");
    const int64_t now = clock_.RealNowMillis();
    if (requestType.empty())
        Fail("MISSING_REQ_TYPE");
    if (requestType == kVerifyEmail) {
        const std::string idToken = OptionalText(body, "idToken");
        db_.Locked([&](SqliteDatabase& db) {
            // A refused token throws out of this block before Commit, so no code or message is
            // kept.
            SqliteTransaction tx(db);
            Account account = AccountOfIdToken(db, idToken);
            WriteOobCode(db, account, kVerifyEmail, now);
            tx.Commit();
            ctx.logUser = account.uid;
            JsonWriter w;
            w.BeginObject().Field("kind", "identitytoolkit#GetOobConfirmationCodeResponse");
            w.Field("email", account.email).EndObject();
            ctx.Reply(w.Take());
        });
        return;
    }
    if (requestType == kPasswordReset) {
        const std::string email = NormaliseEmail(OptionalText(body, "email"));
        if (email.empty())
            Fail("MISSING_EMAIL");
        if (!IsValidEmail(email))
            Fail("INVALID_EMAIL");
        db_.Locked([&](SqliteDatabase& db) {
            SqliteTransaction tx(db);
            Account account;
            // The answer is the same whether or not the address has an account.
            if (ReadAccount(db, true, email, account)) {
                WriteOobCode(db, account, kPasswordReset, now);
            }
            tx.Commit();
            JsonWriter w;
            w.BeginObject().Field("kind", "identitytoolkit#GetOobConfirmationCodeResponse");
            // Echoes the address from the request and not one from an account, so the reply gives
            // no hint of whether an account was found.
            w.Field("email", email).EndObject();
            ctx.Reply(w.Take());
        });
        return;
    }
    Fail("INVALID_REQ_TYPE");
}

void AuthService::ListOutbox(RequestContext& ctx) {
    if (!Router::IsLoopback(ctx.remoteAddr)) {
        // The outbox holds live action codes: only the machine itself may read it.
        throw AuthFailure{"PERMISSION_DENIED", "", 403};
    }
    db_.Locked([&](SqliteDatabase& db) {
        // The two names in the query repeat kVerifyEmail and kPasswordReset and must change with
        // them, or the messages would vanish from the list.
        auto q = db.Prepare(
            "SELECT email, request_type, oob_code, oob_link FROM outbox "
            "WHERE request_type IN ('VERIFY_EMAIL', 'PASSWORD_RESET') ORDER BY id");
        JsonWriter w;
        w.BeginArray();
        while (q.Step()) {
            w.BeginObject();
            w.Field("email", q.Text(0)).Field("requestType", q.Text(1));
            w.Field("oobCode", q.Text(2)).Field("oobLink", q.Text(3));
            w.EndObject();
        }
        w.EndArray();
        ctx.Reply(w.Take());
    });
}

// Carries out a link written by WriteOobCode. It asks for no API key: the code itself is the
// proof, and it works once, before its expiry and for the purpose it was issued for.
void AuthService::Action(RequestContext& ctx) {
    const std::string mode = ctx.Query("mode").value_or("");
    const std::string code = ctx.Query("oobCode").value_or("");
    const bool verify = mode == "verifyEmail";
    if (!verify && mode != "resetPassword")
        Fail("INVALID_MODE");
    if (code.empty())
        Fail("MISSING_OOB_CODE");
    const std::string requestType = verify ? kVerifyEmail : kPasswordReset;
    std::string newHash;
    std::string newPassword;
    // The new password is checked before the code is touched, so a missing or short one leaves the
    // link usable. Hashing also happens here to keep it outside the lock.
    if (!verify) {
        newPassword = ctx.Query("newPassword").value_or("");
        if (newPassword.empty())
            Fail("MISSING_PASSWORD", "add &newPassword=... to the link");
        if (static_cast<int>(newPassword.size()) < config_.passwordMinLength) {
            Fail("WEAK_PASSWORD", "Password should be at least " +
                                      std::to_string(config_.passwordMinLength) + " characters");
        }
        newHash = hasher_.Hash(newPassword);
    }
    const int64_t now = clock_.RealNowMillis();
    std::string email;
    db_.Locked([&](SqliteDatabase& db) {
        SqliteTransaction tx(db);
        auto q = db.Prepare(
            "SELECT uid, expires_ms, used FROM oob_codes WHERE code_hash = ?1 AND request_type = "
            "?2");
        q.BindAll(Crypto::Sha256Hex(code), requestType);
        // The request type is part of the search, so a verification code cannot reset a password.
        // Step() must succeed before the columns are read, and a code expiring exactly now is
        // refused.
        if (!q.Step() || q.Int(2) != 0 || q.Int(1) <= now) {
            Fail("INVALID_OOB_CODE", "the action code is invalid, used or expired");
        }
        const std::string uid = q.Text(0);
        Account account;
        if (!ReadAccount(db, false, uid, account))
            Fail("USER_NOT_FOUND");
        // Marking the code as used shares the transaction with the change it allows, so a failure
        // further down does not spend the code.
        db.Prepare("UPDATE oob_codes SET used = 1 WHERE code_hash = ?1")
            .BindAll(Crypto::Sha256Hex(code))
            .Run();
        if (verify) {
            db.Prepare("UPDATE auth_users SET email_verified = 1 WHERE uid = ?1")
                .BindAll(uid)
                .Run();
            // The callback is optional. It receives the database that is already locked and runs
            // before Commit, so what it writes there is kept or dropped together with the verified
            // flag.
            if (onVerified_)
                onVerified_(db, uid);
        } else {
            // A new password ends every session: refresh tokens go, and the token
            // generation moves on so that older ID tokens are refused too.
            db.Prepare(
                  "UPDATE auth_users SET password_hash = ?2, password_updated_ms = ?3, "
                  "token_generation = token_generation + 1 WHERE uid = ?1")
                .BindAll(uid, newHash, now)
                .Run();
            db.Prepare("DELETE FROM refresh_tokens WHERE uid = ?1").BindAll(uid).Run();
        }
        tx.Commit();
        ctx.logUser = uid;
        // Copied out because the account ends with this block, while the throttle and the reply
        // below still need the address.
        email = account.email;
    });
    if (!verify) {
        // A completed reset is reported like a correct sign-in, after the commit, so a reset that
        // failed does not reach the throttle.
        throttle_.RecordSuccess(email);
    }
    JsonWriter w;
    w.BeginObject();
    w.Field("email", email);
    w.Field("requestType", requestType);
    w.Field("result", verify ? "Your e-mail address is verified." : "Your password is changed.");
    w.EndObject();
    ctx.Reply(w.Take());
}

}  // namespace devserver
