#pragma once

#include <map>
#include <string>

namespace devserver {

class DevState;
class PotKeeper;
class ProductCatalogue;
class Router;
class SqliteDatabase;
struct RequestContext;

// What every client asks at start-up: product information with the current pot, the
// system status, the cross-promotion list, and the static icons those lists point at.
class InfoService {
  public:
    // Reads every "<name>.jpg" of `iconsDir` whose name is URL-safe into memory, so a
    // request never touches the file system. `iconBaseUrl` is the public address of the
    // icons, ending in "/".
    InfoService(SqliteDatabase& db, const ProductCatalogue& products, const PotKeeper& pot,
                const DevState& state, const std::string& iconsDir, std::string iconBaseUrl);

    void Register(Router& router);

    size_t IconCount() const { return icons_.size(); }

  private:
    void ProductInfo(RequestContext& ctx);
    void CrossPromo(RequestContext& ctx);
    void SystemStatus(RequestContext& ctx);
    void Icon(RequestContext& ctx);

    SqliteDatabase& db_;
    const ProductCatalogue& products_;
    const PotKeeper& pot_;
    const DevState& state_;
    std::map<std::string, std::string> icons_;
    std::string iconBaseUrl_;
};

}  // namespace devserver
