#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class JsonWriter;
class SqliteDatabase;
class SqliteStatement;

// One conversion or payout as stored (cash in micro-dollars).
struct TransactionRow {
    int64_t id = 0;
    std::string publicId;  // payout_id or credit_conversion_id
    std::string type;      // "payout" or "credit_conversion"
    int64_t userId = 0;
    int64_t productId = 0;
    int currencyType = 1;  // 1 cash, 2 IOTA
    int64_t cashAmount = 0;
    std::string cashEmail;
    int64_t iotaAmount = 0;
    std::string iotaAddress;  // only on IOTA payouts
    int64_t cashOpeningMicros = 0;
    int64_t iotaOpeningBalance = 0;
    int status = 1;  // 0 in progress, 1 done, -1 failed
    std::string iotaMessageId;
    std::string messageUrl;
    int64_t credits = 0;
    double creditConversionRate = 0;
    int64_t cashValueMicros = 0;
    int64_t iotaValue = 0;
    int conversionType = 0;       // 1 asked for, 2 automatic at a pot's end
    int64_t ledgerDueMillis = 0;  // an IOTA payout waiting for the ledger
    int64_t createdMillis = 0;
    int64_t lastUpdateMillis = 0;
};

// Conversions and payouts: written by the services that make them, listed newest first.
// Every call needs the database lock.
class TransactionStore {
  public:
    explicit TransactionStore(SqliteDatabase& db) : db_(db) {}

    static constexpr const char* kPayout = "payout";
    static constexpr const char* kConversion = "credit_conversion";

    // Stores the row with a fresh public id; returns the row id.
    int64_t Insert(TransactionRow& row);
    // Page [offset, offset + limit) of a user's records, by `created` then id, newest first.
    std::vector<TransactionRow> Page(int64_t userId, int64_t limit, int64_t offset);
    int64_t Count(int64_t userId);
    // IOTA payouts whose ledger time has come.
    std::vector<TransactionRow> DueOnLedger(int64_t nowMillis);
    void FinishOnLedger(int64_t id, int status, const std::string& messageId,
                        const std::string& messageUrl, int64_t nowMillis);
    std::vector<TransactionRow> ByPublicId(const std::string& publicId);

    // The record with all 22 keys, in the client's order.
    static void WriteRecord(JsonWriter& w, const TransactionRow& row);

  private:
    std::vector<TransactionRow> Read(SqliteStatement& q);

    SqliteDatabase& db_;
};

}  // namespace devserver
