#pragma once

#include <string>
#include <vector>

#include "engine/services/Result.h"
#include "engine/services/StorageKeys.h"
#include "platform/core/PlatformSettings.h"
#include "tools/kavo/KavoTool.h"

namespace kavo {

// The installation settings as a kavo command sees them: the settings file of the asset
// folder, the environment and the command's own flags (which are taken out of `args`).
class ToolSettings {
  public:
    static engine::Result<PlatformSettings> Load(std::vector<std::string>& args,
                                                 const KavoTool::Context& context);
    static engine::StorageKeys Keys(const PlatformSettings& settings) {
        return engine::StorageKeys{settings.KEY_1, settings.KEY_2};
    }
    // Removes a "--" that ends the options, so that a text may start with "--".
    static void DropOptionsEnd(std::vector<std::string>& args);
};

}  // namespace kavo
