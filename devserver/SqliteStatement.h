#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace devserver {

// One use of a prepared statement: bind the parameters (1-based, always bound, never spliced
// into the SQL text), step through the rows, read the columns. The statement belongs to the
// database's cache; this handle resets it and clears its bindings when it goes, so the next
// use starts clean. Move-only; must not outlive the database.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3_stmt* statement, bool* inUse, bool owned);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view value);
    SqliteStatement& Bind(int index, const std::string& value) {
        return Bind(index, std::string_view(value));
    }
    SqliteStatement& Bind(int index, const char* value) {
        return Bind(index, std::string_view(value));
    }
    SqliteStatement& BindNull(int index);

    // Binds the arguments to parameters 1, 2, ... in order.
    template <class... Args>
    SqliteStatement& BindAll(const Args&... args) {
        int index = 0;
        (Bind(++index, args), ...);
        return *this;
    }

    // Advances to the next row; false when there are no more. Throws on an error.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

    // Shorthands for statements that return at most one value.
    std::optional<int64_t> OneInt();
    std::optional<std::string> OneText();

  private:
    sqlite3_stmt* statement_;
    bool* inUse_;
    bool owned_;
};

}  // namespace devserver
