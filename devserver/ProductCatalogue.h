#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

class SqliteDatabase;

// A token event of a product: what the score, the watched ad or a purchase is worth.
struct ProductEvent {
    enum class Kind { Score, Interstitial, Spend };
    std::string name;
    Kind kind = Kind::Score;
    int maxCreditsAllowed = 0;  // per game play, for score and interstitial events
    int credits = 0;            // the negative price, for spend events
};

// A game of the maker, with its events.
struct Product {
    int64_t id = 0;
    std::string name;  // URL-safe, ends in "-n" (n >= 1)
    std::string title;
    std::string subtitle;
    std::string icon;  // name of the static icon, without ".jpg"
    std::string iosAppUrl;
    std::string androidAppUrl;  // a store package id
    double scoreEventFactor = 1.0;
    std::string versionAndroid;
    std::string kavoAdIdsAndroid;
    std::string freeStuffIdsAndroid;
    int64_t totalPot = 0;
    bool active = true;
    std::vector<ProductEvent> events;

    const ProductEvent* FindEvent(std::string_view eventName) const;
    const ProductEvent* FindEvent(ProductEvent::Kind kind) const;
};

// The products and events, read once from the database after seeding. Immutable, so any
// thread may read it without the database lock.
class ProductCatalogue {
  public:
    static ProductCatalogue Load(SqliteDatabase& db);

    const Product* Find(std::string_view name) const;
    const Product* FindById(int64_t id) const;
    const std::vector<Product>& All() const { return products_; }

  private:
    std::vector<Product> products_;
};

}  // namespace devserver
