/*
 * Keeps the back-end users in SQLite and turns their rows into UserRow values and JSON. The three
 * finders share one column list, one query helper and one row reader, so each row is loaded in the
 * same way. GetOrCreate builds on FindByUid, both to look for the user and to read back a new one.
 * Callers change a UserRow in memory and pass it to Save, which overwrites the stored fields with
 * it.
 */
#include "devserver/UserStore.h"

#include "devserver/Crypto.h"
#include "devserver/JsonWriter.h"
#include "devserver/SqliteDatabase.h"

namespace devserver {

namespace {

// With 36 characters, a code of 8 has 36^8, about 2.8 trillion, possible values, which is why a
// clash is rare.
constexpr char kRefCodeAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// A macro, so that it joins the neighbouring string literals into one statement; the space at its
// end keeps WHERE apart from the join. The LEFT JOIN still finds a user with no auth row, whose
// email then reads as ''.
#define USER_COLUMNS                                                                           \
    "u.user_id, u.uid, COALESCE(a.email, ''), u.iota_address, u.cash_micros, u.iota_balance, " \
    "u.cash_email, u.ref_code, u.ref_used, u.ref_status, u.referrer_user_id, "                 \
    "u.default_currency, u.current_credit, u.policy_version_accepted, u.status, u.device_id, " \
    "u.product_id, u.has_credit FROM users u LEFT JOIN auth_users a ON a.uid = u.uid "

// Reads by position, from 0 for user_id to 17 for has_credit. A column added, removed or moved in
// USER_COLUMNS must be matched here, or later fields take the wrong values. The statement must be
// standing on a row.
UserRow ReadRow(const SqliteStatement& q) {
    UserRow u;
    u.userId = q.Int(0);
    u.uid = q.Text(1);
    u.email = q.Text(2);
    u.iotaAddress = q.Text(3);
    u.cashMicros = q.Int(4);
    u.iotaBalance = q.Int(5);
    u.cashEmail = q.Text(6);
    u.refCode = q.Text(7);
    u.refUsed = static_cast<int>(q.Int(8));
    u.refStatus = static_cast<int>(q.Int(9));
    u.referrerUserId = q.Int(10);
    u.defaultCurrency = static_cast<int>(q.Int(11));
    u.currentCredit = q.Int(12);
    u.policyVersionAccepted = static_cast<int>(q.Int(13));
    u.status = static_cast<int>(q.Int(14));
    u.deviceId = q.Text(15);
    u.productId = q.Int(16);
    u.hasCredit = q.Int(17) != 0;
    return u;
}

}  // namespace

// Binds the single parameter ?1: the text when the pointer is set, otherwise the number. Only the
// first matching row is read.
std::optional<UserRow> UserStore::FindWhere(const char* sql, const std::string* text,
                                            int64_t number) {
    auto q = db_.Prepare(sql);
    if (text != nullptr) {
        q.Bind(1, *text);
    } else {
        q.Bind(1, number);
    }
    if (!q.Step()) {
        return std::nullopt;
    }
    return ReadRow(q);
}

std::optional<UserRow> UserStore::FindByUid(const std::string& uid) {
    return FindWhere("SELECT " USER_COLUMNS "WHERE u.uid = ?1", &uid, 0);
}

std::optional<UserRow> UserStore::FindById(int64_t userId) {
    return FindWhere("SELECT " USER_COLUMNS "WHERE u.user_id = ?1", nullptr, userId);
}

std::optional<UserRow> UserStore::FindByRefCode(const std::string& refCode) {
    return FindWhere("SELECT " USER_COLUMNS "WHERE u.ref_code = ?1", &refCode, 0);
}

// For a known uid the stored row comes back unchanged and productId is ignored.
UserRow UserStore::GetOrCreate(const std::string& uid, int64_t productId, int64_t nowMillis) {
    if (auto found = FindByUid(uid)) {
        return *found;
    }
    // A fresh referral code; on the rare clash with an existing one, draw again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::string code = Crypto::RandomFrom(kRefCodeAlphabet, 8);
        auto q = db_.Prepare(
            "INSERT OR IGNORE INTO users (uid, ref_code, product_id, created_ms) "
            "VALUES (?1, ?2, ?3, ?4)");
        q.BindAll(uid, code, productId, nowMillis).Run();
        // OR IGNORE turns a clash on a unique column into an insert of nothing, without an error.
        // One changed row therefore means the user was stored; none means another code is drawn.
        if (db_.Changes() == 1) {
            break;
        }
    }
    // Reading the row back picks up the column defaults and the joined email. It finds nothing if
    // all 20 attempts failed.
    auto created = FindByUid(uid);
    if (!created) {
        throw SqliteError("could not create a user");
    }
    return *created;
}

