/*
 * Loads the settings for a command and falls back to the desktop game's own data folder when none
 * is configured.
 */
#include "tools/kavo/ToolSettings.h"

#include <algorithm>
#include <cstdlib>

namespace kavo {

engine::Result<PlatformSettings> ToolSettings::Load(std::vector<std::string>& args,
                                                    const KavoTool::Context& context) {
    PlatformSettings::Sources sources;
    sources.defaultFile = PlatformSettings::DefaultFile(context.assetFolder);
    sources.environment = context.environment;
    sources.arguments = &args;
    auto settings = PlatformSettings::Load(sources);
    // The default fills only an empty data_dir, and works on a copy. It can itself be empty, so
    // callers that need a folder must still check.
    if (settings && settings.Value().data_dir.empty()) {
        PlatformSettings withFolder = settings.Value();
        withFolder.data_dir = GameDataFolder(context.environment);
        return withFolder;
    }
    return settings;
}

std::string ToolSettings::GameDataFolder(const std::function<const char*(const char*)>& lookup) {
    auto get = [&lookup](const char* name) -> std::string {
        // An empty lookup means the process environment. A null answer becomes an empty string, so
        // unset and empty variables are treated alike.
        const char* value = lookup ? lookup(name) : std::getenv(name);
        return value != nullptr ? std::string(value) : std::string();
    };
    // As the desktop layer of the game finds its folder.
    std::string base = get("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = get("HOME");
        if (home.empty())
            return {};
        base = home + "/.local/share";
    }
    return base + "/KAVO/Numbrawl";
}

void ToolSettings::DropOptionsEnd(std::vector<std::string>& args) {
    // Only the first "--" goes: "-- -- x" leaves "-- x".
    auto it = std::find(args.begin(), args.end(), "--");
    if (it != args.end())
        args.erase(it);
}

}  // namespace kavo
