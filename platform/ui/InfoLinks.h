#pragma once

#include <string>
#include <string_view>

namespace kavo {

// The web addresses the information panels open: the IOTA explainer video, the wallet app's
// store page and the wallet's web site. They are settings (settings/info_links.json), so a
// moved page needs no new build. An empty address leaves its button doing nothing.
struct InfoLinks {
    static constexpr std::string_view kFileName = "settings/info_links.json";

    std::string iotaVideo;
    std::string walletStore;
    std::string walletSite;

    // Reads the file; throws naming the file and the setting at fault.
    static InfoLinks LoadFile(const std::string& path);
};

}  // namespace kavo
