#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The operating system's side of the device: what the window layer (SDL on the desktop)
// provides. The services never see SDL; the SDL layer implements this, and tests use
// FakeDevicePlatform.
class DevicePlatform {
  public:
    virtual ~DevicePlatform() = default;

    // The clipboard's text, or "" when it holds none.
    virtual std::string ClipboardText() const = 0;
    virtual bool SetClipboardText(std::string_view text) = 0;
    // Asks the system to open a URL (a browser, a store, a mail program).
    virtual bool OpenUrl(std::string_view url) = 0;
    // The user's languages as BCP 47 tags ("de-DE", "en"), most preferred first.
    virtual std::vector<std::string> PreferredLocales() const = 0;
    // Ends the app after the current frame.
    virtual void RequestQuit() = 0;
};

}  // namespace engine
