/*
 * Forwards each device call to the desktop services held by reference and keeps no other state, so
 * an answer is asked for anew at every call.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/DesktopServices.h"
#include "engine/services/DevicePlatform.h"

// The device services on the desktop, over SDL's desktop services. The services must outlive
// it.
class DesktopDevicePlatform final : public engine::DevicePlatform {
  public:
    explicit DesktopDevicePlatform(engine::IDesktopServices& desktop) : desktop_(desktop) {}

    std::string ClipboardText() const override { return desktop_.ClipboardText(); }
    bool SetClipboardText(std::string_view text) override {
        // A string view need not end in a null character, so the text is copied into an owned
        // string first.
        return desktop_.SetClipboardText(std::string(text));
    }
    bool OpenUrl(std::string_view url) override { return desktop_.OpenUrl(std::string(url)); }
    std::vector<std::string> PreferredLocales() const override {
        return desktop_.PreferredLocales();
    }
    void RequestQuit() override { desktop_.Quit(); }

  private:
    engine::IDesktopServices& desktop_;
};
