#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/Result.h"
#include "engine/services/StorageKeys.h"
#include "platform/ui/CaptchaSource.h"

namespace engine {
class AudioSink;
class DataFolder;
class Device;
class Engine;
class IClock;
class Prefs;
class UIRoot;
}  // namespace engine

namespace kavo {
class AnalyticEvents;
class AuthServiceClient;
class CrossPromoInventory;
class StreaksInventory;
class DesktopAnalytics;
class KAVOPlatformHost;
class PlatformSettings;
class ProtectedPreferences;
class SoundSettings;
class TokenEventsManager;
class TokensManager;
struct KAVOPlatformParts;
}  // namespace kavo

// The platform's managers that the desktop build adds to the facade when the game loads the
// platform: sign-in against the identity service, analytics into the data folder, house ads
// the token events, and the platform's screens (panels and pop-ups). It owns what must outlive the
// scene; the app keeps it until the scene has been torn down, and makes it after the platform host,
// whose HTTP service it uses.
class DesktopPlatformManagers {
  public:
    struct Options {
        engine::Engine* engine = nullptr;
        engine::UIRoot* ui = nullptr;
        engine::Prefs* prefs = nullptr;
        const engine::IClock* clock = nullptr;
        const engine::DataFolder* dataFolder = nullptr;
        engine::StorageKeys storageKeys;
        // The device's unique identifier.
        std::function<std::string()> uniqueID;
        // Seeds the house ads' choices.
        uint64_t seed = 0;
        // Opens the store page from the update pop-up; null: the button only closes it.
        engine::Device* device = nullptr;
        // The theme, the UI settings and the term tables of the platform's screens; empty:
        // the built-in theme and no term tables.
        std::string assetFolder;
        // Decodes downloaded pictures; empty: none is shown.
        kavo::CaptchaSource::Decode decodePicture;
        // Formats the token counter; empty: digits.
        std::function<std::string(int64_t)> formatTokens;
        // The stored sound switches of the sound panel; null: none.
        kavo::SoundSettings* soundSettings = nullptr;
        // Where the coming-soon music plays; null: silent.
        engine::AudioSink* audio = nullptr;
    };

    // Fails, naming the setting at fault, when the auth or house-ad settings, the theme or
    // the UI settings do not read.
    static engine::Result<std::unique_ptr<DesktopPlatformManagers>> Create(
        kavo::KAVOPlatformHost& host, const kavo::PlatformSettings& settings, Options options);
    ~DesktopPlatformManagers();
    DesktopPlatformManagers(const DesktopPlatformManagers&) = delete;
    DesktopPlatformManagers& operator=(const DesktopPlatformManagers&) = delete;

    // The host's addManagers step: builds and wires the managers under the platform's root.
    void AddManagers(kavo::KAVOPlatformParts& parts);
    // The player's language choice (the account record's code) for the platform's screens;
    // until one is made they follow the system's language.
    void SetLanguage(std::string_view code);

    // The play streaks and the maker's other games, with their icons from the image cache;
    // they live as long as this.
    kavo::StreaksInventory& Streaks();
    kavo::CrossPromoInventory& CrossPromo();
    // The tokens manager; null until the game has loaded the platform.
    kavo::TokensManager* Tokens();

  private:
    struct Parts;
    explicit DesktopPlatformManagers(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};