// Overwrites all the listed columns, so saving an old copy undoes changes made since it was read.
// The uid, ref_code and email are not written; email belongs to auth_users. An unknown id updates
// no row and raises no error.
void UserStore::Save(const UserRow& u) {
    db_.Prepare(
           "UPDATE users SET iota_address = ?2, cash_micros = ?3, iota_balance = ?4, "
           "cash_email = ?5, ref_used = ?6, ref_status = ?7, referrer_user_id = ?8, "
           "default_currency = ?9, current_credit = ?10, policy_version_accepted = ?11, "
           "status = ?12, device_id = ?13, product_id = ?14, has_credit = ?15 WHERE user_id = ?1")
        .BindAll(u.userId, u.iotaAddress, u.cashMicros, u.iotaBalance, u.cashEmail, u.refUsed,
                 u.refStatus, u.referrerUserId, u.defaultCurrency, u.currentCredit,
                 u.policyVersionAccepted, u.status, u.deviceId, u.productId, u.hasCredit ? 1 : 0)
        .Run();
}

// Seven separate statements with no transaction opened here, so a caller that needs all or nothing
// must hold one around the call. The auth_users row stays.
void UserStore::DeleteEverything(int64_t userId) {
    db_.Prepare("DELETE FROM credits WHERE user_id = ?1").BindAll(userId).Run();
    db_.Prepare("DELETE FROM spends WHERE user_id = ?1").BindAll(userId).Run();
    db_.Prepare("DELETE FROM transactions WHERE user_id = ?1").BindAll(userId).Run();
    db_.Prepare("DELETE FROM streaks WHERE user_id = ?1").BindAll(userId).Run();
    db_.Prepare("DELETE FROM deletion_codes WHERE user_id = ?1").BindAll(userId).Run();
    db_.Prepare("DELETE FROM cheat_reports WHERE user_id = ?1").BindAll(userId).Run();
    db_.Prepare("DELETE FROM users WHERE user_id = ?1").BindAll(userId).Run();
}

// A uid without an auth account counts as not verified.
bool UserStore::IsVerified(const std::string& uid) {
    return db_.Prepare("SELECT email_verified FROM auth_users WHERE uid = ?1")
               .BindAll(uid)
               .OneInt()
               .value_or(0) != 0;
}

void UserStore::WriteRecord(JsonWriter& w, const UserRow& u) {
    w.BeginObject();
    w.Field("user_id", u.userId);
    w.Field("email", u.email);
    w.Field("iota_address", u.iotaAddress);
    // Micro-dollars become dollars only for output: 2500000 is written as 2.5. Stored balances
    // stay whole numbers.
    w.Field("cash_balance", static_cast<double>(u.cashMicros) / 1e6);
    w.Field("iota_balance", u.iotaBalance);
    w.Field("cash_email", u.cashEmail);
    w.Field("ref_code", u.refCode);
    w.Field("ref_used", u.refUsed);
    w.Field("ref_status", u.refStatus);
    w.Field("default_currency", u.defaultCurrency);
    w.Field("current_credit", u.currentCredit);
    w.Field("policy_version_accepted", u.policyVersionAccepted);
    w.EndObject();
}

std::string UserStore::RecordJson(const UserRow& u) {
    JsonWriter w;
    WriteRecord(w, u);
    return w.Take();
}

}  // namespace devserver
