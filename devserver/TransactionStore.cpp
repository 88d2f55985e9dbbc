/*
 * Stores payouts and credit conversions in one table and writes them out as JSON records. Insert
 * gives a row its ids, the query methods share one column list and one reader, and FinishOnLedger
 * closes a row that DueOnLedger had returned. A ledger due time above zero marks a row as waiting;
 * finishing sets it to zero, which takes the row out of later DueOnLedger results.
 */
#include "devserver/TransactionStore.h"

#include "devserver/Crypto.h"
#include "devserver/IsoTime.h"
#include "devserver/JsonWriter.h"
#include "devserver/SqliteDatabase.h"

namespace devserver {

namespace {

// The order here is a contract with Read, which fetches by position: id is column 0 and
// last_update_ms is column 22. A column added in the middle shifts the numbers after it. Being a
// macro, it joins with the WHERE text into one string literal, which the statement cache needs,
// and the trailing space keeps the two apart.
#define TRANSACTION_COLUMNS                                                              \
    "id, public_id, type, user_id, product_id, currency_type, cash_amount, cash_email, " \
    "iota_amount, iota_address, cash_opening_micros, iota_opening_balance, status, "     \
    "iota_message_id, message_url, credits, credit_conversion_rate, cash_value_micros, " \
    "iota_value, conversion_type, ledger_due_ms, created_ms, last_update_ms FROM transactions "

}  // namespace

// Fills in publicId and id on the caller's row, overwriting what was there. The public id is 12
// random bytes, written as 24 hex characters. The bound values follow the column list one for one,
// 22 in all, with id left for SQLite to assign.
int64_t TransactionStore::Insert(TransactionRow& r) {
    r.publicId = Crypto::HexLower(Crypto::RandomBytes(12));
    db_.Prepare(
           "INSERT INTO transactions (public_id, type, user_id, product_id, currency_type, "
           "cash_amount, cash_email, iota_amount, iota_address, cash_opening_micros, "
           "iota_opening_balance, status, iota_message_id, message_url, credits, "
           "credit_conversion_rate, cash_value_micros, iota_value, conversion_type, "
           "ledger_due_ms, created_ms, last_update_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
           "?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22)")
        .BindAll(r.publicId, r.type, r.userId, r.productId, r.currencyType, r.cashAmount,
                 r.cashEmail, r.iotaAmount, r.iotaAddress, r.cashOpeningMicros,
                 r.iotaOpeningBalance, r.status, r.iotaMessageId, r.messageUrl, r.credits,
                 r.creditConversionRate, r.cashValueMicros, r.iotaValue, r.conversionType,
                 r.ledgerDueMillis, r.createdMillis, r.lastUpdateMillis)
        .Run();
    // Read straight after the insert, as another insert on this connection would replace the
    // value.
    r.id = db_.LastInsertRowId();
    return r.id;
}

// Expects a statement whose parameters are bound and which has not been stepped yet; it reads
// through to the last row. No matching rows give an empty vector.
std::vector<TransactionRow> TransactionStore::Read(SqliteStatement& q) {
    std::vector<TransactionRow> rows;
    while (q.Step()) {
        TransactionRow r;
        r.id = q.Int(0);
        r.publicId = q.Text(1);
        r.type = q.Text(2);
        r.userId = q.Int(3);
        r.productId = q.Int(4);
        r.currencyType = static_cast<int>(q.Int(5));
        r.cashAmount = q.Int(6);
        r.cashEmail = q.Text(7);
        r.iotaAmount = q.Int(8);
        r.iotaAddress = q.Text(9);
        r.cashOpeningMicros = q.Int(10);
        r.iotaOpeningBalance = q.Int(11);
        r.status = static_cast<int>(q.Int(12));
        r.iotaMessageId = q.Text(13);
        r.messageUrl = q.Text(14);
        r.credits = q.Int(15);
        r.creditConversionRate = q.Real(16);
        r.cashValueMicros = q.Int(17);
        r.iotaValue = q.Int(18);
        r.conversionType = static_cast<int>(q.Int(19));
        r.ledgerDueMillis = q.Int(20);
        r.createdMillis = q.Int(21);
        r.lastUpdateMillis = q.Int(22);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Newest first. The id settles the order of rows created in the same millisecond, so they cannot
// change places between two pages; a limit of 20 with an offset of 40 gives rows 41 to 60.
std::vector<TransactionRow> TransactionStore::Page(int64_t userId, int64_t limit, int64_t offset) {
    auto q = db_.Prepare("SELECT " TRANSACTION_COLUMNS
                         "WHERE user_id = ?1 ORDER BY created_ms DESC, id DESC LIMIT ?2 OFFSET ?3");
    q.BindAll(userId, limit, offset);
    return Read(q);
}

int64_t TransactionStore::Count(int64_t userId) {
    return db_.Prepare("SELECT COUNT(*) FROM transactions WHERE user_id = ?1")
        .BindAll(userId)
        .OneInt()
        .value_or(0);
}

// A due time equal to now already counts. Rows come in id order, and a row keeps being returned on
// later calls until FinishOnLedger clears its due time.
std::vector<TransactionRow> TransactionStore::DueOnLedger(int64_t nowMillis) {
    auto q = db_.Prepare("SELECT " TRANSACTION_COLUMNS
                         "WHERE ledger_due_ms > 0 AND ledger_due_ms <= ?1 ORDER BY id");
    q.BindAll(nowMillis);
    return Read(q);
}

// The one argument is compared with both the public id and the ledger message id, so more than one
// row can match and a list is returned.
std::vector<TransactionRow> TransactionStore::ByPublicId(const std::string& publicId) {
    auto q =
        db_.Prepare("SELECT " TRANSACTION_COLUMNS "WHERE public_id = ?1 OR iota_message_id = ?1");
    q.BindAll(publicId);
    return Read(q);
}

// The parameters are numbered in the order they are bound, so ?1 is the id although it stands last
// in the SQL. An id that matches no row changes nothing and raises no error.
void TransactionStore::FinishOnLedger(int64_t id, int status, const std::string& messageId,
                                      const std::string& messageUrl, int64_t nowMillis) {
    db_.Prepare(
           "UPDATE transactions SET status = ?2, iota_message_id = ?3, message_url = ?4, "
           "ledger_due_ms = 0, last_update_ms = ?5 WHERE id = ?1")
        .BindAll(id, status, messageId, messageUrl, nowMillis)
        .Run();
}

// Both kinds of transaction get the same set of fields. The public id goes into payout_id for a
// payout and into credit_conversion_id otherwise, and the other of the two is written as an empty
// string.
void TransactionStore::WriteRecord(JsonWriter& w, const TransactionRow& r) {
    const bool payout = r.type == kPayout;
    w.BeginObject();
    w.Field("payout_id", payout ? r.publicId : std::string());
    w.Field("user_id", r.userId);
    w.Field("product_id", r.productId);
    w.Field("cash_amount", r.cashAmount);
    w.Field("cash_email", r.cashEmail);
    w.Field("iota_amount", r.iotaAmount);
    w.Field("iota_address", r.iotaAddress);
    w.Field("currency_type", r.currencyType);
    // Stored as whole millionths, so 2500000 is written as 2.5; the cast comes first because the
    // amount is an integer. cash_value below is converted the same way.
    w.Field("cash_opening_balance", static_cast<double>(r.cashOpeningMicros) / 1e6);
    w.Field("iota_opening_balance", r.iotaOpeningBalance);
    w.Field("status", r.status);
    w.Field("iota_message_id", r.iotaMessageId);
    w.Field("message_url", r.messageUrl);
    w.Field("created", IsoTime::Format(r.createdMillis));
    w.Field("last_update", IsoTime::Format(r.lastUpdateMillis));
    w.Field("type", r.type);
    w.Field("credit_conversion_id", payout ? std::string() : r.publicId);
    w.Field("credits", r.credits);
    w.Field("credit_conversion_rate", r.creditConversionRate);
    w.Field("cash_value", static_cast<double>(r.cashValueMicros) / 1e6);
    w.Field("iota_value", r.iotaValue);
    w.Field("conversion_type", r.conversionType);
    w.EndObject();
}

}  // namespace devserver
