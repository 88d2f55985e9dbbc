#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/Result.h"
#include "engine/services/SqliteStatement.h"

struct sqlite3;

namespace engine {

// An open SQLite database file. Owned by value; closes when it goes.
class SqliteDatabase {
  public:
    // Opens the file for reading and writing, creating it when missing.
    static Result<SqliteDatabase> Open(const std::filesystem::path& path);

    // Runs SQL that binds nothing and returns no rows we need.
    Status Execute(const char* sql);
    // Runs SQL that returns one text value (a pragma's answer).
    Result<std::string> QueryText(const char* sql);
    Result<SqliteStatement> Prepare(const char* sql);

    // The last error of this connection, as "message (code)".
    std::string LastError() const;
    // The extended code of the last error (SQLITE_NOTADB, SQLITE_CORRUPT, ...), primary part.
    int LastErrorCode() const;

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}

    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace engine
