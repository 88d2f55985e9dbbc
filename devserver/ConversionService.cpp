/*
 * Quotes what a user's tokens are worth and converts them into cash or IOTA. Both paths go through
 * dollars: tokens times the token rate, then, for IOTA, divided by the IOTA rate. A requested
 * conversion is checked against the balance and the current rates before a transaction is opened,
 * and Convert then does the arithmetic and the writes. Convert relies on its caller for the
 * balance check, the transaction and the commit.
 */
#include "devserver/ConversionService.h"

#include <cmath>

#include "devserver/ApiError.h"
#include "devserver/IsoTime.h"
#include "devserver/JsonInput.h"
#include "devserver/JsonWriter.h"
#include "devserver/MessageCatalogue.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/TransactionStore.h"
#include "devserver/UserStore.h"

namespace devserver {

void ConversionService::Register(Router& router) {
    router.Get("/v1/credit/value/all", Router::Access::Authed,
               [this](RequestContext& ctx) { Quote(ctx); });
    router.Post("/v1/credit/convert", Router::Access::Authed,
                [this](RequestContext& ctx) { ConvertRequested(ctx); },
                {.multilingualErrors = true});
}

void ConversionService::Quote(RequestContext& ctx) {
    const UserRow& user = ctx.User();
    const RateTable::Rates r = rates_.At(ctx.nowMillis);
    const double usd = static_cast<double>(user.currentCredit) * r.kavoUsd;
    JsonWriter w;
    w.BeginObject();
    w.Field("current_credit", user.currentCredit);
    w.Field("kavo_credit_value_usd", r.kavoUsd);
    w.Field("iota_token_value_usd", r.iotaUsd);
    w.Field("usd_value", usd);
    // Left unrounded, while Convert floors to whole IOTA, so the quote can be a fraction higher
    // than what is paid out.
    w.Field("iota_value", usd / r.iotaUsd);
    w.Field("kavo_credit_value_expiry", IsoTime::Format(r.expiresMillis));
    w.EndObject();
    ctx.Reply(w.Take());
}

// Does not compare `credits` with the balance; the caller must have done so, or currentCredit goes
// negative. Both TooSmall returns come before the user or the database is touched, so the caller's
// UserRow stays as it was.
ConversionService::Outcome ConversionService::Convert(UserRow& user, int64_t credits,
                                                      int currencyType,
                                                      const RateTable::Rates& rates,
                                                      int conversionType, int64_t createdMillis) {
    const double usd = static_cast<double>(credits) * rates.kavoUsd;
    TransactionRow row;
    row.type = TransactionStore::kConversion;
    row.userId = user.userId;
    row.productId = user.productId;
    row.currencyType = currencyType;
    // The opening balances must be copied before the code below adds the proceeds to the user.
    row.cashOpeningMicros = user.cashMicros;
    row.iotaOpeningBalance = user.iotaBalance;
    row.status = 1;
    row.credits = credits;
    row.creditConversionRate = rates.kavoUsd;
    row.conversionType = conversionType;
    row.createdMillis = createdMillis;
    row.lastUpdateMillis = createdMillis;
    if (currencyType == 1) {
        // Cash is rounded to the nearest micro-dollar: $0.0000014 becomes 1, while $0.0000004
        // becomes 0 and is refused.
        row.cashValueMicros = std::llround(usd * 1e6);
        if (row.cashValueMicros < 1) {
            return Outcome::TooSmall;
        }
        user.cashMicros += row.cashValueMicros;
    } else {
        // A hair of tolerance, so that an exact quotient such as 50000 is never floored to 49999.
        row.iotaValue = static_cast<int64_t>(std::floor(usd / rates.iotaUsd * (1 + 1e-12)));
        // The quotient was floored, so a result of 0.9 IOTA ends here as 0.
        if (row.iotaValue < 1) {
            return Outcome::TooSmall;
        }
        user.iotaBalance += row.iotaValue;
    }
    // Tokens are deducted only once the proceeds are known to be at least one unit. The record and
    // the user are then written together, and the caller's transaction must cover both.
    user.currentCredit -= credits;
    transactions_.Insert(row);
    users_.Save(user);
    return Outcome::Converted;
}

void ConversionService::ConvertRequested(RequestContext& ctx) {
    UserRow& user = ctx.User();
    const auto& body = JsonInput::Object(ctx.json);
    // The range admits zero and negative numbers; the balance check below answers those with
    // insufficient_tokens.
    const int64_t num = JsonInput::Integer(body, "num", INT64_MIN / 2, INT64_MAX / 2);
    const std::string currency = JsonInput::Text(body, "currency");
    const double kavoUsd = JsonInput::Number(body, "kavo_credit_value_usd");
    const double iotaUsd = JsonInput::Number(body, "iota_token_value_usd");
    if (currency != "usd" && currency != "iota") {
        throw ApiError(400, "unsupported_currency", messages_.Text("unsupported_currency"));
    }
    // From here 1 <= num <= currentCredit holds, which is what keeps the balance from going
    // negative in Convert.
    if (num < 1 || num > user.currentCredit) {
        throw ApiError(400, "insufficient_tokens", messages_.Text("not_enough_tokens"));
    }
    RateTable::Rates matched;
    // The client sends back the rates it was shown, so a user is not converted at a price they
    // have not seen. The conversion uses the rates returned in `matched`, not the client's
    // numbers.
    if (!rates_.AreCurrent(kavoUsd, iotaUsd, ctx.nowMillis, matched)) {
        throw ApiError(400, "expired_kavo_credit_or_iota_token", messages_.Text("rates_changed"));
    }
    SqliteTransaction tx(db_);
    // The currency was checked above, so anything other than "usd" is "iota" here.
    if (Convert(user, num, currency == "usd" ? 1 : 2, matched, 1, ctx.nowMillis) ==
        Outcome::TooSmall) {
        throw ApiError(400, "conversion_too_small", messages_.Text("conversion_too_small"));
    }
    tx.Commit();
    ctx.Reply(UserStore::RecordJson(user));
}

}  // namespace devserver
