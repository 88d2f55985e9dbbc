/*
 * Lets a user claim another user's referral code and pays both sides once the claim is complete.
 * Claim validates the code and records the referrer; CheckCompletion then pays if the user has
 * credit and is verified, or leaves the claim pending for a later call. The fields refUsed and
 * refStatus carry this state.
 */
#include "devserver/ReferralService.h"

#include "devserver/ApiError.h"
#include "devserver/JsonInput.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/UserStore.h"

namespace devserver {

namespace {

// The client looks for exactly this text.
[[noreturn]] void Refuse() {
    throw ApiError(400, "invalid_referral_code", "Invalid or unusable referral code.");
}

}  // namespace

void ReferralService::Register(Router& router) {
    router.Post("/v1/user/referral", Router::Access::Authed,
                [this](RequestContext& ctx) { Claim(ctx); });
}

// Drops dashes and lowers ASCII letters, so "AB12-CD34" becomes "ab12cd34". Other characters stay
// and are rejected by Claim.
std::string ReferralService::Normalise(const std::string& code) {
    std::string out;
    for (char c : code) {
        if (c == '-')
            continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

void ReferralService::Claim(RequestContext& ctx) {
    UserRow& user = ctx.User();
    const auto& body = JsonInput::Object(ctx.json);
    const std::string code = Normalise(JsonInput::Text(body, "refCode", 64));
    bool wellFormed = code.size() == 8;
    for (char c : code) {
        wellFormed = wellFormed && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    }
    // A user can claim only once, and each refusal gives the same answer, whatever its reason.
    if (!wellFormed || user.refUsed == 1) {
        Refuse();
    }
    auto referrer = users_.FindByRefCode(code);
    if (!referrer || referrer->userId == user.userId || referrer->status == 3) {
        Refuse();
    }
    SqliteTransaction tx(db_);
    user.refUsed = 1;
    user.refStatus = 0;
    user.referrerUserId = referrer->userId;
    // Saved here because CheckCompletion returns without saving when the claim is still pending.
    users_.Save(user);
    CheckCompletion(user);
    tx.Commit();
    ctx.Reply(UserStore::RecordJson(user));
}

// Opens no transaction itself, so the caller must hold one to keep both bonuses together. It
// updates the given row in place, which is how Claim's reply shows the new credit.
void ReferralService::CheckCompletion(UserRow& user) {
    if (user.refUsed != 1 || user.refStatus != 0 || !user.hasCredit ||
        !users_.IsVerified(user.uid)) {
        return;
    }
    // Leaving the pending state makes later calls return early, so the bonus is paid once.
    user.refStatus = 1;
    user.currentCredit += userWasReferred_;
    users_.Save(user);
    auto referrer = users_.FindById(user.referrerUserId);
    // The user's own bonus stands even if the referrer is gone or has status 3; only the
    // referrer's share is left out.
    if (referrer && referrer->status != 3) {
        referrer->currentCredit += userReferredOthers_;
        users_.Save(*referrer);
    }
}

}  // namespace devserver
