/*
 * Answers the read-only start-up requests of clients. The constructor loads the icons into a map,
 * Register binds each route to a handler, and the handlers then build their replies from the
 * product catalogue, the pot's period, the dev state and that map. Only the product reply queries
 * the database, to work out what is left of the pot. An unknown product or icon leaves a handler
 * as an ApiError 404.
 */
#include "devserver/InfoService.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devserver/ApiError.h"
#include "devserver/DevState.h"
#include "devserver/IsoTime.h"
#include "devserver/JsonWriter.h"
#include "devserver/PotKeeper.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/RequestContext.h"
#include "devserver/Router.h"
#include "devserver/SeedFile.h"
#include "devserver/SqliteDatabase.h"

namespace devserver {

// Keeps references to the database, catalogue, pot and state, so these must outlive the service;
// the icon address is its own copy.
InfoService::InfoService(SqliteDatabase& db, const ProductCatalogue& products, const PotKeeper& pot,
                         const DevState& state, const std::string& iconsDir,
                         std::string iconBaseUrl)
    : db_(db), products_(products), pot_(pot), state_(state), iconBaseUrl_(std::move(iconBaseUrl)) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error code given, a folder that is missing or cannot be opened yields an empty
    // range instead of an exception: the service starts with no icons.
    for (const auto& entry : fs::directory_iterator(iconsDir, ec)) {
        const fs::path& path = entry.path();
        // The extension is compared with case, so "a.JPG" is skipped.
        if (!entry.is_regular_file() || path.extension() != ".jpg" ||
            !SeedFile::IsUrlSafeName(path.stem().string())) {
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The key is the name without its extension: "coin.jpg" is stored as "coin", the form that
        // Icon looks up.
        icons_[path.stem().string()] = bytes.str();
    }
}

// The handlers capture `this`, so the service must live as long as the router can call them.
void InfoService::Register(Router& router) {
    // The cross-promotion route comes first: product names never contain "/".
    router.Get("/v1/product/cross-promo/([a-z0-9_-]+)", Router::Access::Signed,
               [this](RequestContext& ctx) { CrossPromo(ctx); });
    router.Get("/v1/product/([a-z0-9_-]+)", Router::Access::Signed,
               [this](RequestContext& ctx) { ProductInfo(ctx); });
    router.Get("/v1/system", Router::Access::Signed,
               [this](RequestContext& ctx) { SystemStatus(ctx); });
    // Readiness, for scripts that start the server and wait for it.
    router.Get("/health", Router::Access::Public,
               [](RequestContext& ctx) { ctx.Reply(R"({"status":"ok"})"); });
    // The pattern takes any text after the prefix; Icon does the checking and turns what it does
    // not know into a 404.
    router.Get("/static/icons/(.*)", Router::Access::Public,
               [this](RequestContext& ctx) { Icon(ctx); });
}

void InfoService::ProductInfo(RequestContext& ctx) {
    const Product* product = products_.Find(ctx.pathParams.at(0));
    if (product == nullptr) {
        throw ApiError(404, "unknown_product", "The product is not known here.");
    }
    // Adds up what this product has credited since the current pot began. COALESCE turns the NULL
    // that SUM gives for no rows into 0, so a fresh pot counts as untouched.
    const int64_t credited =
        db_.Prepare(
               "SELECT COALESCE(SUM(amount), 0) FROM credits WHERE product_id = ?1 AND "
               "created_ms >= ?2")
            .BindAll(product->id, pot_.StartMillis())
            .OneInt()
            .value_or(0);
    JsonWriter w;
    w.BeginObject();
    w.Field("score_event_factor", product->scoreEventFactor);
    w.Field("version_android", product->versionAndroid);
    w.Field("time", IsoTime::Format(ctx.nowMillis));
    w.Field("kavo_ad_ids_android", product->kavoAdIdsAndroid);
    w.Field("free_stuff_ids_android", product->freeStuffIdsAndroid);
    w.Key("pot").BeginObject();
    w.Field("start_date", IsoTime::Format(pot_.StartMillis()));
    w.Field("end_date", IsoTime::Format(pot_.EndMillis()));
    w.Field("total_pot", product->totalPot);
    // Credits can exceed the pot, and the client must not see a negative rest: a pot of 1000 with
    // 1200 credited reports 0, with 300 credited 700.
    w.Field("pot_remaining", std::max<int64_t>(0, product->totalPot - credited));
    w.EndObject();
    w.EndObject();
    ctx.Reply(w.Take());
}

// The asking product must be known but need not be active; with nothing else to promote the reply
// is an empty array.
void InfoService::CrossPromo(RequestContext& ctx) {
    const Product* asking = products_.Find(ctx.pathParams.at(0));
    if (asking == nullptr) {
        throw ApiError(404, "unknown_product", "The product is not known here.");
    }
    JsonWriter w;
    w.BeginArray();
    for (const auto& p : products_.All()) {
        // Leaves out inactive products and the one that asks, so a game never advertises itself.
        if (!p.active || p.id == asking->id)
            continue;
        w.BeginObject();
        w.Field("product_id", p.id);
        w.Field("title", p.title);
        w.Field("subtitle", p.subtitle);
        // `icon` is stored without its extension; the address must end in "<name>.jpg" for Icon to
        // accept it.
        w.Field("icon_url", iconBaseUrl_ + p.icon + ".jpg");
        w.Field("ios_app_url", p.iosAppUrl);
        w.Field("android_app_url", p.androidAppUrl);
        w.EndObject();
    }
    w.EndArray();
    ctx.Reply(w.Take());
}

void InfoService::SystemStatus(RequestContext& ctx) {
    JsonWriter w;
    w.BeginObject();
    w.Field("credit_earning_active", state_.EarningActiveFlag());
    w.Field("credit_earning_message", state_.EarningMessage());
    w.EndObject();
    ctx.Reply(w.Take());
}

void InfoService::Icon(RequestContext& ctx) {
    // Only names of the form <name>.jpg with a URL-safe name are looked up, and only in the
    // icons read at start: nothing in the path can reach the file system.
    const std::string& file = ctx.pathParams.at(0);
    // The length must exceed 4 so that a name remains: "a.jpg" gives "a", while ".jpg" alone does
    // not count as a jpg.
    const bool jpg = file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
    const std::string name = jpg ? file.substr(0, file.size() - 4) : std::string();
    // A name that fails the check takes the same path as an unknown icon, so both give the same
    // 404.
    auto it = SeedFile::IsUrlSafeName(name) ? icons_.find(name) : icons_.end();
    if (it == icons_.end()) {
        throw ApiError(404, "not_found", "There is no such icon.");
    }
    // The reply fields are set directly, because the body is image bytes with their own content
    // type.
    ctx.status = 200;
    ctx.contentType = "image/jpeg";
    ctx.responseBody = it->second;
}

}  // namespace devserver
