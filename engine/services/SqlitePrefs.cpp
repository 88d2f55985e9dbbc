#include "engine/services/SqlitePrefs.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The kinds of entry, as stored in the `kind` column.
constexpr int64_t kTextKind = 1;
constexpr int64_t kIntKind = 2;

// These two codes mean the content itself is unreadable. Other failures, such as a lock or a full
// disk, must not count as damage, because Open would then move a good store away.
bool IsDamagedFileError(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Moves a damaged store and its journal files aside, keeping them for inspection.
void SetAside(const std::filesystem::path& file) {
    // The empty suffix stands for the database file itself. The journal files must go with it:
    // SQLite finds them by name, so a left-over "-wal" would lie beside the new database. For
    // "prefs.db" the log becomes "prefs.db.damaged-wal", which still matches the renamed database.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = file.string() + suffix;
        std::filesystem::path to = file.string() + ".damaged" + suffix;
        std::error_code ec;
        if (std::filesystem::exists(from, ec))
            std::filesystem::rename(from, to, ec);
        // A file that does not exist leaves the error code clear, so a missing journal is not
        // logged. A failed move is logged and the loop goes on to the next file.
        if (ec)
            Log::Error("Prefs: cannot move " + from.string() + " aside: " + ec.message());
    }
}

}  // namespace

SqlitePrefs::SqlitePrefs(PassKey, std::filesystem::path file, SqliteDatabase db)
    : file_(std::move(file)), db_(std::move(db)) {}

// Makes at most two attempts. The second result is returned as it is, even when it also reports
// damage, so a file that cannot be moved does not cause an endless loop.
Result<std::unique_ptr<SqlitePrefs>> SqlitePrefs::Open(const std::filesystem::path& file) {
    Result<std::unique_ptr<SqlitePrefs>> prefs = TryOpen(file);
    // TryOpen passes its verdict as a "damaged:" prefix at position 0 of the error text. Changing
    // the prefix in one place without the other would turn off the recovery.
    if (prefs || prefs.Error().rfind("damaged:", 0) != 0)
        return prefs;
    Log::Error("Prefs: the store " + file.string() + " is damaged (" + prefs.Error() +
               "); it is kept as " + file.string() + ".damaged and a new store starts");
    // The failed store was destroyed when TryOpen returned, so its connection is closed before the
    // files are renamed.
    SetAside(file);
    return TryOpen(file);
}

Result<std::unique_ptr<SqlitePrefs>> SqlitePrefs::TryOpen(const std::filesystem::path& file) {
    Result<SqliteDatabase> db = SqliteDatabase::Open(file);
    if (!db)
        return Failure{db.Error()};
    auto prefs = std::make_unique<SqlitePrefs>(PassKey{}, file, std::move(db).Value());
    Status status = prefs->Prepare();
    // Load needs the table that Prepare creates, so it is skipped when Prepare fails and the first
    // error is kept.
    if (status)
        status = prefs->Load();
    if (!status) {
        // The code belongs to the connection, so it is read while the store still exists;
        // returning the failure destroys it.
        bool damaged = IsDamagedFileError(prefs->db_.LastErrorCode());
        return Failure{(damaged ? "damaged: " : "") + status.Error()};
    }
    return prefs;
}

