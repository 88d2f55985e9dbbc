#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/DevicePlatform.h"

namespace engine {

// What the desktop offers the app besides the window, through SDL: the clipboard, opening a
// link, the app's data folder, the user's languages and quitting. Needs SdlSystem for its
// whole life.
class SdlDesktopServices final : public DevicePlatform {
  public:
    // `organisation` and `app` name the data folder.
    SdlDesktopServices(std::string organisation, std::string app);

    std::string ClipboardText() const override;
    bool SetClipboardText(std::string_view text) override;
    // Opens only links that Device::IsOpenableUrl allows, a store link as its web page
    // (DesktopAddressOf); false when refused or it failed.
    bool OpenUrl(std::string_view url) override;
    // The address a desktop can open for a link: a store link ("market://details?id=X") has
    // no handler on a desktop, so it becomes the store's web page for the same app; every
    // other link stays as it is.
    static std::string DesktopAddressOf(std::string_view url);
    // The user's preferred languages, most preferred first ("en-US", "fr", ...).
    std::vector<std::string> PreferredLocales() const override;
    // Asks the frame loop to end, as closing the window does.
    void RequestQuit() override;

    // The app's own writable data folder, ending in a separator ("" when there is none).
    std::string DataFolder() const;

  private:
    std::string organisation_;
    std::string app_;
};

}  // namespace engine
