/*
 * Stores credits and claims in SQLite until they are dropped, so that they survive a restart. Open
 * prepares the connection and both tables before a store is handed out. Keep and KeepClaim write
 * one row per id, Drop and DropClaim delete it, and the reading methods return rows in the order
 * they were last kept. Writes report failure through their status, while reads return whatever
 * they could get.
 */
#include "platform/economy/PendingCreditStore.h"

#include <sqlite3.h>

#include "engine/services/JsonRecordReader.h"
#include "engine/services/JsonRecordWriter.h"
#include "engine/services/SqliteStatement.h"

namespace kavo {

engine::Result<PendingCreditStore> PendingCreditStore::Open(const std::filesystem::path& path) {
    auto db = engine::SqliteDatabase::Open(path);
    if (!db.Ok())
        return engine::Failure{db.Error()};
    // A write-ahead log with a full sync keeps every kept or dropped credit across a crash or
    // a power cut, with one sync per change instead of the rollback journal's several.
    auto journal = db.Value().QueryText("PRAGMA journal_mode=WAL");
    if (!journal.Ok())
        return engine::Failure{journal.Error()};
    // SQLite holds this setting per connection, not in the file, so it has to be set at each
    // opening.
    engine::Status synced = db.Value().Execute("PRAGMA synchronous=FULL");
    if (!synced.Ok())
        return engine::Failure{synced.Error()};
    // IF NOT EXISTS keeps the rows of an earlier run when the file is opened again.
    engine::Status created = db.Value().Execute(
        "CREATE TABLE IF NOT EXISTS pending_credits ("
        " game_play_id TEXT PRIMARY KEY NOT NULL,"
        " user_id INTEGER NOT NULL,"
        " records TEXT NOT NULL,"
        " kept_order INTEGER NOT NULL)");
    if (!created.Ok())
        return engine::Failure{created.Error()};
    engine::Status claims = db.Value().Execute(
        "CREATE TABLE IF NOT EXISTS pending_claims ("
        " claim_id TEXT PRIMARY KEY NOT NULL,"
        " user_id INTEGER NOT NULL,"
        " product_name TEXT NOT NULL,"
        " kept_order INTEGER NOT NULL)");
    if (!claims.Ok())
        return engine::Failure{claims.Error()};
    return PendingCreditStore(std::move(db.Value()));
}

// Stores the whole batch as one JSON text under the first record's gamePlayId, so the records of
// one call should belong to the same play. An empty batch succeeds and writes nothing.
engine::Status PendingCreditStore::Keep(int32_t userId, const std::vector<AddTokensData>& records) {
    if (records.empty())
        return engine::Status();
    // Keeping an id again replaces its row and moves it to the end: with orders 1, 2 and 3,
    // keeping the first again gives it 4. COALESCE makes the first row of an empty table 1. The
    // numbered placeholders are not in column order: ?2 is the records and ?3 the user.
    auto statement = _db.Prepare(
        "INSERT OR REPLACE INTO pending_credits (game_play_id, user_id, records, kept_order) "
        "VALUES "
        "(?1, ?3, ?2, (SELECT COALESCE(MAX(kept_order), 0) + 1 FROM pending_credits))");
    if (!statement.Ok())
        return engine::Failure{statement.Error()};
    statement.Value().Bind(1, records.front().gamePlayId);
    statement.Value().Bind(2, engine::JsonRecordWriter::Write(records));
    statement.Value().Bind(3, static_cast<int64_t>(userId));
    if (statement.Value().Step() != SQLITE_DONE)
        return engine::Failure{_db.LastError()};
    return engine::Status();
}

// Deleting an id that is not there also ends in SQLITE_DONE, so dropping twice succeeds.
engine::Status PendingCreditStore::Drop(std::string_view gamePlayId) {
    auto statement = _db.Prepare("DELETE FROM pending_credits WHERE game_play_id = ?1");
    if (!statement.Ok())
        return engine::Failure{statement.Error()};
    statement.Value().Bind(1, gamePlayId);
    if (statement.Value().Step() != SQLITE_DONE)
        return engine::Failure{_db.LastError()};
    return engine::Status();
}

// A failed prepare gives an empty list, the same as having nothing pending. The loop ends at the
// first step that yields no row, so an error midway returns the rows read so far.
std::vector<PendingCreditStore::Pending> PendingCreditStore::All() {
    std::vector<Pending> out;
    auto statement = _db.Prepare(
        "SELECT user_id, game_play_id, records FROM pending_credits ORDER BY kept_order");
    if (!statement.Ok())
        return out;
    while (statement.Value().Step() == SQLITE_ROW) {
        Pending pending;
        pending.userId = static_cast<int32_t>(statement.Value().ColumnInt(0));
        // Copied into a string because SQLite's column text is valid only until the next step.
        pending.gamePlayId = std::string(statement.Value().ColumnText(1));
        // A row whose records cannot be read, or are empty, is left out of the result but stays in
        // the table.
        if (engine::JsonRecordReader::Read(statement.Value().ColumnText(2), pending.records).Ok() &&
            !pending.records.empty())
            out.push_back(std::move(pending));
    }
    return out;
}

std::vector<PendingCreditStore::Pending> PendingCreditStore::ForUser(int32_t userId) {
    std::vector<Pending> out;
    // Filters the full list, so the kept order and the skipping of unreadable rows carry over from
    // All.
    for (Pending& pending : All())
        if (pending.userId == userId)
            out.push_back(std::move(pending));
    return out;
}

// The claim id is the key: keeping it again overwrites the user and product and moves the claim to
// the end. The order is counted apart from that of the credits.
engine::Status PendingCreditStore::KeepClaim(int32_t userId, std::string_view productName,
                                             std::string_view claimId) {
    auto statement = _db.Prepare(
        "INSERT OR REPLACE INTO pending_claims (claim_id, user_id, product_name, kept_order) "
        "VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(kept_order), 0) + 1 FROM pending_claims))");
    if (!statement.Ok())
        return engine::Failure{statement.Error()};
    statement.Value().Bind(1, claimId);
    statement.Value().Bind(2, static_cast<int64_t>(userId));
    statement.Value().Bind(3, productName);
    if (statement.Value().Step() != SQLITE_DONE)
        return engine::Failure{_db.LastError()};
    return engine::Status();
}

engine::Status PendingCreditStore::DropClaim(std::string_view claimId) {
    auto statement = _db.Prepare("DELETE FROM pending_claims WHERE claim_id = ?1");
    if (!statement.Ok())
        return engine::Failure{statement.Error()};
    statement.Value().Bind(1, claimId);
    if (statement.Value().Step() != SQLITE_DONE)
        return engine::Failure{_db.LastError()};
    return engine::Status();
}

std::vector<PendingCreditStore::PendingClaim> PendingCreditStore::ClaimsForUser(int32_t userId) {
    std::vector<PendingClaim> out;
    auto statement = _db.Prepare(
        "SELECT claim_id, product_name FROM pending_claims WHERE user_id = ?1 ORDER BY "
        "kept_order");
    if (!statement.Ok())
        return out;
    statement.Value().Bind(1, static_cast<int64_t>(userId));
    while (statement.Value().Step() == SQLITE_ROW) {
        PendingClaim claim;
        // The query does not select the user, since its filter already makes it equal to the
        // argument.
        claim.userId = userId;
        claim.claimId = std::string(statement.Value().ColumnText(0));
        claim.productName = std::string(statement.Value().ColumnText(1));
        out.push_back(std::move(claim));
    }
    return out;
}

}  // namespace kavo
