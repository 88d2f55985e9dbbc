#include "tools/kavo/ToolSettings.h"

#include <algorithm>

namespace kavo {

engine::Result<PlatformSettings> ToolSettings::Load(std::vector<std::string>& args,
                                                    const KavoTool::Context& context) {
    PlatformSettings::Sources sources;
    sources.defaultFile = PlatformSettings::DefaultFile(context.assetFolder);
    sources.environment = context.environment;
    sources.arguments = &args;
    return PlatformSettings::Load(sources);
}

void ToolSettings::DropOptionsEnd(std::vector<std::string>& args) {
    auto it = std::find(args.begin(), args.end(), "--");
    if (it != args.end())
        args.erase(it);
}

}  // namespace kavo
