#include "devserver/SqliteTransaction.h"

#include "devserver/SqliteDatabase.h"

namespace devserver {

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
    db_.Exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (!done_) {
        try {
            db_.Exec("ROLLBACK");
        } catch (...) {
            // The transaction is gone already (SQLite rolls back on some errors by itself).
        }
    }
}

void SqliteTransaction::Commit() {
    db_.Exec("COMMIT");
    done_ = true;
}

}  // namespace devserver
