#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/services/Result.h"
#include "engine/services/StorageKeys.h"
#include "platform/core/PlatformSettings.h"
#include "tools/kavo/KavoTool.h"

namespace kavo {

// The installation settings as a kavo command sees them: the settings file of the asset
// folder, the environment and the command's own flags (which are taken out of `args`). With
// no data folder set, a command works on the game's own default folder, so that a session
// signed in here is the one the next game starts with.
class ToolSettings {
  public:
    static engine::Result<PlatformSettings> Load(std::vector<std::string>& args,
                                                 const KavoTool::Context& context);
    // The folder the desktop game uses when none is set (the desktop's per-user data folder
    // for KAVO/Numbrawl): $XDG_DATA_HOME/KAVO/Numbrawl, else ~/.local/share/KAVO/Numbrawl.
    // Empty when neither variable is set.
    static std::string GameDataFolder(const std::function<const char*(const char*)>& lookup);
    static engine::StorageKeys Keys(const PlatformSettings& settings) {
        return engine::StorageKeys{settings.KEY_1, settings.KEY_2};
    }
    // Removes a "--" that ends the options, so that a text may start with "--".
    static void DropOptionsEnd(std::vector<std::string>& args);
};

}  // namespace kavo
