/*
 * Wraps the SQLite calls for one use of a statement and turns their error codes into SqliteError.
 * A handle either borrows a cached statement, which it resets and marks free again at the end, or
 * owns a fresh one, which it finalizes. Parameters are bound before the first Step, and columns
 * are read only after a Step that returned true.
 */
#include "devserver/SqliteStatement.h"

#include <sqlite3.h>

#include "devserver/SqliteDatabase.h"

namespace devserver {

namespace {

// Takes the connection's latest error, so it must run before another SQLite call replaces it.
[[noreturn]] void Fail(sqlite3_stmt* statement, const char* what) {
    sqlite3* db = sqlite3_db_handle(statement);
    throw SqliteError(std::string(what) + ": " + sqlite3_errmsg(db));
}

void Check(sqlite3_stmt* statement, int rc, const char* what) {
    if (rc != SQLITE_OK) {
        Fail(statement, what);
    }
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, bool* inUse, bool owned)
    : statement_(statement), inUse_(inUse), owned_(owned) {}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(other.statement_), inUse_(other.inUse_), owned_(other.owned_) {
    // Emptied so that the moved-from destructor does nothing; otherwise it would mark the
    // statement free while the new handle still uses it.
    other.statement_ = nullptr;
    other.inUse_ = nullptr;
    other.owned_ = false;
}

SqliteStatement::~SqliteStatement() {
    if (statement_ == nullptr) {
        return;
    }
    if (owned_) {
        sqlite3_finalize(statement_);
        return;
    }
    // A reset keeps the bound values, so they are cleared separately; the flag is dropped last,
    // when the statement is ready for its next user.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (inUse_ != nullptr) {
        *inUse_ = false;
    }
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    Check(statement_, sqlite3_bind_int64(statement_, index, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    Check(statement_, sqlite3_bind_double(statement_, index, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // before Step.
    Check(statement_,
          sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT),
          "bind");
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    Check(statement_, sqlite3_bind_null(statement_, index), "bind");
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail(statement_, "step");
}

// Any rows that do come are stepped over and dropped.
void SqliteStatement::Run() {
    while (Step()) {
    }
}

int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its byte count, as fetching may convert the value and change its
    // length. NULL becomes an empty string; IsNull tells the two apart.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

// No row and a NULL in the first column both give nullopt, while a stored 0 comes back as 0.
// Further rows are not looked at.
std::optional<int64_t> SqliteStatement::OneInt() {
    if (!Step() || IsNull(0)) {
        return std::nullopt;
    }
    return Int(0);
}

std::optional<std::string> SqliteStatement::OneText() {
    if (!Step() || IsNull(0)) {
        return std::nullopt;
    }
    return Text(0);
}

}  // namespace devserver
