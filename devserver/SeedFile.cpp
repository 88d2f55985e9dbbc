/*
 * Turns a JSON seed file into a checked SeedData and writes its products and events to the
 * database. Load parses the document and hands each product and account to a reader built on small
 * typed getters. The first bad entry throws, so a caller gets a complete SeedData or none.
 * ApplyProducts relies on those checks and does not repeat them; it writes everything in one
 * transaction. A missing optional key takes a default, but a key that is present with the wrong
 * type, null included, is refused.
 */
#include "devserver/SeedFile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"

namespace devserver {

namespace {

using nlohmann::json;

// Being noreturn, it ends the reader at a failed check, so the code after the check can use the
// value. A repeated product a-1 reads "seed: product a-1: listed twice".
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw std::invalid_argument("seed: " + where + ": " + what);
}

std::string Str(const json& obj, const char* key, const std::string& where, bool required,
                const std::string& fallback = "") {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required)
            Bad(where, std::string("\"") + key + "\" is missing");
        return fallback;
    }
    if (!it->is_string())
        Bad(where, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// The fallback is returned without the range test; the spend price in ReadEvent depends on that. A
// number written as 5.0 is refused, since JSON parsing makes it a floating-point value.
int64_t Int(const json& obj, const char* key, const std::string& where, int64_t fallback,
            int64_t min, int64_t max) {
    auto it = obj.find(key);
    if (it == obj.end())
        return fallback;
    if (!it->is_number_integer() && !it->is_number_unsigned()) {
        Bad(where, std::string("\"") + key + "\" must be a whole number");
    }
    // An unsigned value too large for int64_t turns negative here and then fails the range test,
    // as the callers pass a min of 0 or 1.
    int64_t v = it->get<int64_t>();
    if (v < min || v > max)
        Bad(where, std::string("\"") + key + "\" is out of range");
    return v;
}

// Whole numbers pass too. Zero is accepted, so a caller that needs more must check for itself.
double Num(const json& obj, const char* key, const std::string& where, double fallback) {
    auto it = obj.find(key);
    if (it == obj.end())
        return fallback;
    if (!it->is_number())
        Bad(where, std::string("\"") + key + "\" must be a number");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < 0)
        Bad(where, std::string("\"") + key + "\" is out of range");
    return v;
}

