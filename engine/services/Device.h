#pragma once

#include <string>
#include <string_view>

#include "engine/services/DataFolder.h"
#include "engine/services/DevicePlatform.h"
#include "engine/services/LaunchArguments.h"

namespace engine {

// What the app asks of the device: its identifier, language and version, the clipboard,
// opening URLs, sharing, how it was launched, and quitting. `platform` and `dataFolder` must
// outlive the device.
class Device {
  public:
    Device(DevicePlatform& platform, const DataFolder& dataFolder, std::string appVersion,
           LaunchArguments launch);

    // A random UUID made on first use and kept in its own file, "device_id", in the data
    // folder (never in the preference store), so it stays the same across runs. A missing or
    // damaged file gets a new identifier.
    const std::string& UniqueIdentifier();
    // The user's most preferred language as a BCP 47 tag ("de-DE"); "en" when unknown.
    std::string SystemLanguage() const;
    const std::string& AppVersion() const { return appVersion_; }

    // Opens an http, https, market or mailto URL; anything else (file:, javascript:, a URL
    // with spaces or control characters) is refused and logged.
    bool OpenUrl(std::string_view url);
    std::string ClipboardText() const { return platform_.ClipboardText(); }
    bool SetClipboardText(std::string_view text) { return platform_.SetClipboardText(text); }
    // Offers a text to other apps. The desktop has no share sheet: the text goes to the
    // clipboard, and a log line says so.
    void Share(std::string_view text);

    const LaunchArguments& Launch() const { return launch_; }
    // The automated test-loop scenario the app was launched for, or -1.
    int TestLoopScenario() const { return launch_.TestLoopScenario(); }
    // Ends the app (the stand-in for finishing the activity) after the current frame.
    void Quit();

    // The one rule for links the app may hand to the system: http(s):// and market:// with
    // something after them, or mailto: with an address, and no spaces or control characters.
    // Links come from the back end, so nothing else (file:, javascript:, ...) is ever opened.
    static bool IsOpenableUrl(std::string_view url);

    static constexpr std::string_view kIdentifierFile = "device_id";
    static bool IsUuid(std::string_view text);

  private:
    DevicePlatform& platform_;
    const DataFolder& dataFolder_;
    std::string appVersion_;
    LaunchArguments launch_;
    std::string uniqueId_;
};

}  // namespace engine
