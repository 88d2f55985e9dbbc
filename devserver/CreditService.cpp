/*
 * Adds earned tokens to a user's balance, takes spent ones off, and answers questions about event
 * amounts. Earning and spending follow the same path: validate the whole request, open a
 * transaction, claim each game play and event with an INSERT OR IGNORE, then save the balance and
 * commit. An ignored insert means the record was handled before, and the request is refused
 * without a commit. Amounts are limited by the product's event catalogue, not taken on the
 * client's word. The two event queries only read.
 */
#include "devserver/CreditService.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "devserver/ApiError.h"
#include "devserver/DevState.h"
#include "devserver/JsonInput.h"
#include "devserver/JsonWriter.h"
#include "devserver/MessageCatalogue.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/ReferralService.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/StreakService.h"
#include "devserver/UserStore.h"

namespace devserver {

namespace {

// 2^53: up to here a double holds every integer exactly, so turning a score into a double below
// loses nothing.
constexpr int64_t kMaxCount = 1LL << 53;

// One validated record of an earning request. `event` points to an entry found through the product
// and is not owned here.
struct CreditRecord {
    const ProductEvent* event = nullptr;
    int64_t num = 0;
    int64_t score = 0;
    std::string gamePlayId;
};

}  // namespace

void CreditService::Register(Router& router) {
    router.Post("/v1/credit", Router::Access::Authed, [this](RequestContext& ctx) { Credit(ctx); },
                {.multilingualErrors = true});
    router.Post("/v1/credit/spend", Router::Access::Authed,
                [this](RequestContext& ctx) { Spend(ctx); });
    // The captured group reaches Event as pathParams.at(0).
    router.Get("/v1/event/([a-z0-9_-]+)", Router::Access::Signed,
               [this](RequestContext& ctx) { Event(ctx); });
    router.Get("/v1/info/events", Router::Access::Signed,
               [this](RequestContext& ctx) { EventAmounts(ctx); });
}

// Accepts four groups of eight lower-case letters or digits joined by dashes: 4 * 8 + 3 = 35
// characters, with dashes at indexes 8, 17 and 26.
bool CreditService::IsGamePlayId(const std::string& id) {
    if (id.size() != 35)
        return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 17 || i == 26) {
            if (c != '-')
                return false;
        } else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// Works in two passes. The first parses and checks all records without writing, the second writes
// them in one transaction, so a bad second record is refused before the first is stored.
void CreditService::Credit(RequestContext& ctx) {
    if (!state_.EarningActive()) {
        throw ApiError(403, "credit_earning_inactive", state_.EarningMessage());
    }
    const auto& body = JsonInput::Array(ctx.json);
    if (body.empty() || body.size() > 2) {
        JsonInput::Fail("A credit request holds one or two records.");
    }
    std::vector<CreditRecord> records;
    std::set<std::string> events;
    for (const auto& item : body) {
        if (!item.is_object()) {
            JsonInput::Fail("Each credit record must be a JSON object.");
        }
        CreditRecord r;
        r.num = JsonInput::Integer(item, "num", 0, kMaxCount);
        r.score = JsonInput::Integer(item, "score", 0, kMaxCount);
        // Read for validation only; the value is not used or stored.
        JsonInput::Integer(item, "gamePlayTime", 0, kMaxCount);
        JsonInput::Text(item, "productName");  // compared with the header already
        if (JsonInput::Has(item, "gameName"))
            JsonInput::Text(item, "gameName");
        const std::string eventName = JsonInput::Text(item, "eventName");
        r.gamePlayId = JsonInput::Text(item, "gamePlayId");
        r.event = ctx.product->FindEvent(eventName);
        // Spend events belong to the spend route; accepting one here would let a purchase add
        // tokens.
        if (r.event == nullptr || r.event->kind == ProductEvent::Kind::Spend) {
            throw ApiError(400, "unknown_event", messages_.Text("unknown_event"));
        }
        if (!IsGamePlayId(r.gamePlayId)) {
            throw ApiError(400, "invalid_game_play", messages_.Text("invalid_game_play"));
        }
        // Refuses a repeated event even when the two records carry different game play ids.
        if (!events.insert(eventName).second) {
            JsonInput::Fail("A credit request names each event once.");
        }
        records.push_back(std::move(r));
    }

    UserRow& user = ctx.User();
    SqliteTransaction tx(db_);
    int64_t total = 0;
    bool scored = false;
    for (const auto& r : records) {
        // The client's number counts only up to the event's cap: 500 claimed with a cap of 200
        // gives 200.
        int64_t amount = std::min<int64_t>(r.num, r.event->maxCreditsAllowed);
        if (r.event->kind == ProductEvent::Kind::Score) {
            // The +1 absorbs the client's single-precision rounding of score x factor.
            const double earned =
                std::ceil(static_cast<double>(r.score) * ctx.product->scoreEventFactor);
            // A score of 1234 at a factor of 0.1 earns ceil(123.4) = 124, so at most 125 is
            // credited, or less if the claim or the cap is lower. The limit of 1e15 is applied
            // before the cast because converting a double beyond the int64_t range is undefined.
            amount = std::min<int64_t>(amount, static_cast<int64_t>(std::min(earned, 1e15)) + 1);
            scored = true;
        }
        auto insert = db_.Prepare(
            "INSERT OR IGNORE INTO credits (user_id, product_id, game_play_id, event_name, "
            "amount, created_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        insert
            .BindAll(user.userId, ctx.product->id, r.gamePlayId, r.event->name, amount,
                     ctx.nowMillis)
            .Run();
        // No changed row means the insert was ignored as a duplicate. The throw skips the commit
        // for the whole request, including a first record that was new. The user's balance has not
        // been touched yet, since it is raised only after the loop.
        if (db_.Changes() == 0) {
            throw ApiError(409, "already_credited", messages_.Text("already_credited"));
        }
        total += amount;
    }
    user.currentCredit += total;
    // Set even when the total is 0, which a claimed `num` of 0 can produce.
    user.hasCredit = true;
    users_.Save(user);
    // Only a score event counts as a day played; other earning events leave the streak alone.
    if (scored) {
        streaks_.MarkPlayDay(user.userId, ctx.product->id, ctx.nowMillis);
    }
    // Runs after the new balance is saved and before the commit. The reply is built afterwards
    // from the same `user`.
    referrals_.CheckCompletion(user);
    tx.Commit();
    ctx.Reply(UserStore::RecordJson(user));
}

// The price comes from the catalogue; a `num` sent by the client is not read at all.
void CreditService::Spend(RequestContext& ctx) {
    const auto& body = JsonInput::Array(ctx.json);
    if (body.size() != 1 || !body[0].is_object()) {
        JsonInput::Fail("A spend request holds exactly one record.");
    }
    const auto& item = body[0];
    JsonInput::Text(item, "productName");
    if (JsonInput::Has(item, "gameName"))
        JsonInput::Text(item, "gameName");
    // As in Credit, these two are read for validation only.
    JsonInput::Integer(item, "gamePlayTime", 0, kMaxCount);
    JsonInput::Integer(item, "score", 0, kMaxCount);
    const std::string eventName = JsonInput::Text(item, "eventName");
    const std::string gamePlayId = JsonInput::Text(item, "gamePlayId");
    const ProductEvent* event = ctx.product->FindEvent(eventName);
    if (event == nullptr || event->kind != ProductEvent::Kind::Spend) {
        throw ApiError(400, "unknown_event", "This is not a spend event of the product.");
    }
    if (!IsGamePlayId(gamePlayId)) {
        throw ApiError(400, "invalid_game_play", "The game play id is not valid.");
    }
    // Spend events carry negative credits: -50 gives a price of 50. Widening before the negation
    // keeps even the smallest int from overflowing.
    const int64_t price = -static_cast<int64_t>(event->credits);
    UserRow& user = ctx.User();
    SqliteTransaction tx(db_);
    db_.Prepare(
           "INSERT OR IGNORE INTO spends (user_id, product_id, game_play_id, event_name, amount, "
           "created_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .BindAll(user.userId, ctx.product->id, gamePlayId, eventName, price, ctx.nowMillis)
        .Run();
    // Checked before the balance so that a repeated request gets the right answer. With 60 tokens
    // and a price of 50, a resend finds 10 left and must hear already_spent, not
    // insufficient_tokens.
    if (db_.Changes() == 0) {
        throw ApiError(409, "already_spent", "This purchase has already been made.");
    }
    // A balance equal to the price is enough and ends at 0. The spend row is already inserted at
    // this point and must not outlive this throw, or a later retry of the same purchase would be
    // answered already_spent.
    if (user.currentCredit < price) {
        throw ApiError(400, "insufficient_tokens", "There are not enough tokens for this.");
    }
    user.currentCredit -= price;
    users_.Save(user);
    tx.Commit();
    ctx.Reply(UserStore::RecordJson(user));
}

void CreditService::Event(RequestContext& ctx) {
    const ProductEvent* event = ctx.product->FindEvent(ctx.pathParams.at(0));
    if (event == nullptr) {
        throw ApiError(404, "unknown_event", "The product has no such event.");
    }
    JsonWriter w;
    w.BeginObject();
    w.Field("event_name", event->name);
    // A spend event earns nothing, so its cap is reported as 0; its price still shows as the
    // negative `credits` below.
    w.Field("max_credits_allowed",
            event->kind == ProductEvent::Kind::Spend ? 0 : event->maxCreditsAllowed);
    w.Field("credits", event->credits);
    w.EndObject();
    ctx.Reply(w.Take());
}

// Answers from two amounts held by the service, the same for all products and users.
void CreditService::EventAmounts(RequestContext& ctx) {
    JsonWriter w;
    w.BeginObject();
    w.Field("user_was_referred", userWasReferred_);
    w.Field("user_referred_others", userReferredOthers_);
    w.EndObject();
    ctx.Reply(w.Take());
}

}  // namespace devserver