bool Flag(const json& obj, const char* key, const std::string& where, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end())
        return fallback;
    if (!it->is_boolean())
        Bad(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

ProductEvent ReadEvent(const json& e, const std::string& where) {
    if (!e.is_object())
        Bad(where, "an event must be an object");
    ProductEvent event;
    event.name = Str(e, "name", where, true);
    if (!SeedFile::IsUrlSafeName(event.name))
        Bad(where, "event name must be [a-z0-9_-]+");
    std::string kind = Str(e, "kind", where + " " + event.name, true);
    if (kind == "score") {
        event.kind = ProductEvent::Kind::Score;
        event.maxCreditsAllowed =
            static_cast<int>(Int(e, "maxCreditsAllowed", where, 100, 1, 1'000'000));
    } else if (kind == "interstitial") {
        event.kind = ProductEvent::Kind::Interstitial;
        event.maxCreditsAllowed = static_cast<int>(Int(e, "maxCreditsAllowed", where, 1, 1, 1000));
    } else if (kind == "spend") {
        event.kind = ProductEvent::Kind::Spend;
        // The file gives a positive price and credits holds it negated: 50 becomes -50.
        event.credits =
            -static_cast<int>(Int(e, "price", where + " " + event.name, 0, 1, 1'000'000));
        // Zero can only be the fallback for a missing price, because Int refuses a 0 written in
        // the file as below its min of 1.
        if (event.credits == 0)
            Bad(where + " " + event.name, "a spend event needs a \"price\"");
    } else {
        Bad(where + " " + event.name, "kind must be score, interstitial or spend");
    }
    return event;
}

Product ReadProduct(const json& p) {
    if (!p.is_object())
        Bad("products", "each product must be an object");
    Product product;
    product.name = Str(p, "name", "product", true);
    const std::string where = "product " + product.name;
    // "quiz-12" passes with index 12; "quiz", "quiz-0" and "quiz-x" give 0 and are refused.
    if (!SeedFile::IsUrlSafeName(product.name) || SeedFile::ProductIndex(product.name) < 1) {
        Bad(where, "the name must be [a-z0-9_-]+ and end in \"-n\" with n >= 1");
    }
    product.title = Str(p, "title", where, true);
    product.subtitle = Str(p, "subtitle", where, false);
    product.icon = Str(p, "icon", where, false, product.name);
    if (!SeedFile::IsUrlSafeName(product.icon))
        Bad(where, "the icon name must be [a-z0-9_-]+");
    product.iosAppUrl = Str(p, "iosAppUrl", where, false);
    product.androidAppUrl = Str(p, "androidAppUrl", where, false);
    product.scoreEventFactor = Num(p, "scoreEventFactor", where, 1.0);
    // Num lets 0 through, so it is refused here.
    if (!(product.scoreEventFactor > 0))
        Bad(where, "scoreEventFactor must be above 0");
    product.versionAndroid = Str(p, "versionAndroid", where, true);
    if (!SeedFile::IsVersion(product.versionAndroid)) {
        Bad(where, "versionAndroid must be 1 to 3 dot parts of 0-999");
    }
    product.kavoAdIdsAndroid = Str(p, "kavoAdIdsAndroid", where, false);
    product.freeStuffIdsAndroid = Str(p, "freeStuffIdsAndroid", where, false);
    // 1LL << 53 is 9007199254740992; up to there a double holds each whole number exactly.
    product.totalPot = Int(p, "totalPot", where, 1'000'000, 0, 1LL << 53);
    product.active = Flag(p, "active", where, true);
    auto events = p.find("events");
    if (events == p.end() || !events->is_array())
        Bad(where, "\"events\" must be a list");
    std::set<std::string> names;
    for (const auto& e : *events) {
        ProductEvent event = ReadEvent(e, where);
        if (!names.insert(event.name).second)
            Bad(where, "event " + event.name + " is listed twice");
        product.events.push_back(std::move(event));
    }
    // Each comparison adds 0 or 1. An empty event list fails here with 0 of both, while the number
    // of spend events is not limited.
    int scores = 0, ads = 0;
    for (const auto& e : product.events) {
        scores += e.kind == ProductEvent::Kind::Score;
        ads += e.kind == ProductEvent::Kind::Interstitial;
    }
    if (scores != 1 || ads != 1)
        Bad(where, "needs exactly one score and one interstitial event");
    return product;
}

SeedAccount ReadAccount(const json& a) {
    if (!a.is_object())
        Bad("accounts", "each account must be an object");
    SeedAccount account;
    account.email = Str(a, "email", "account", true);
    const std::string where = "account " + account.email;
    account.password = Str(a, "password", where, true);
    account.verified = Flag(a, "verified", where, true);
    account.currentCredit = Int(a, "currentCredit", where, 0, 0, 1LL << 53);
    // Held in millionths: 12.5 becomes 12500000. A decimal fraction times 1e6 can land just below
    // the whole number, where a plain cast would lose one millionth.
    account.cashMicros = std::llround(Num(a, "cashBalance", where, 0) * 1e6);
    account.iotaBalance = Int(a, "iotaBalance", where, 0, 0, 1LL << 53);
    account.iotaAddress = Str(a, "iotaAddress", where, false);
    std::string currency = Str(a, "defaultCurrency", where, false, "usd");
    if (currency != "usd" && currency != "iota")
        Bad(where, "defaultCurrency must be usd or iota");
    account.defaultCurrency = currency == "usd" ? 1 : 2;
    return account;
}

}  // namespace