// Sets up the connection in a fixed order: the lock timeout first, so that the later statements
// already wait for up to 2000 ms, then the journal settings, then the table, and last the
// statements, which cannot compile until the table exists.
Status SqlitePrefs::Prepare() {
    if (Status s = db_.Execute("PRAGMA busy_timeout = 2000"); !s)
        return s;
    Result<std::string> mode = db_.QueryText("PRAGMA journal_mode = WAL");
    if (!mode)
        return Failure{"cannot read " + file_.string() + ": " + mode.Error()};
    if (mode.Value() != "wal") {
        // Still durable: every commit is synchronous whatever the journal.
        Log::Warning("Prefs: " + file_.string() + " cannot use WAL mode, using " + mode.Value());
    }
    if (Status s = db_.Execute("PRAGMA synchronous = FULL"); !s)
        return s;
    // The value column has no declared type, so SQLite converts nothing on the way in: a text "12"
    // stays text and the number 12 stays an integer. Load relies on this when it checks the column
    // type.
    if (Status s = db_.Execute("CREATE TABLE IF NOT EXISTS prefs ("
                               " key TEXT PRIMARY KEY NOT NULL,"
                               " kind INTEGER NOT NULL,"
                               " value)");
        !s) {
        return Failure{"cannot prepare " + file_.string() + ": " + s.Error()};
    }
    Result<SqliteStatement> upsert = db_.Prepare(
        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    Result<SqliteStatement> remove = db_.Prepare("DELETE FROM prefs WHERE key = ?1");
    Result<SqliteStatement> removeAll = db_.Prepare("DELETE FROM prefs");
    for (auto* r : {&upsert, &remove, &removeAll}) {
        if (!*r)
            return Failure{"cannot prepare " + file_.string() + ": " + r->Error()};
    }
    // The members are declared after db_, so they are destroyed before it and the statements are
    // finalized while the connection is still open.
    upsert_ = std::move(upsert).Value();
    delete_ = std::move(remove).Value();
    deleteAll_ = std::move(removeAll).Value();
    return {};
}

// Copies the rows into the cache one by one. A row it cannot use is logged and skipped but stays
// in the file, so one bad entry does not stop the store from opening.
Status SqlitePrefs::Load() {
    Result<SqliteStatement> select = db_.Prepare("SELECT key, kind, value FROM prefs");
    if (!select)
        return Failure{"cannot read " + file_.string() + ": " + select.Error()};
    SqliteStatement& rows = select.Value();
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        std::string_view key = rows.ColumnText(0);
        int64_t kind = rows.ColumnInt(1);
        if (kind == kTextKind) {
            cache_.Set(key, std::string(rows.ColumnText(2)));
        } else if (kind == kIntKind && rows.ColumnType(2) == SQLITE_INTEGER) {
            int64_t v = rows.ColumnInt(2);
            // SQLite integers have 64 bits and the cache holds 32. A stored 2147483648 is one
            // above the limit and is skipped, not cut down to a negative number.
            if (v >= INT32_MIN && v <= INT32_MAX) {
                cache_.Set(key, static_cast<int32_t>(v));
                continue;
            }
            Log::Warning("Prefs: entry \"" + std::string(key) + "\" is out of range; ignored");
        } else {
            Log::Warning("Prefs: entry \"" + std::string(key) + "\" has an unknown kind; ignored");
        }
    }
    if (rc != SQLITE_DONE) {
        // An error in mid-read leaves some rows already cached; they are dropped so that a partial
        // store is not taken for a whole one.
        cache_.Clear();
        return Failure{"cannot read " + file_.string() + ": " + db_.LastError()};
    }
    return {};
}

std::string SqlitePrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = cache_.FindString(key);
    return value ? *value : std::string(defaultValue);
}

int32_t SqlitePrefs::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = cache_.FindInt(key);
    return value ? *value : defaultValue;
}

bool SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

bool SqlitePrefs::SetInt(std::string_view key, int32_t value) {
    return Write(key, value);
}

// Stores one entry under its kind and replaces an existing one, even of the other kind, because
// the upsert sets both kind and value. Returns false, with the cache unchanged, when the file
// could not be written.
bool SqlitePrefs::Write(std::string_view key, PrefEntries::Value value) {
    // The cache only ever holds what the file holds, so an equal entry is already on disk.
    if (cache_.Holds(key, value))
        return true;
    upsert_.Bind(1, key);
    if (const auto* text = std::get_if<std::string>(&value)) {
        upsert_.Bind(2, kTextKind);
        upsert_.Bind(3, std::string_view(*text));
    } else {
        upsert_.Bind(2, kIntKind);
        upsert_.Bind(3, int64_t{std::get<int32_t>(value)});
    }
    if (!RunWrite(upsert_, "set", key))
        return false;
    // The value is moved only here, after the statement has run, since the text binding above was
    // made from it.
    cache_.Set(key, std::move(value));
    return true;
}

// Deleting a key that the cache does not hold counts as success and does not touch the file.
bool SqlitePrefs::DeleteKey(std::string_view key) {
    if (!cache_.Contains(key))
        return true;
    delete_.Bind(1, key);
    if (!RunWrite(delete_, "delete", key))
        return false;
    cache_.Erase(key);
    return true;
}

// Runs the statement even when the cache is empty, because the file may hold rows that Load
// skipped.
bool SqlitePrefs::DeleteAll() {
    if (!RunWrite(deleteAll_, "delete all", ""))
        return false;
    cache_.Clear();
    return true;
}

// Runs a bound write statement once and leaves it ready for the next use, whether it worked or
// not. These statements return no rows, so SQLITE_DONE is the one result that means success.
bool SqlitePrefs::RunWrite(SqliteStatement& statement, std::string_view what,
                           std::string_view key) {
    int rc = statement.Step();
    // The message is copied before Reset, which makes further calls on the same connection and
    // could change its last error.
    std::string error = rc == SQLITE_DONE ? std::string() : db_.LastError();
    statement.Reset();
    if (rc == SQLITE_DONE)
        return true;
    Log::Error("Prefs: cannot " + std::string(what) + " \"" + std::string(key) + "\" in " +
               file_.string() + ": " + error);
    return false;
}

}  // namespace engine
