/*
 * Deletes a signed-in user's account after they type back a code shown as a picture. Asking for
 * the picture stores a code with an expiry under the user's id, and the delete request must bring
 * the same code before that time. The back-end data and the auth account are then removed in one
 * transaction.
 */
#include "devserver/AccountDeletion.h"

#include "devserver/ApiError.h"
#include "devserver/AuthService.h"
#include "devserver/BitmapFont.h"
#include "devserver/CaptchaImage.h"
#include "devserver/Crypto.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/UserStore.h"

namespace devserver {

namespace {

// Only ASCII letters change case, and text of nothing but blanks gives an empty string: " ab3 "
// becomes "AB3".
std::string TrimUpper(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    size_t end = s.find_last_not_of(" \t\r\n");
    std::string out = s.substr(begin, end - begin + 1);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

void AccountDeletion::Register(Router& router) {
    router.Get("/v1/user/accountDeletionCaptcha", Router::Access::Authed,
               [this](RequestContext& ctx) { Picture(ctx); });
    router.Delete("/v1/user/account/(.+)", Router::Access::Authed,
                  [this](RequestContext& ctx) { Delete(ctx); }, {.logPattern = true});
}

void AccountDeletion::Picture(RequestContext& ctx) {
    // The upsert below keeps one row per user, so a new picture makes the previous code useless at
    // once.
    const std::string code = Crypto::RandomFrom(BitmapFont::kAlphabet, kCodeLength);
    db_.Prepare(
           "INSERT INTO deletion_codes (user_id, code, expires_ms) VALUES (?1, ?2, ?3) "
           "ON CONFLICT(user_id) DO UPDATE SET code = ?2, expires_ms = ?3")
        .BindAll(ctx.User().userId, code, ctx.nowMillis + codeLifetimeMillis_)
        .Run();
    ctx.status = 200;
    ctx.contentType = "image/png";
    ctx.responseBody = CaptchaImage::RenderPng(code);
}

void AccountDeletion::Delete(RequestContext& ctx) {
    const UserRow& user = ctx.User();
    // The path arrives decoded already; what the user typed is trimmed and compared in
    // upper case.
    const std::string typed = TrimUpper(ctx.pathParams.at(0));
    bool matches = false;
    {
        // The inner block ends the query before the transaction starts. A user with no stored code
        // fails at Step(), and a code whose expiry equals the present moment is already too old.
        auto q = db_.Prepare("SELECT code, expires_ms FROM deletion_codes WHERE user_id = ?1");
        q.BindAll(user.userId);
        matches =
            q.Step() && q.Int(1) > ctx.nowMillis && Crypto::ConstantTimeEquals(typed, q.Text(0));
    }
    if (!matches) {
        throw ApiError(400, "incorrect_captcha", "The code does not match the picture.");
    }
    // Both removals work on the same database and are committed together, so neither is kept
    // without the other.
    SqliteTransaction tx(db_);
    users_.DeleteEverything(user.userId);
    AuthService::DeleteAccount(db_, user.uid, ctx.nowMillis);
    tx.Commit();
    ctx.Reply("{}");
}

}  // namespace devserver