bool SeedFile::IsUrlSafeName(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// "my-game-12" gives 12: the last dash is at 7 and the digits start at 8. A name ending in "-0"
// also gives 0, so callers test for at least 1.
int SeedFile::ProductIndex(const std::string& name) {
    auto dash = name.rfind('-');
    // size - dash counts the dash as well, so at most 6 digits pass and n cannot exceed 999999,
    // which fits an int.
    if (dash == std::string::npos || dash + 1 >= name.size() || name.size() - dash > 7)
        return 0;
    int n = 0;
    for (size_t i = dash + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

bool SeedFile::IsVersion(const std::string& version) {
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = version.find('.', start);
        std::string part =
            version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || part.size() > 3)
            return false;
        for (char c : part) {
            if (c < '0' || c > '9')
                return false;
        }
        if (++parts > 3)
            return false;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return true;
}

SeedData SeedFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::invalid_argument("cannot read the seed file " + path);
    // With exceptions turned off, a syntax error gives a discarded value, so the error below can
    // name the file.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        throw std::invalid_argument("the seed file " + path + " is not a JSON object");
    }
    SeedData seed;
    auto products = doc.find("products");
    if (products == doc.end() || !products->is_array() || products->empty()) {
        Bad("products", "must be a non-empty list");
    }
    std::set<std::string> names;
    for (const auto& p : *products) {
        Product product = ReadProduct(p);
        // ApplyProducts finds rows by name, so a second entry would overwrite the first.
        if (!names.insert(product.name).second)
            Bad("product " + product.name, "listed twice");
        seed.products.push_back(std::move(product));
    }
    // A missing section keeps SeedData's initial values, while a missing key takes the fallback
    // given here. Both places must therefore hold the same numbers, here 500 and 500; the
    // currencies below work alike.
    if (auto r = doc.find("referral"); r != doc.end()) {
        seed.userWasReferred = Int(*r, "userWasReferred", "referral", 500, 0, 1'000'000'000);
        seed.userReferredOthers = Int(*r, "userReferredOthers", "referral", 500, 0, 1'000'000'000);
    }
    if (auto c = doc.find("currencies"); c != doc.end()) {
        seed.iotaMinWithdraw = Int(*c, "iotaMinWithdraw", "currencies", 106500, 1, 1LL << 53);
        seed.usdMinWithdraw = Int(*c, "usdMinWithdraw", "currencies", 10, 1, 1'000'000);
    }
    auto rewards = doc.find("streakRewards");
    if (rewards == doc.end() || !rewards->is_array() || rewards->empty()) {
        Bad("streakRewards", "must be a non-empty list of whole numbers");
    }
    for (const auto& r : *rewards) {
        // The upper limit also ensures that the value fits the int it is stored as.
        if (!r.is_number_integer() || r.get<int64_t>() < 1 || r.get<int64_t>() > 1'000'000) {
            Bad("streakRewards", "each reward must be a whole number from 1 to 1000000");
        }
        seed.streakRewards.push_back(r.get<int>());
    }
    if (auto s = doc.find("systemStatus"); s != doc.end()) {
        seed.creditEarningActive = Flag(*s, "creditEarningActive", "systemStatus", true);
        seed.systemMessage = Str(*s, "message", "systemStatus", false, seed.systemMessage);
    }
    if (auto a = doc.find("accounts"); a != doc.end()) {
        if (!a->is_array())
            Bad("accounts", "must be a list");
        for (const auto& account : *a) {
            seed.accounts.push_back(ReadAccount(account));
        }
    }
    return seed;
}

void SeedFile::ApplyProducts(const SeedData& seed, SqliteDatabase& db) {
    SqliteTransaction tx(db);
    // Must come before the loop, which sets active again for the listed products. A product the
    // seed has dropped stays at 0.
    db.Prepare("UPDATE products SET active = 0").Run();
    for (const auto& p : seed.products) {
        // ?2 to ?12 serve both the new row and the update, so an added column needs a place in
        // both lists and in BindAll. The conflict clause changes the existing row, which keeps its
        // id.
        db.Prepare(
              "INSERT INTO products (name, title, subtitle, icon, ios_app_url, android_app_url, "
              "score_event_factor, version_android, kavo_ad_ids_android, free_stuff_ids_android, "
              "total_pot, active) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
              "ON CONFLICT(name) DO UPDATE SET title = ?2, subtitle = ?3, icon = ?4, "
              "ios_app_url = ?5, android_app_url = ?6, score_event_factor = ?7, "
              "version_android = ?8, kavo_ad_ids_android = ?9, free_stuff_ids_android = ?10, "
              "total_pot = ?11, active = ?12")
            .BindAll(p.name, p.title, p.subtitle, p.icon, p.iosAppUrl, p.androidAppUrl,
                     p.scoreEventFactor, p.versionAndroid, p.kavoAdIdsAndroid,
                     p.freeStuffIdsAndroid, p.totalPot, p.active ? 1 : 0)
            .Run();
        // Looking the id up by name works whether the row was inserted or updated. The row exists
        // by now, so the result can be dereferenced.
        auto id = db.Prepare("SELECT id FROM products WHERE name = ?1").BindAll(p.name).OneInt();
        // Events are replaced as a whole: this removes those gone from the seed and keeps the
        // inserts below from doubling the rest.
        db.Prepare("DELETE FROM events WHERE product_id = ?1").BindAll(*id).Run();
        for (const auto& e : p.events) {
            // The same words that ReadEvent accepts. The last branch takes whatever is neither
            // score nor interstitial, so a new kind needs its own case here.
            const char* kind = e.kind == ProductEvent::Kind::Score          ? "score"
                               : e.kind == ProductEvent::Kind::Interstitial ? "interstitial"
                                                                            : "spend";
            db.Prepare(
                  "INSERT INTO events (product_id, name, kind, max_credits_allowed, credits) "
                  "VALUES (?1, ?2, ?3, ?4, ?5)")
                .BindAll(*id, e.name, kind, e.maxCreditsAllowed, e.credits)
                .Run();
        }
    }
    // An exception in the loop skips this, so the step that made the products inactive is not
    // committed without the updates.
    tx.Commit();
}

}  // namespace devserver
