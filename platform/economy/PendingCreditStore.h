#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Result.h"
#include "engine/services/SqliteDatabase.h"
#include "platform/rest/AddTokensData.h"

namespace kavo {

// Credit requests that got no answer from the back end, kept on the device until the back end
// answers them, so that no credit is lost to a broken connection or a closed app. One row per
// game play (the records of one request share its game play ID); the back end credits each
// game play and event once, so sending a row again never credits twice. Streak claims are kept
// the same way, one row per claim, named by the claim's ID, which the back end claims once.
//
// Owns its SQLite connection. Main thread only.
class PendingCreditStore {
  public:
    struct Pending {
        int32_t userId = 0;
        std::string gamePlayId;
        std::vector<AddTokensData> records;
    };

    struct PendingClaim {
        int32_t userId = 0;
        std::string productName;
        std::string claimId;
    };

    // Opens (creating when missing) the tables in the database file.
    static engine::Result<PendingCreditStore> Open(const std::filesystem::path& path);

    // Keeps the request of the user (the back end credits whoever sends it, so a request is
    // only ever sent again for the user who earned it); a request of the same game play
    // replaces the kept one.
    engine::Status Keep(int32_t userId, const std::vector<AddTokensData>& records);
    // The back end answered the game play's request.
    engine::Status Drop(std::string_view gamePlayId);
    // Every kept request, oldest first; rows that no longer read are left out.
    std::vector<Pending> All();
    // The kept requests of one user, oldest first.
    std::vector<Pending> ForUser(int32_t userId);

    // Keeps a streak claim of the user that has not been answered yet.
    engine::Status KeepClaim(int32_t userId, std::string_view productName,
                             std::string_view claimId);
    // The back end answered the claim.
    engine::Status DropClaim(std::string_view claimId);
    // The kept claims of one user, oldest first.
    std::vector<PendingClaim> ClaimsForUser(int32_t userId);

  private:
    explicit PendingCreditStore(engine::SqliteDatabase db) : _db(std::move(db)) {}

    engine::SqliteDatabase _db;
};

}  // namespace kavo
