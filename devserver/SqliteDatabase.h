#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "devserver/SqliteStatement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

// A failed SQLite call, with SQLite's own message.
class SqliteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One SQLite database file in WAL mode, opened for the life of this object.
// Not thread-safe: the owner serialises every use (the devserver holds one lock around it).
class SqliteDatabase {
  public:
    // Opens or creates the file. `fullSync` makes every commit reach the disk before it
    // returns (synchronous=FULL); otherwise a commit survives a crash of the process but not
    // necessarily a power cut (synchronous=NORMAL).
    SqliteDatabase(const std::string& path, bool fullSync);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs SQL without parameters (schema, pragmas, transaction control).
    void Exec(const char* sql);
    // The prepared statement for `sql`, from the cache. `sql` must be a string literal or
    // otherwise outlive the database; values go in through Bind, never into the text.
    SqliteStatement Prepare(const char* sql);

    int64_t LastInsertRowId() const;
    int Changes() const;

  private:
    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    sqlite3* db_ = nullptr;
    std::map<const char*, std::unique_ptr<CachedStatement>> cache_;
};

}  // namespace devserver
