/*
 * Wraps the SQLite calls for one prepared statement. A caller binds values, steps until the result
 * is no longer a row, reads columns between steps, and resets before binding again.
 */
#include "engine/services/SqliteStatement.h"

#include <sqlite3.h>

namespace engine {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer need not
// live until Step.
void SqliteStatement::Bind(int index, std::string_view text) {
    // A zero-length text still needs a non-null pointer, or SQLite binds NULL.
    sqlite3_bind_text64(statement_.get(), index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(statement_.get(), index, value);
}

int SqliteStatement::Step() {
    return sqlite3_step(statement_.get());
}

// Resetting alone keeps the old bindings, so they are cleared separately; a parameter not bound
// again is then NULL and not a value from the previous run.
void SqliteStatement::Reset() {
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

// Ask for the type before reading the column in another form, since a conversion by SQLite can
// make the answer undefined.
int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement_.get(), column);
}

// SQLite converts what is not an integer, and NULL reads as 0, so a caller that cares must check
// ColumnType first.
int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

// The view points into SQLite's memory and ends with the next Step or Reset, so copy what must
// last. NULL and empty text both give an empty view.
std::string_view SqliteStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_.get(), column);
    // The size is asked for after the text, so that it counts the bytes of the UTF-8 form just
    // produced.
    int size = sqlite3_column_bytes(statement_.get(), column);
    if (!text || size <= 0)
        return {};
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(size)};
}

}  // namespace engine
