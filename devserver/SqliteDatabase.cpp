/*
 * Owns one SQLite connection and the statements compiled on it. Prepare lends out a cached
 * statement and marks it in use until the handle goes; a nested use of the same SQL gets a
 * statement of its own. Handles must go before this object does, as the destructor finalizes the
 * cache and closes the connection.
 */
#include "devserver/SqliteDatabase.h"

#include <sqlite3.h>

namespace devserver {

SqliteDatabase::SqliteDatabase(const std::string& path, bool fullSync) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle; it carries the message, so it is read
        // before the close.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError("cannot open the database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    try {
        Exec("PRAGMA journal_mode=WAL");
        Exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
    } catch (...) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    // sqlite3_close refuses while statements are still open, so these go first.
    for (auto& [sql, cached] : cache_) {
        sqlite3_finalize(cached->statement);
    }
    cache_.clear();
    sqlite3_close(db_);
}

void SqliteDatabase::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

SqliteStatement SqliteDatabase::Prepare(const char* sql) {
    // The map compares addresses, not text: equal SQL at two addresses gets two entries.
    auto& cached = cache_[sql];
    if (!cached) {
        cached = std::make_unique<CachedStatement>();
    }
    auto prepare = [&](sqlite3_stmt** out) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) !=
            SQLITE_OK) {
            throw SqliteError(std::string("prepare: ") + sqlite3_errmsg(db_));
        }
    };
    if (cached->inUse) {
        // The same statement is already stepping further up the call chain: use a fresh one.
        sqlite3_stmt* fresh = nullptr;
        prepare(&fresh);
        return SqliteStatement(fresh, nullptr, true);
    }
    if (cached->statement == nullptr) {
        prepare(&cached->statement);
    }
    // Set only once compiling has succeeded, so a failed prepare leaves the entry free for another
    // try.
    cached->inUse = true;
    return SqliteStatement(cached->statement, &cached->inUse, false);
}

int64_t SqliteDatabase::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int SqliteDatabase::Changes() const {
    return sqlite3_changes(db_);
}

}  // namespace devserver
