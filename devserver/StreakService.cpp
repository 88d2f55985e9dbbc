/*
 * Serves a user's play streaks and turns the rewards they earn into credit. MarkPlayDay keeps one
 * row per user and product with the last play day, the streak length and the unclaimed reward;
 * List reads those rows, and Claim moves the pending amount into the user's credit. Nothing is
 * written when a streak breaks: the row stays as it was, and the break is worked out from the last
 * play day when the row is next read.
 */
#include "devserver/StreakService.h"

#include <algorithm>

#include "devserver/ApiError.h"
#include "devserver/CreditService.h"
#include "devserver/IsoTime.h"
#include "devserver/JsonInput.h"
#include "devserver/JsonWriter.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/UserStore.h"

namespace devserver {

void StreakService::Register(Router& router) {
    router.Get("/v1/user/me/streak", Router::Access::Authed,
               [this](RequestContext& ctx) { List(ctx); });
    router.Post("/v1/user/me/streak/claim", Router::Access::Authed,
                [this](RequestContext& ctx) { Claim(ctx); });
}

// Needs at least one configured reward. With rewards 5, 10, 20, day 2 gives 10, day 9 is cut to
// index 3 and gives 20, and day 0 counts as day 1 and gives 5.
int StreakService::RewardForDay(int64_t day) const {
    if (day < 1)
        day = 1;
    size_t index =
        static_cast<size_t>(std::min<int64_t>(day, static_cast<int64_t>(rewards_.size())));
    return rewards_[index - 1];
}

void StreakService::MarkPlayDay(int64_t userId, int64_t productId, int64_t nowMillis) {
    const int64_t today = IsoTime::UtcDay(nowMillis);
    auto q = db_.Prepare(
        "SELECT last_play_day, length, pending FROM streaks WHERE user_id = ?1 AND product_id = "
        "?2");
    q.BindAll(userId, productId);
    int64_t length = 1;
    int64_t pending = 0;
    if (q.Step()) {
        const int64_t last = q.Int(0);
        if (last == today) {
            return;  // today is already a play day
        }
        // Only a play day exactly one before today extends the streak. With today at 100 and a
        // length of 3, a last day of 99 makes it 4, while 98 starts again at 1.
        length = last == today - 1 ? q.Int(1) + 1 : 1;
        pending = q.Int(2);
    }
    // Added to what is already waiting, so unclaimed rewards pile up and outlive a broken streak.
    pending += RewardForDay(length);
    // One statement covers both the first play day and later ones; the numbered parameters let the
    // update part reuse the values bound for the insert.
    db_.Prepare(
           "INSERT INTO streaks (user_id, product_id, last_play_day, length, pending) "
           "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(user_id, product_id) DO UPDATE SET "
           "last_play_day = ?3, length = ?4, pending = ?5")
        .BindAll(userId, productId, today, length, pending)
        .Run();
}

void StreakService::List(RequestContext& ctx) {
    const UserRow& user = ctx.User();
    const int64_t today = IsoTime::UtcDay(ctx.nowMillis);
    // The asking product first, then the maker's other active games.
    std::vector<const Product*> order{ctx.product};
    for (const auto& p : products_.All()) {
        if (p.active && &p != ctx.product)
            order.push_back(&p);
    }
    JsonWriter w;
    w.BeginArray();
    for (const Product* p : order) {
        // The defaults stand for a product never played: -2 matches neither today nor yesterday,
        // even when today is day 0.
        int64_t last = -2, length = 0, pending = 0;
        auto q = db_.Prepare(
            "SELECT last_play_day, length, pending FROM streaks WHERE user_id = ?1 AND "
            "product_id = ?2");
        q.BindAll(user.userId, p->id);
        if (q.Step()) {
            last = q.Int(0);
            length = q.Int(1);
            pending = q.Int(2);
        }
        // The stored length counts only if the streak can still go on. Played yesterday with
        // length 4, it shows 4, with today's reward still open and the list starting at day 5;
        // last played two days ago, it shows 0 and the list starts at day 1.
        const int64_t running = (last == today || last == today - 1) ? length : 0;
        w.BeginObject();
        w.Field("product_name", p->name);
        w.Field("icon_url", iconBaseUrl_ + p->icon + ".jpg");
        w.Field("streak_length", running);
        w.Field("next_reward_available", last != today);
        w.Field("user_has_pending_reward", pending > 0);
        w.Field("user_pending_reward_amount", pending);
        w.Key("next_available_streak_rewards").BeginArray();
        for (int i = 1; i <= kUpcomingRewards; ++i) {
            w.Int(RewardForDay(running + i));
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    ctx.Reply(w.Take());
}

// The flag only saves repeating the statement; IF NOT EXISTS covers a table left from an earlier
// run. The primary key makes a claim id unique per user, across products.
void StreakService::EnsureClaimTable() {
    if (claimTableReady_)
        return;
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS streak_claims ("
        " user_id INTEGER NOT NULL,"
        " claim_id TEXT NOT NULL,"
        " product_id INTEGER NOT NULL,"
        " amount INTEGER NOT NULL,"
        " claimed_at INTEGER NOT NULL,"
        " PRIMARY KEY (user_id, claim_id))");
    claimTableReady_ = true;
}

void StreakService::Claim(RequestContext& ctx) {
    // Clients that name no claim are served as before: whatever is pending is claimed.
    std::string claimId;
    if (ctx.json && ctx.json->is_object() && JsonInput::Has(*ctx.json, "claimId"))
        claimId = JsonInput::Text(*ctx.json, "claimId", 64);
    if (!claimId.empty() && !CreditService::IsGamePlayId(claimId))
        throw ApiError(400, "invalid_claim", "The claim id is not valid.");
    UserRow& user = ctx.User();
    // Outside the claim's transaction: a refused claim rolls back, the table stays.
    EnsureClaimTable();
    if (claimStop_)
        claimStop_(false);
    SqliteTransaction tx(db_);
    // Checked before the pending amount, so a repeated claim is told "already_claimed" even when
    // nothing is pending. Any stored row counts, whatever its amount, since the test is for a
    // value being there.
    if (!claimId.empty() &&
        db_.Prepare("SELECT amount FROM streak_claims WHERE user_id = ?1 AND claim_id = ?2")
            .BindAll(user.userId, claimId)
            .OneInt()) {
        throw ApiError(409, "already_claimed", "This streak reward was already claimed.");
    }
    // A user with no streak row for this product counts as having 0 pending and is refused just
    // below.
    auto pending = db_.Prepare("SELECT pending FROM streaks WHERE user_id = ?1 AND product_id = ?2")
                       .BindAll(user.userId, ctx.product->id)
                       .OneInt()
                       .value_or(0);
    if (pending <= 0) {
        throw ApiError(409, "nothing_to_claim", "There is no streak reward to claim.");
    }
    // Only the pending amount is cleared; the length and last play day stay, so claiming does not
    // affect the streak.
    db_.Prepare("UPDATE streaks SET pending = 0 WHERE user_id = ?1 AND product_id = ?2")
        .BindAll(user.userId, ctx.product->id)
        .Run();
    if (!claimId.empty()) {
        db_.Prepare(
               "INSERT INTO streak_claims (user_id, claim_id, product_id, amount, claimed_at) "
               "VALUES (?1, ?2, ?3, ?4, ?5)")
            .BindAll(user.userId, claimId, ctx.product->id, pending, ctx.nowMillis)
            .Run();
    }
    // Clearing the pending amount, noting the claim id and saving the credit share one
    // transaction, so the database never holds a reward both spent and unpaid, or paid twice.
    user.currentCredit += pending;
    users_.Save(user);
    tx.Commit();
    if (claimStop_)
        claimStop_(true);
    ctx.Reply(UserStore::RecordJson(user));
}

}  // namespace devserver
