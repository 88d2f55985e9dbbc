/*
 * Serves the requests a user makes about their own account. Register ties each route to a handler,
 * and the handlers take the user from the request context instead of looking one up. Login and
 * Update change that row, save it through the user store and reply with the resulting JSON.
 * Transactions combines a total and one page from the transaction store, and cheat reports go
 * straight to the database.
 */
#include "devserver/UserProfileService.h"

#include <algorithm>
#include <charconv>

#include "devserver/ApiError.h"
#include "devserver/AuthService.h"
#include "devserver/Crypto.h"
#include "devserver/JsonInput.h"
#include "devserver/JsonWriter.h"
#include "devserver/PayoutService.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/TransactionStore.h"
#include "devserver/UserStore.h"

namespace devserver {

namespace {

std::string Trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks has to return here, because substr throws when its start is npos.
    // For " ab " begin is 1 and end is 2, which gives length 2.
    if (begin == std::string::npos)
        return {};
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// A query value of decimal digits only, within [min, max].
int64_t QueryNumber(const RequestContext& ctx, const char* name, int64_t fallback, int64_t min,
                    int64_t max) {
    auto text = ctx.Query(name);
    if (!text)
        return fallback;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars reports empty text and int64 overflow through ec, and stops early at a stray
    // character, so "12x" fails the end test. It does accept a minus sign: "-0" would parse to 0
    // and pass a minimum of 0, hence the separate test of the first character.
    if (ec != std::errc() || end != text->data() + text->size() || text->empty() ||
        (*text)[0] == '-' || value < min) {
        JsonInput::Fail(std::string("The query value ") + name + " must be a whole number.");
    }
    // Too large a value is lowered, not refused: limit=500 becomes 100. Only a number that
    // overflows int64 is turned down.
    return std::min(value, max);
}

}  // namespace

void UserProfileService::Register(Router& router) {
    // The handlers capture this, so the service must live as long as the router can still call
    // them.
    router.Post("/v1/user/login", Router::Access::Login,
                [this](RequestContext& ctx) { Login(ctx); });
    router.Get("/v1/user/me", Router::Access::Authed, [this](RequestContext& ctx) { Me(ctx); });
    router.Post("/v1/user/me", Router::Access::Authed,
                [this](RequestContext& ctx) { Update(ctx); });
    router.Get("/v1/user/me/conversionsandpayouts", Router::Access::Authed,
               [this](RequestContext& ctx) { Transactions(ctx); });
    router.Post("/v1/user/me/cheat", Router::Access::Authed,
                [this](RequestContext& ctx) { CheatReport(ctx); });
    router.Get("/v1/user/me/nonce", Router::Access::Authed,
               [this](RequestContext& ctx) { Nonce(ctx); });
    router.Get("/v1/user/me/integrity", Router::Access::Authed,
               [this](RequestContext& ctx) { Integrity(ctx); });
}

void UserProfileService::Login(RequestContext& ctx) {
    UserRow& user = ctx.User();
    const auto& body = JsonInput::Object(ctx.json);
    const std::string deviceId = JsonInput::Text(body, "deviceId");
    JsonInput::Text(body, "productName");
    // The row is a reference into the context, so these changes show there as well as in the
    // store. The product id comes from the context, not from productName in the body.
    user.deviceId = deviceId;  // a login (re)binds the account to this device
    user.productId = ctx.product->id;
    users_.Save(user);
    ctx.Reply(UserStore::RecordJson(user));
}

void UserProfileService::Me(RequestContext& ctx) {
    ctx.Reply(UserStore::RecordJson(ctx.User()));
}

void UserProfileService::Update(RequestContext& ctx) {
    // Works on a copy, since the fields are assigned one by one as they pass: a good iota_address
    // followed by a bad default_currency throws, and the copy is lost with both.
    UserRow user = ctx.User();
    const auto& body = JsonInput::Object(ctx.json);
    bool any = false;
    // Every field is checked before anything is kept, so a refusal changes nothing.
    if (JsonInput::Has(body, "iota_address")) {
        const std::string address = Trim(JsonInput::Text(body, "iota_address", 1024));
        if (!PayoutService::IsIotaAddress(address)) {
            throw ApiError(400, "invalid-address",
                           "The IOTA address must be 60 to 100 letters and digits.");
        }
        user.iotaAddress = address;
        any = true;
    }
    if (JsonInput::Has(body, "cash_email")) {
        // Normalised first, so the form that is checked is also the form that is stored.
        const std::string email = AuthService::NormaliseEmail(JsonInput::Text(body, "cash_email"));
        if (!AuthService::IsValidEmail(email)) {
            throw ApiError(400, "invalid_email", "The e-mail address is not valid.");
        }
        user.cashEmail = email;
        any = true;
    }
    if (JsonInput::Has(body, "default_currency")) {
        const std::string currency = JsonInput::Text(body, "default_currency");
        if (currency != "usd" && currency != "iota") {
            throw ApiError(400, "unsupported_currency", "The currency must be usd or iota.");
        }
        // The check above leaves only two values, so whatever is not usd is iota. The codes are
        // those of UserRow::defaultCurrency.
        user.defaultCurrency = currency == "usd" ? 1 : 2;
        any = true;
    }
    if (JsonInput::Has(body, "policy_version_accepted")) {
        const auto version = static_cast<int>(
            JsonInput::Integer(body, "policy_version_accepted", INT32_MIN, INT32_MAX));
        if (version < 1 || version > kCurrentPolicyVersion) {
            throw ApiError(400, "invalid_policy_version", "There is no such policy version.");
        }
        // The accepted version never goes down: an older version sent again keeps the higher
        // stored one.
        user.policyVersionAccepted = std::max(user.policyVersionAccepted, version);
        any = true;
    }
    if (!any) {
        JsonInput::Fail("The body names nothing to update.");
    }
    users_.Save(user);
    // Follows the save, so if that throws the context still holds the old row.
    ctx.User() = user;
    ctx.Reply(UserStore::RecordJson(user));
}

void UserProfileService::Transactions(RequestContext& ctx) {
    const UserRow& user = ctx.User();
    const int64_t limit = QueryNumber(ctx, "limit", 10, 0, 100);
    const int64_t offset = QueryNumber(ctx, "offset", 0, 0, 1LL << 40);
    JsonWriter w;
    w.BeginObject();
    // Counts all of the user's records, not just this page, so a client can tell when to stop
    // paging. With limit=0 the list is empty but the count is still given.
    w.Field("count", transactions_.Count(user.userId));
    w.Key("records").BeginArray();
    for (const auto& row : transactions_.Page(user.userId, limit, offset)) {
        TransactionStore::WriteRecord(w, row);
    }
    w.EndArray();
    w.EndObject();
    ctx.Reply(w.Take());
}

void UserProfileService::CheatReport(RequestContext& ctx) {
    // Keeps the raw body without parsing it, cut to its first 4000 bytes.
    db_.Prepare("INSERT INTO cheat_reports (user_id, report, created_ms) VALUES (?1, ?2, ?3)")
        .BindAll(ctx.User().userId, ctx.body.substr(0, 4000), ctx.nowMillis)
        .Run();
    ctx.Reply(R"({"result":"pass"})");
}

void UserProfileService::Nonce(RequestContext& ctx) {
    JsonWriter w;
    // 16 random bytes become 32 hex digits; the value is sent but not stored.
    w.BeginObject().Field("nonce", Crypto::HexLower(Crypto::RandomBytes(16)));
    w.Field("result", "pass").EndObject();
    ctx.Reply(w.Take());
}

void UserProfileService::Integrity(RequestContext& ctx) {
    ctx.Reply(R"({"result":"pass"})");
}

}  // namespace devserver
