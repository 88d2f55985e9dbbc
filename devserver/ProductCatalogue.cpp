/*
 * Reads all products and their events into memory and answers lookups by scanning the lists. Load
 * runs one query for the products and then one per product for its events. The lookups return
 * pointers into the catalogue's own vectors, so they must not outlive it, and they give null when
 * nothing matches.
 */
#include "devserver/ProductCatalogue.h"

#include "devserver/SqliteDatabase.h"

namespace devserver {

const ProductEvent* Product::FindEvent(std::string_view eventName) const {
    for (const auto& event : events) {
        if (event.name == eventName) {
            return &event;
        }
    }
    return nullptr;
}

// Returns the first match, and Load sorts events by name. With spend events "buy1" and "buy2",
// asking for Spend gives "buy1"; use the lookup by name to tell them apart.
const ProductEvent* Product::FindEvent(ProductEvent::Kind kind) const {
    for (const auto& event : events) {
        if (event.kind == kind) {
            return &event;
        }
    }
    return nullptr;
}

ProductCatalogue ProductCatalogue::Load(SqliteDatabase& db) {
    ProductCatalogue catalogue;
    {
        // The column order must match the indexes passed to q below. Inactive products are loaded
        // too, with their flag, so callers that want only active ones must check it.
        auto q = db.Prepare(
            "SELECT id, name, title, subtitle, icon, ios_app_url, android_app_url, "
            "score_event_factor, version_android, kavo_ad_ids_android, free_stuff_ids_android, "
            "total_pot, active FROM products ORDER BY id");
        while (q.Step()) {
            Product p;
            p.id = q.Int(0);
            p.name = q.Text(1);
            p.title = q.Text(2);
            p.subtitle = q.Text(3);
            p.icon = q.Text(4);
            p.iosAppUrl = q.Text(5);
            p.androidAppUrl = q.Text(6);
            p.scoreEventFactor = q.Real(7);
            p.versionAndroid = q.Text(8);
            p.kavoAdIdsAndroid = q.Text(9);
            p.freeStuffIdsAndroid = q.Text(10);
            p.totalPot = q.Int(11);
            p.active = q.Int(12) != 0;
            catalogue.products_.push_back(std::move(p));
        }
    }
    // Iterates by reference, since the events are added to the stored product itself. A product
    // without events keeps an empty list.
    for (auto& p : catalogue.products_) {
        auto q = db.Prepare(
            "SELECT name, kind, max_credits_allowed, credits FROM events WHERE product_id = ?1 "
            "ORDER BY name");
        q.BindAll(p.id);
        while (q.Step()) {
            ProductEvent e;
            e.name = q.Text(0);
            std::string kind = q.Text(1);
            // Any kind other than "interstitial" and "spend" becomes Score, including a misspelt
            // one; nothing is reported.
            e.kind = kind == "interstitial" ? ProductEvent::Kind::Interstitial
                     : kind == "spend"      ? ProductEvent::Kind::Spend
                                            : ProductEvent::Kind::Score;
            e.maxCreditsAllowed = static_cast<int>(q.Int(2));
            e.credits = static_cast<int>(q.Int(3));
            p.events.push_back(std::move(e));
        }
    }
    return catalogue;
}

// The match is exact and case-sensitive, and an inactive product is found like any other.
const Product* ProductCatalogue::Find(std::string_view name) const {
    for (const auto& p : products_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

const Product* ProductCatalogue::FindById(int64_t id) const {
    for (const auto& p : products_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace devserver
