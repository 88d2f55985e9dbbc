#pragma once

#include "engine/services/DevicePlatform.h"

namespace engine {

// A device for tests: it remembers what it was asked and answers what the test set.
class FakeDevicePlatform final : public DevicePlatform {
  public:
    std::string ClipboardText() const override { return clipboard; }
    bool SetClipboardText(std::string_view text) override {
        clipboard = std::string(text);
        return true;
    }
    bool OpenUrl(std::string_view url) override {
        openedUrls.emplace_back(url);
        return openUrlSucceeds;
    }
    std::vector<std::string> PreferredLocales() const override { return locales; }
    void RequestQuit() override { ++quitRequests; }

    std::string clipboard;
    std::vector<std::string> openedUrls;
    bool openUrlSucceeds = true;
    std::vector<std::string> locales{"en-US"};
    int quitRequests = 0;
};

}  // namespace engine
