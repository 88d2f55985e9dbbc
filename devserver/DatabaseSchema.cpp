/*
 * Keeps the SQLite tables and indexes as one script of CREATE statements that skip what already
 * exists, and runs it on new and old databases alike. The meta table carries the schema version as
 * text: Apply writes it when it is missing and otherwise compares it with kVersion. Script, check
 * and version row share one transaction, with the commit as the last step. Several business rules
 * live in the tables' keys, so changing a key changes what counts as a duplicate.
 */
#include "devserver/DatabaseSchema.h"

#include <string>

#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"

namespace devserver {

namespace {

// Money is kept in whole units: cash in micro-dollars, IOTA in its base unit, tokens as
// counts. Times are milliseconds since 1970 UTC.
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS products (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL,
    subtitle TEXT NOT NULL,
    icon TEXT NOT NULL,
    ios_app_url TEXT NOT NULL,
    android_app_url TEXT NOT NULL,
    score_event_factor REAL NOT NULL,
    version_android TEXT NOT NULL,
    kavo_ad_ids_android TEXT NOT NULL,
    free_stuff_ids_android TEXT NOT NULL,
    total_pot INTEGER NOT NULL,
    active INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS events (
    product_id INTEGER NOT NULL REFERENCES products(id),
    name TEXT NOT NULL,
    kind TEXT NOT NULL,
    max_credits_allowed INTEGER NOT NULL,
    credits INTEGER NOT NULL,
    PRIMARY KEY (product_id, name)
);
CREATE TABLE IF NOT EXISTS auth_users (
    uid TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    email_verified INTEGER NOT NULL DEFAULT 0,
    disabled INTEGER NOT NULL DEFAULT 0,
    token_generation INTEGER NOT NULL DEFAULT 0,
    created_ms INTEGER NOT NULL,
    last_login_ms INTEGER NOT NULL DEFAULT 0,
    password_updated_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS refresh_tokens (
    token_hash TEXT PRIMARY KEY,
    uid TEXT NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS refresh_tokens_uid ON refresh_tokens(uid);
CREATE TABLE IF NOT EXISTS oob_codes (
    code_hash TEXT PRIMARY KEY,
    uid TEXT NOT NULL,
    request_type TEXT NOT NULL,
    expires_ms INTEGER NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS outbox (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL,
    request_type TEXT NOT NULL,
    oob_code TEXT NOT NULL,
    oob_link TEXT NOT NULL,
    text TEXT NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tombstones (
    uid TEXT PRIMARY KEY,
    deleted_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
    user_id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid TEXT NOT NULL UNIQUE,
    iota_address TEXT NOT NULL DEFAULT '',
    cash_micros INTEGER NOT NULL DEFAULT 0,
    iota_balance INTEGER NOT NULL DEFAULT 0,
    cash_email TEXT NOT NULL DEFAULT '',
    ref_code TEXT NOT NULL UNIQUE,
    ref_used INTEGER NOT NULL DEFAULT 0,
    ref_status INTEGER NOT NULL DEFAULT 0,
    referrer_user_id INTEGER NOT NULL DEFAULT 0,
    default_currency INTEGER NOT NULL DEFAULT 1,
    current_credit INTEGER NOT NULL DEFAULT 0,
    policy_version_accepted INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL DEFAULT 1,
    device_id TEXT NOT NULL DEFAULT '',
    product_id INTEGER NOT NULL DEFAULT 0,
    has_credit INTEGER NOT NULL DEFAULT 0,
    created_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS credits (
    user_id INTEGER NOT NULL,
    product_id INTEGER NOT NULL,
    game_play_id TEXT NOT NULL,
    event_name TEXT NOT NULL,
    amount INTEGER NOT NULL,
    created_ms INTEGER NOT NULL,
    PRIMARY KEY (user_id, product_id, game_play_id, event_name)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS credits_created ON credits(created_ms);
CREATE TABLE IF NOT EXISTS spends (
    user_id INTEGER NOT NULL,
    product_id INTEGER NOT NULL,
    game_play_id TEXT NOT NULL,
    event_name TEXT NOT NULL,
    amount INTEGER NOT NULL,
    created_ms INTEGER NOT NULL,
    PRIMARY KEY (user_id, product_id, game_play_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS transactions (
    id INTEGER PRIMARY KEY,
    public_id TEXT NOT NULL UNIQUE,
    type TEXT NOT NULL,
    user_id INTEGER NOT NULL,
    product_id INTEGER NOT NULL,
    currency_type INTEGER NOT NULL,
    cash_amount INTEGER NOT NULL DEFAULT 0,
    cash_email TEXT NOT NULL DEFAULT '',
    iota_amount INTEGER NOT NULL DEFAULT 0,
    iota_address TEXT NOT NULL DEFAULT '',
    cash_opening_micros INTEGER NOT NULL,
    iota_opening_balance INTEGER NOT NULL,
    status INTEGER NOT NULL DEFAULT 0,
    iota_message_id TEXT NOT NULL DEFAULT '',
    message_url TEXT NOT NULL DEFAULT '',
    credits INTEGER NOT NULL DEFAULT 0,
    credit_conversion_rate REAL NOT NULL DEFAULT 0,
    cash_value_micros INTEGER NOT NULL DEFAULT 0,
    iota_value INTEGER NOT NULL DEFAULT 0,
    conversion_type INTEGER NOT NULL DEFAULT 0,
    ledger_due_ms INTEGER NOT NULL DEFAULT 0,
    created_ms INTEGER NOT NULL,
    last_update_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS transactions_user ON transactions(user_id, created_ms DESC, id DESC);
CREATE INDEX IF NOT EXISTS transactions_ledger ON transactions(ledger_due_ms) WHERE ledger_due_ms > 0;
CREATE TABLE IF NOT EXISTS streaks (
    user_id INTEGER NOT NULL,
    product_id INTEGER NOT NULL,
    last_play_day INTEGER NOT NULL,
    length INTEGER NOT NULL,
    pending INTEGER NOT NULL,
    PRIMARY KEY (user_id, product_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS deletion_codes (
    user_id INTEGER PRIMARY KEY,
    code TEXT NOT NULL,
    expires_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS cheat_reports (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL,
    report TEXT NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS pot (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    start_ms INTEGER NOT NULL,
    end_ms INTEGER NOT NULL
);
)sql";

}  // namespace

// Can be run again on the same database without touching its rows. For the same reason a column
// changed in kTables does not reach a table that already exists; that needs a step of its own.
void DatabaseSchema::Apply(SqliteDatabase& db) {
    // SQLite treats CREATE TABLE like any other write in a transaction, so the script can share
    // one with the version check.
    SqliteTransaction tx(db);
    // credits is keyed by user, product, game play and event, so a second row for the same event
    // of a play is refused. spends leaves the event out of its key, so a user has at most one
    // spend per product and play. pot can hold only the row with id 1. users is AUTOINCREMENT, so
    // a deleted user's id is not given out again. transactions_ledger covers only rows with
    // ledger_due_ms above 0, and a query must imply that condition to use it.
    db.Exec(kTables);
    // Must follow the script: in a new database meta does not exist until then, and SQLite cannot
    // prepare a query on a missing table.
    auto version = db.Prepare("SELECT value FROM meta WHERE key = 'schema_version'").OneText();
    if (!version) {
        // The version is bound as text because meta.value is a TEXT column shared by all keys.
        db.Prepare("INSERT INTO meta(key, value) VALUES ('schema_version', ?1)")
            .BindAll(std::to_string(kVersion))
            .Run();
    } else if (std::stoi(*version) > kVersion) {
        // Versions are compared as numbers, since as text "10" would sort before "9". With
        // kVersion 1 a stored "1" passes and a "2" throws; text that does not start with a number
        // makes std::stoi throw instead.
        throw SqliteError("the database was written by a newer devserver (schema " + *version +
                          ")");
    }
    // Reached for a new database and for an accepted old one, but not after a throw above.
    tx.Commit();
}

}  // namespace devserver
