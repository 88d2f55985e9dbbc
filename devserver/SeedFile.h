#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/ProductCatalogue.h"

namespace devserver {

class SqliteDatabase;

// An account the seed creates when its e-mail is not yet known (the test loop signs in
// with it).
struct SeedAccount {
    std::string email;
    std::string password;
    bool verified = true;
    int64_t currentCredit = 0;
    int64_t cashMicros = 0;
    int64_t iotaBalance = 0;
    std::string iotaAddress;
    int defaultCurrency = 1;
};

// The contents of a seed file: products with their events, the reward settings, the
// currencies, the system status of a new database, and test accounts.
struct SeedData {
    std::vector<Product> products;
    int64_t userWasReferred = 500;
    int64_t userReferredOthers = 500;
    int64_t iotaMinWithdraw = 106500;
    int64_t usdMinWithdraw = 10;
    std::vector<int> streakRewards;  // reward of streak day 1, 2, ...; the last repeats
    bool creditEarningActive = true;
    std::string systemMessage = "earning_active";  // a message name of the catalogue
    std::vector<SeedAccount> accounts;
};

// Reads and checks a seed file, and writes its products into the database.
class SeedFile {
  public:
    // Throws std::invalid_argument naming the entry that cannot be used.
    static SeedData Load(const std::string& path);
    // Inserts or updates every product and event of the seed (matched by name); products
    // the seed no longer lists are kept but made inactive, so their ids stay stable.
    static void ApplyProducts(const SeedData& seed, SqliteDatabase& db);

    // [a-z0-9_-]+, the form that goes unescaped into a path.
    static bool IsUrlSafeName(const std::string& name);
    // The number after the product name's last "-", or 0 when there is none.
    static int ProductIndex(const std::string& name);
    // 1 to 3 dot-separated parts of 0-999.
    static bool IsVersion(const std::string& version);
};

}  // namespace devserver
