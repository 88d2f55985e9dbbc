/*
 * Opens a SQLite database and runs SQL on it, turning SQLite's return codes into results that
 * carry a message and a number. Execute runs SQL whose rows are not wanted, while QueryText goes
 * through Prepare to fetch one text value. LastError reads state kept on the connection, so it has
 * to be called before another call on the same handle replaces it.
 */
#include "engine/services/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine {

void SqliteDatabase::Closer::operator()(sqlite3* db) const {
    // With statements still open, close_v2 puts off the real close until the last one is
    // finalised; a null handle is ignored.
    sqlite3_close_v2(db);
}

Result<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteDatabase db(raw);  // owns the handle even when opening failed
    if (rc != SQLITE_OK) {
        return Failure{"cannot open " + path.string() + ": " +
                       (raw ? db.LastError() : std::string(sqlite3_errstr(rc)))};
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

Status SqliteDatabase::Execute(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return {};
    std::string text = message ? message : sqlite3_errstr(rc);
    // SQLite allocated the message, so it is freed here, after the copy; freeing null does
    // nothing.
    sqlite3_free(message);
    return Failure{text + " (" + std::to_string(rc) + ")"};
}

Result<std::string> SqliteDatabase::QueryText(const char* sql) {
    Result<SqliteStatement> statement = Prepare(sql);
    if (!statement)
        return Failure{statement.Error()};
    int rc = statement.Value().Step();
    if (rc == SQLITE_ROW)
        return std::string(statement.Value().ColumnText(0));
    // No row gives an empty text, which a caller cannot tell from a row that holds one.
    if (rc == SQLITE_DONE)
        return std::string();
    return Failure{LastError()};
}

Result<SqliteStatement> SqliteDatabase::Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    SqliteStatement statement(raw);
    if (rc != SQLITE_OK)
        return Failure{LastError()};
    return statement;
}

std::string SqliteDatabase::LastError() const {
    return std::string(sqlite3_errmsg(db_.get())) + " (" +
           std::to_string(sqlite3_extended_errcode(db_.get())) + ")";
}

int SqliteDatabase::LastErrorCode() const {
    // The low byte is the primary code: 2067 (unique constraint) & 0xff = 19 (constraint).
    return sqlite3_errcode(db_.get()) & 0xff;
}

}  // namespace engine
