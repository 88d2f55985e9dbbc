/*
 * Serves the /dev routes, which inspect and change the running devserver. Register binds each
 * route to a handler; the handlers for settings change the shared state, clock or pot and answer
 * with the full StateJson, so the caller sees the result at once. Those for accounts, outbox,
 * deletion codes and the ledger work on stored records and build their own replies. Bad input
 * leaves through JsonInput::Fail, and the code after such a call relies on it not returning.
 */
#include "devserver/DevControls.h"

#include <cmath>
#include <map>

#include "devserver/ApiError.h"
#include "devserver/AuthService.h"
#include "devserver/DevClock.h"
#include "devserver/DevState.h"
#include "devserver/IsoTime.h"
#include "devserver/JsonInput.h"
#include "devserver/JsonWriter.h"
#include "devserver/MessageCatalogue.h"
#include "devserver/MultilingualText.h"
#include "devserver/PasswordHasher.h"
#include "devserver/PayoutService.h"
#include "devserver/PotKeeper.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/TransactionStore.h"
#include "devserver/UserStore.h"

namespace devserver {

namespace {

// This is 2^53: up to here a double holds each whole number exactly, so a JSON client that reads
// numbers as doubles loses nothing.
constexpr int64_t kMaxAmount = 1LL << 53;

// A request without a body counts as an empty object, so handlers with optional fields need no
// special case. That object is static because a reference to it is returned.
const nlohmann::json& Body(const RequestContext& ctx) {
    static const nlohmann::json empty = nlohmann::json::object();
    if (!ctx.json)
        return empty;
    return JsonInput::Object(ctx.json);
}

}  // namespace

void DevControls::Register(Router& router) {
    using A = Router::Access;
    // Turns a member function into a handler for the router. The handler keeps the this pointer,
    // so the DevControls object must outlive the routes.
    auto bind = [this](void (DevControls::*method)(RequestContext&)) {
        return [this, method](RequestContext& ctx) { (this->*method)(ctx); };
    };
    router.Get("/dev/state", A::Dev, bind(&DevControls::State));
    router.Post("/dev/clock", A::Dev, bind(&DevControls::Clock));
    router.Post("/dev/system", A::Dev, bind(&DevControls::System));
    router.Post("/dev/pot/end", A::Dev, bind(&DevControls::EndPot));
    router.Post("/dev/rates", A::Dev, bind(&DevControls::Rates));
    router.Post("/dev/token-lifetime", A::Dev, bind(&DevControls::TokenLifetime));
    router.Post("/dev/device-binding", A::Dev, bind(&DevControls::DeviceBinding));
    router.Post("/dev/iota/fail-next", A::Dev, bind(&DevControls::FailIota));
    router.Post("/dev/streak/hold-next-claim", A::Dev, bind(&DevControls::HoldNextClaim));
    router.Post("/dev/users", A::Dev, bind(&DevControls::Users));
    router.Get("/dev/outbox", A::Dev, bind(&DevControls::Outbox));
    router.Get("/dev/deletion-code", A::Dev, bind(&DevControls::DeletionCode));
    router.Get("/dev/ledger/([0-9a-f]{64})", A::Dev, bind(&DevControls::Ledger));
}

// The time is passed in rather than read here, because Clock must show the time after its change
// while ctx.nowMillis still holds the earlier one.
std::string DevControls::StateJson(int64_t nowMillis) const {
    JsonWriter w;
    w.BeginObject();
    w.Field("now", IsoTime::Format(nowMillis));
    w.Field("clockOffsetMillis", p_.clock.OffsetMillis());
    w.Key("pot").BeginObject();
    w.Field("start_date", IsoTime::Format(p_.pot.StartMillis()));
    w.Field("end_date", IsoTime::Format(p_.pot.EndMillis()));
    w.EndObject();
    w.Field("creditEarningActive", p_.state.EarningActiveFlag());
    w.Field("creditEarningMessage", p_.state.EarningMessage());
    w.Field("rateBaseKavoUsd", p_.state.RateBaseKavoUsd());
    w.Field("rateBaseIotaUsd", p_.state.RateBaseIotaUsd());
    w.Field("tokenLifetimeSeconds", p_.state.TokenLifetimeSeconds());
    w.Field("deviceBinding", p_.state.DeviceBinding());
    w.Field("iotaFailuresPending", p_.state.IotaFailures());
    static const char* const kHolds[] = {"none", "before_commit", "after_commit"};
    // The enum value is the index, so kHolds must follow the numbering of DevState::ClaimHold and
    // name each value. HoldNextClaim accepts the same names.
    w.Field("claimHold", kHolds[static_cast<int>(p_.state.PendingClaimHold())]);
    w.EndObject();
    return w.Take();
}

void DevControls::State(RequestContext& ctx) {
    ctx.Reply(StateJson(ctx.nowMillis));
}

void DevControls::Clock(RequestContext& ctx) {
    const auto& body = Body(ctx);
    const int64_t real = DevClock::RealNowMillis();
    int64_t offset = p_.clock.OffsetMillis();
    // The first field present wins, in the order now, offsetMillis, advanceMillis. With an offset
    // of 3600000 (one hour), advanceMillis 60000 gives 3660000, while offsetMillis 60000 replaces
    // it with 60000.
    if (JsonInput::Has(body, "now")) {
        auto at = IsoTime::Parse(JsonInput::Text(body, "now"));
        if (!at)
            JsonInput::Fail("now must be a date-time like 2024-07-04T23:59:00.000Z.");
        // The wanted time is stored as its distance from real time, so business time keeps running
        // from there instead of standing still.
        offset = *at - real;
    } else if (JsonInput::Has(body, "offsetMillis")) {
        offset = JsonInput::Integer(body, "offsetMillis", -kMaxAmount, kMaxAmount);
    } else if (JsonInput::Has(body, "advanceMillis")) {
        offset += JsonInput::Integer(body, "advanceMillis", -kMaxAmount, kMaxAmount);
    } else {
        JsonInput::Fail("Give now, offsetMillis or advanceMillis.");
    }
    p_.state.SetClockOffsetMillis(offset);
    // Read after the new offset is set, and used for both the roll-over and the reply, so that the
    // pot is checked against the time shown.
    const int64_t now = p_.clock.NowMillis();
    p_.pot.RollOverIfDue(now);
    ctx.Reply(StateJson(now));
}

void DevControls::System(RequestContext& ctx) {
    const auto& body = Body(ctx);
    const bool active = JsonInput::Boolean(body, "active");
    std::string message = p_.state.EarningMessage();
    try {
        // messageName wins over message. With neither, the catalogue's standard text for the
        // chosen state is used, so an earlier custom message does not outlast a call that leaves
        // both out.
        if (JsonInput::Has(body, "messageName")) {
            message = p_.messages.Text(JsonInput::Text(body, "messageName"));
        } else if (JsonInput::Has(body, "message")) {
            const auto& m = body["message"];
            std::map<std::string, std::string> texts;
            if (m.is_string()) {
                for (const char* language : MultilingualText::kLanguages) {
                    texts[language] = m.get<std::string>();
                }
            } else if (m.is_object()) {
                for (const auto& [language, text] : m.items()) {
                    if (!text.is_string())
                        JsonInput::Fail("Each message text must be a text.");
                    texts[language] = text.get<std::string>();
                }
                // A language left out shows the English text.
                for (const char* language : MultilingualText::kLanguages) {
                    if (!texts.count(language) && texts.count("en"))
                        texts[language] = texts["en"];
                }
            } else {
                JsonInput::Fail("message must be a text or an object of texts.");
            }
            message = MultilingualText::Build(texts);
        } else if (!active) {
            message = p_.messages.Text("earning_paused");
        } else {
            message = p_.messages.Text("earning_active");
        }
    } catch (const std::out_of_range&) {
        JsonInput::Fail("There is no message of that name.");
    } catch (const std::invalid_argument& e) {
        JsonInput::Fail(e.what());
    }
    p_.state.SetSystemStatus(active, message);
    ctx.Reply(StateJson(ctx.nowMillis));
}

void DevControls::EndPot(RequestContext& ctx) {
    p_.pot.EndNow(ctx.nowMillis);
    ctx.Reply(StateJson(ctx.nowMillis));
}

void DevControls::Rates(RequestContext& ctx) {
    const auto& body = Body(ctx);
    const double kavo = JsonInput::Number(body, "kavoUsd");
    const double iota = JsonInput::Number(body, "iotaUsd");
    // Written as !(x > 0) so that NaN fails too. Both rates are checked before either is stored,
    // so a bad one leaves the pair unchanged.
    if (!(kavo > 0) || !(iota > 0))
        JsonInput::Fail("Both rates must be above 0.");
    p_.state.SetRateBases(kavo, iota);
    ctx.Reply(StateJson(ctx.nowMillis));
}

void DevControls::TokenLifetime(RequestContext& ctx) {
    p_.state.SetTokenLifetimeSeconds(JsonInput::Integer(Body(ctx), "seconds", 0, 86400 * 7));
    ctx.Reply(StateJson(ctx.nowMillis));
}

void DevControls::DeviceBinding(RequestContext& ctx) {
    p_.state.SetDeviceBinding(JsonInput::Boolean(Body(ctx), "on"));
    ctx.Reply(StateJson(ctx.nowMillis));
}

void DevControls::FailIota(RequestContext& ctx) {
    const auto& body = Body(ctx);
    // No count means one failure; 0 is accepted and asks for none. The limit of 1000 also keeps
    // the cast to int exact.
    p_.state.SetIotaFailures(JsonInput::Has(body, "count")
                                 ? static_cast<int>(JsonInput::Integer(body, "count", 0, 1000))
                                 : 1);
    ctx.Reply(StateJson(ctx.nowMillis));
}

void DevControls::HoldNextClaim(RequestContext& ctx) {
    const auto& body = Body(ctx);
    // Without a stage the hold is before_commit; to ask for no hold, the caller must send "none".
    const std::string stage =
        JsonInput::Has(body, "stage") ? JsonInput::Text(body, "stage", 32) : "before_commit";
    static const std::map<std::string, DevState::ClaimHold> kStages = {
        {"none", DevState::ClaimHold::None},
        {"before_commit", DevState::ClaimHold::BeforeCommit},
        {"after_commit", DevState::ClaimHold::AfterCommit},
    };
    const auto found = kStages.find(stage);
    if (found == kStages.end())
        JsonInput::Fail("stage is none, before_commit or after_commit.");
    p_.state.SetClaimHold(found->second);
    ctx.Reply(StateJson(ctx.nowMillis));
}

// Creates the account for an email address or edits the existing one, then sets the fields present
// in the body; absent fields keep their values. All writes share one transaction, and Commit is
// reached only when every field has passed its check, so a bad field late in the body does not
// commit half an update.
void DevControls::Users(RequestContext& ctx) {
    const auto& body = Body(ctx);
    // The normalised form is what gets validated, looked up and stored, so spellings that
    // normalise alike reach the same account.
    const std::string email = AuthService::NormaliseEmail(JsonInput::Text(body, "email"));
    if (!AuthService::IsValidEmail(email))
        JsonInput::Fail("email is not a valid address.");
    SqliteTransaction tx(p_.db);
    auto uid =
        p_.db.Prepare("SELECT uid FROM auth_users WHERE email = ?1").BindAll(email).OneText();
    if (!uid) {
        if (!JsonInput::Has(body, "password"))
            JsonInput::Fail("A new account needs a password.");
        const std::string password = JsonInput::Text(body, "password");
        if (password.empty())
            JsonInput::Fail("The password is empty.");
        uid = p_.auth.CreateAccount(p_.db, email, p_.hasher.Hash(password), false, ctx.nowMillis);
    } else if (JsonInput::Has(body, "password")) {
        p_.db.Prepare("UPDATE auth_users SET password_hash = ?2 WHERE uid = ?1")
            .BindAll(*uid, p_.hasher.Hash(JsonInput::Text(body, "password")))
            .Run();
    }
    // By now the account exists in either case, so verified and disabled also work in the call
    // that creates it.
    if (JsonInput::Has(body, "verified")) {
        p_.db.Prepare("UPDATE auth_users SET email_verified = ?2 WHERE uid = ?1")
            .BindAll(*uid, JsonInput::Boolean(body, "verified") ? 1 : 0)
            .Run();
    }
    if (JsonInput::Has(body, "disabled")) {
        p_.db.Prepare("UPDATE auth_users SET disabled = ?2 WHERE uid = ?1")
            .BindAll(*uid, JsonInput::Boolean(body, "disabled") ? 1 : 0)
            .Run();
    }
    // The lowest active product id is handed to GetOrCreate; 0, the default of users.product_id,
    // is the fallback.
    const int64_t productId =
        p_.db.Prepare("SELECT MIN(id) FROM products WHERE active = 1").OneInt().value_or(0);
    // user is a local copy: the changes made to it below reach the database only through Save.
    UserRow user = p_.users.GetOrCreate(*uid, productId, ctx.nowMillis);
    if (JsonInput::Has(body, "currentCredit")) {
        user.currentCredit = JsonInput::Integer(body, "currentCredit", 0, kMaxAmount);
    }
    if (JsonInput::Has(body, "cashBalance")) {
        const double cash = JsonInput::Number(body, "cashBalance");
        if (cash < 0 || cash > 1e9)
            JsonInput::Fail("cashBalance is out of range.");
        // 12.34 becomes 12340000 micro-dollars. Rounding matters because the binary product may
        // land just under the whole number. The cap of 1e9 gives at most 1e15, well inside
        // int64_t.
        user.cashMicros = std::llround(cash * 1e6);
    }
    if (JsonInput::Has(body, "iotaBalance")) {
        user.iotaBalance = JsonInput::Integer(body, "iotaBalance", 0, kMaxAmount);
    }
    if (JsonInput::Has(body, "iotaAddress")) {
        const std::string address = JsonInput::Text(body, "iotaAddress", 1024);
        // Empty text skips the format check, so it can be used to clear the address.
        if (!address.empty() && !PayoutService::IsIotaAddress(address)) {
            JsonInput::Fail("iotaAddress must be 60 to 100 letters and digits, or empty.");
        }
        user.iotaAddress = address;
    }
    if (JsonInput::Has(body, "status")) {
        user.status = static_cast<int>(JsonInput::Integer(body, "status", 1, 3));
    }
    if (JsonInput::Has(body, "defaultCurrency")) {
        const std::string currency = JsonInput::Text(body, "defaultCurrency");
        if (currency != "usd" && currency != "iota")
            JsonInput::Fail("defaultCurrency is usd or iota.");
        user.defaultCurrency = currency == "usd" ? 1 : 2;
    }
    p_.users.Save(user);
    tx.Commit();
    // Reads the row back so that the reply shows what was stored. The dereference counts on the
    // row existing, as it was saved and committed just above.
    user = *p_.users.FindById(user.userId);
    JsonWriter w;
    w.BeginObject().Field("uid", *uid).Field("verified", p_.users.IsVerified(*uid));
    w.Field("status", user.status);
    w.Key("user");
    UserStore::WriteRecord(w, user);
    w.EndObject();
    ctx.Reply(w.Take());
}

void DevControls::Outbox(RequestContext& ctx) {
    auto q = p_.db.Prepare(
        "SELECT id, email, request_type, oob_code, oob_link, text, created_ms FROM outbox ORDER BY "
        "id");
    JsonWriter w;
    w.BeginArray();
    // The column numbers follow the SELECT list, so the two must change together. An empty outbox
    // gives an empty array.
    while (q.Step()) {
        w.BeginObject();
        w.Field("id", q.Int(0)).Field("email", q.Text(1)).Field("requestType", q.Text(2));
        w.Field("oobCode", q.Text(3)).Field("oobLink", q.Text(4)).Field("text", q.Text(5));
        w.Field("created", IsoTime::Format(q.Int(6)));
        w.EndObject();
    }
    w.EndArray();
    ctx.Reply(w.Take());
}

void DevControls::DeletionCode(RequestContext& ctx) {
    const std::string email = AuthService::NormaliseEmail(ctx.Query("email").value_or(""));
    // Codes are keyed by user_id and emails by uid, so users links the two. These columns are
    // unique, so one Step finds the only possible row.
    auto q = p_.db.Prepare(
        "SELECT d.code, d.expires_ms FROM deletion_codes d JOIN users u ON u.user_id = d.user_id "
        "JOIN auth_users a ON a.uid = u.uid WHERE a.email = ?1");
    q.BindAll(email);
    if (!q.Step()) {
        throw ApiError(404, "not_found", "That user has no deletion picture code.");
    }
    // The code is returned even when its time has passed; expires lets the caller tell.
    JsonWriter w;
    w.BeginObject()
        .Field("code", q.Text(0))
        .Field("expires", IsoTime::Format(q.Int(1)))
        .EndObject();
    ctx.Reply(w.Take());
}

void DevControls::Ledger(RequestContext& ctx) {
    auto rows = p_.transactions.ByPublicId(ctx.pathParams.at(0));
    if (rows.empty()) {
        throw ApiError(404, "not_found", "The ledger has no such message.");
    }
    JsonWriter w;
    w.BeginObject().Field("message_id", ctx.pathParams.at(0)).Key("payout");
    // Only the first row is written; public_id is unique in the transactions table.
    TransactionStore::WriteRecord(w, rows.front());
    w.EndObject();
    ctx.Reply(w.Take());
}

}  // namespace devserver
