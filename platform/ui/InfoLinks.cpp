/*
 * Reads and parses a settings file, then takes three strings from it by key; their order must
 * match the struct's field order.
 */
#include "platform/ui/InfoLinks.h"

#include "engine/ui/SettingsReader.h"

namespace kavo {

InfoLinks InfoLinks::LoadFile(const std::string& path) {
    constexpr std::string_view kWhat = "information links";
    const auto root =
        engine::SettingsReader::Parse(engine::SettingsReader::ReadFile(path, kWhat), kWhat, path);
    engine::SettingsReader r(root, "", kWhat, path);
    return {r.String("iotaVideo"), r.String("walletStore"), r.String("walletSite")};
}

}  // namespace kavo
