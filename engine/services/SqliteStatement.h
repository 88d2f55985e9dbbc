#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

// One prepared SQLite statement. Values are always bound as parameters, never spliced into
// the SQL text. Owned by value; it must not outlive the database that prepared it.
class SqliteStatement {
  public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}

    // Parameters are numbered from 1, as in SQLite.
    void Bind(int index, std::string_view text);
    void Bind(int index, int64_t value);

    // Runs the statement one step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Makes the statement ready to run again and clears its bindings.
    void Reset();

    // Columns are numbered from 0, as in SQLite.
    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    std::string_view ColumnText(int column) const;

    explicit operator bool() const { return static_cast<bool>(statement_); }

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

}  // namespace engine
