#pragma once

#include <string>
#include <vector>

namespace engine {

// What the desktop offers the app besides the window: the clipboard, opening a link, the
// app's data folder, the user's languages and quitting.
class IDesktopServices {
  public:
    virtual ~IDesktopServices() = default;
    virtual std::string ClipboardText() const = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;
    // Opens a link with the system's handler; only http, https, mailto and store links
    // ("market:") are opened, anything else is refused. False when refused or it failed.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The app's own writable data folder, ending in a separator ("" when there is none).
    virtual std::string DataFolder() const = 0;
    // The user's preferred languages, most preferred first ("en-US", "fr", ...).
    virtual std::vector<std::string> PreferredLocales() const = 0;
    // Asks the frame loop to end, as closing the window does.
    virtual void Quit() = 0;
};

// The SDL implementation. Needs SdlSystem for its whole life.
class SdlDesktopServices final : public IDesktopServices {
  public:
    // `organisation` and `app` name the data folder.
    SdlDesktopServices(std::string organisation, std::string app);

    std::string ClipboardText() const override;
    bool SetClipboardText(const std::string& text) override;
    bool OpenUrl(const std::string& url) override;
    std::string DataFolder() const override;
    std::vector<std::string> PreferredLocales() const override;
    void Quit() override;

    // Whether OpenUrl would pass a link to the system.
    static bool IsOpenableUrl(const std::string& url);

  private:
    std::string organisation_;
    std::string app_;
};

}  // namespace engine
