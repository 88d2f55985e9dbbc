#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "devserver/UserRow.h"

namespace devserver {

class JsonWriter;
class SqliteDatabase;

// The back-end users: found by auth uid, created on first sight, saved whole.
// Every call needs the database lock; the database outlives the store.
class UserStore {
  public:
    explicit UserStore(SqliteDatabase& db) : db_(db) {}

    std::optional<UserRow> FindByUid(const std::string& uid);
    std::optional<UserRow> FindById(int64_t userId);
    std::optional<UserRow> FindByRefCode(const std::string& refCode);
    // The user of an auth uid, created with the defaults (and a fresh referral code) when
    // it is new. `productId` is remembered as the user's product on creation.
    UserRow GetOrCreate(const std::string& uid, int64_t productId, int64_t nowMillis);
    // Writes every changeable field of the row.
    void Save(const UserRow& user);
    // Removes the user and everything kept about them on the back end.
    void DeleteEverything(int64_t userId);

    // The live verified flag of the auth account.
    bool IsVerified(const std::string& uid);

    // The full user record, every key, in the client's order.
    static void WriteRecord(JsonWriter& w, const UserRow& user);
    static std::string RecordJson(const UserRow& user);

  private:
    std::optional<UserRow> FindWhere(const char* sql, const std::string* text, int64_t number);

    SqliteDatabase& db_;
};

}  // namespace devserver
