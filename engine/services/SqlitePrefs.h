#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/PrefEntries.h"
#include "engine/services/Prefs.h"
#include "engine/services/Result.h"
#include "engine/services/SqliteDatabase.h"
#include "engine/services/SqliteStatement.h"

namespace engine {

// The preference store of the app: one SQLite file in the app's data folder, in WAL mode with
// synchronous (FULL) commits, so every set is on disk before it returns. Reads come from a
// write-through cache of the whole store, loaded when the store opens.
//
// One process keeps one store object per file; nothing else writes the file meanwhile.
class SqlitePrefs final : public Prefs {
    struct PassKey {};

  public:
    // Opens the store in `file`, creating it when missing. A file that SQLite cannot read as a
    // database is kept aside as "<file>.damaged" (it is never deleted) and an empty store
    // starts in its place, so the app always starts. Fails only when no store can be made
    // at that path at all (a missing or read-only folder).
    static Result<std::unique_ptr<SqlitePrefs>> Open(const std::filesystem::path& file);

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    bool HasKey(std::string_view key) const override { return cache_.Contains(key); }
    std::vector<std::string> Keys() const override { return cache_.Keys(); }

    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, int32_t value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

    const std::filesystem::path& File() const { return file_; }

    // Only Open can name the key, so only Open makes stores.
    SqlitePrefs(PassKey, std::filesystem::path file, SqliteDatabase db);

  private:
    static Result<std::unique_ptr<SqlitePrefs>> TryOpen(const std::filesystem::path& file);
    Status Prepare();
    Status Load();
    bool Write(std::string_view key, PrefEntries::Value value);
    bool RunWrite(SqliteStatement& statement, std::string_view what, std::string_view key);

    std::filesystem::path file_;
    SqliteDatabase db_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
    SqliteStatement deleteAll_;
    PrefEntries cache_;
};

}  // namespace engine
