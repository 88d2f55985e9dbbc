/*
 * Handles withdrawal requests and lists the currencies that can be withdrawn. Payout validates the
 * request against the user's row and the configured limits, changes the balance in memory, then
 * saves the user, the transaction row and any cash notice in one database transaction. The reply
 * is built from the changed user after the commit. Currencies reports the same minimums that
 * Payout enforces.
 */
#include "devserver/PayoutService.h"

#include "devserver/ApiError.h"
#include "devserver/AuthService.h"
#include "devserver/JsonInput.h"
#include "devserver/JsonWriter.h"
#include "devserver/MessageCatalogue.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/TransactionStore.h"
#include "devserver/UserStore.h"

namespace devserver {

void PayoutService::Register(Router& router) {
    router.Post("/v1/payout", Router::Access::Authed, [this](RequestContext& ctx) { Payout(ctx); },
                {.multilingualErrors = true});
    router.Get("/v1/info/currencies", Router::Access::Signed,
               [this](RequestContext& ctx) { Currencies(ctx); });
}

bool PayoutService::IsIotaAddress(const std::string& address) {
    // The length is checked first, so the loop runs over at most 100 characters. ASCII ranges are
    // spelled out, which keeps the result independent of the locale.
    if (address.size() < 60 || address.size() > 100)
        return false;
    for (char c : address) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

void PayoutService::Payout(RequestContext& ctx) {
    UserRow& user = ctx.User();
    const auto& body = JsonInput::Object(ctx.json);
    const std::string currency = JsonInput::Text(body, "currency");
    // Zero and negative amounts pass this range on purpose of the later checks: with positive
    // minimums they end as below_minimum, with its multilingual text.
    const int64_t amount = JsonInput::Integer(body, "amount", INT64_MIN / 2, INT64_MAX / 2);
    if (!users_.IsVerified(user.uid)) {
        throw ApiError(403, "auth/unverified-account", messages_.Text("unverified_account"));
    }
    TransactionRow row;
    row.type = TransactionStore::kPayout;
    row.userId = user.userId;
    row.productId = ctx.product->id;
    // The opening balances must be copied before either branch subtracts the amount, or the record
    // would show the balance after the payout.
    row.cashOpeningMicros = user.cashMicros;
    row.iotaOpeningBalance = user.iotaBalance;
    row.createdMillis = ctx.nowMillis;
    row.lastUpdateMillis = ctx.nowMillis;
    std::string notice;
    if (currency == "usd") {
        const std::string email = AuthService::NormaliseEmail(JsonInput::Text(body, "cash_email"));
        if (amount < limits_.usdMinimum) {
            throw ApiError(400, "below_minimum", messages_.Text("below_minimum"));
        }
        // Cash is held in millionths of a dollar but paid in whole dollars, so the division drops
        // the cents. With 12,500,000 micros the limit is 12: a payout of 12 leaves 500,000 and a
        // payout of 13 is refused. The check also keeps the multiplication further down from
        // overflowing.
        if (amount > user.cashMicros / 1'000'000) {
            throw ApiError(400, "insufficient_balance", messages_.Text("insufficient_balance"));
        }
        if (!AuthService::IsValidEmail(email)) {
            throw ApiError(400, "invalid_email", messages_.Text("invalid_email"));
        }
        user.cashMicros -= amount * 1'000'000;
        user.cashEmail = email;
        row.currencyType = 1;
        row.cashAmount = amount;
        row.cashEmail = email;
        row.status = 1;
        notice = "Cash payout of $" + std::to_string(amount) + " to " + email;
    } else if (currency == "iota") {
        // The address comes from the user's row, not from the request, so it must have been stored
        // before a payout can start.
        if (user.iotaAddress.empty()) {
            throw ApiError(400, "missing_iota_address", messages_.Text("missing_iota_address"));
        }
        if (amount < limits_.iotaMinimum) {
            throw ApiError(400, "below_minimum", messages_.Text("below_minimum"));
        }
        if (amount > user.iotaBalance) {
            throw ApiError(400, "insufficient_balance", messages_.Text("insufficient_balance"));
        }
        user.iotaBalance -= amount;
        row.currencyType = 2;
        row.iotaAmount = amount;
        row.iotaAddress = user.iotaAddress;
        row.status = 0;  // until the ledger answers
        // With the default delay of 2000, a request at 10,000 ms falls due at 12,000 ms.
        row.ledgerDueMillis = ctx.nowMillis + limits_.ledgerDelayMillis;
    } else {
        throw ApiError(400, "unsupported_currency", messages_.Text("unsupported_currency"));
    }
    // Every refusal is thrown before this point, so a refused request writes nothing here. The
    // balance change and its record must be committed together, or money could leave the account
    // without a trace.
    SqliteTransaction tx(db_);
    users_.Save(user);
    transactions_.Insert(row);
    // Only the cash branch fills the notice. The payout id is added after Insert, because this
    // method does not set publicId itself.
    if (!notice.empty()) {
        db_.Prepare(
               "INSERT INTO outbox (email, request_type, oob_code, oob_link, text, created_ms) "
               "VALUES (?1, 'CASH_PAYOUT', '', '', ?2, ?3)")
            .BindAll(row.cashEmail, notice + " (payout " + row.publicId + ")", ctx.nowMillis)
            .Run();
    }
    tx.Commit();
    ctx.Reply(UserStore::RecordJson(user));
}

// Writes an array of two objects, IOTA first, each with its minimum from limits_ and marked
// active.
void PayoutService::Currencies(RequestContext& ctx) {
    JsonWriter w;
    w.BeginArray();
    w.BeginObject()
        .Field("currency_name", "iota")
        .Field("min_withdraw_amount", limits_.iotaMinimum);
    w.Field("active", true).EndObject();
    w.BeginObject().Field("currency_name", "usd").Field("min_withdraw_amount", limits_.usdMinimum);
    w.Field("active", true).EndObject();
    w.EndArray();
    ctx.Reply(w.Take());
}

}  // namespace devserver
