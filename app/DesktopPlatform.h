#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/LaunchArguments.h"
#include "engine/services/Result.h"
#include "platform/core/KAVOPlatformGameConnector.h"
#include "platform/ui/CaptchaSource.h"

namespace engine {
class AudioSink;
class DataFolder;
class Device;
class DevicePlatform;
class Engine;
class HttpTransport;
class IClock;
class Prefs;
class UIRoot;
}  // namespace engine

namespace kavo {
class KAVOPlatformHost;
class SoundSettings;
class PlatformSettings;
}  // namespace kavo

class DesktopPlatformManagers;

// The KAVO platform as the desktop app runs it: the data folder and the device services, the
// platform host on the back end's settings, and the desktop's own managers (sign-in,
// analytics, house ads, token events, the tokens manager with its kept credits). The game
// gets the platform through Template(); nothing is built until the game loads it.
//
// Made after the engine and gone before it; the transport, preference store, clock, device
// platform and UI root must outlive it. The scene's platform objects refer to the managers
// and the host, so its destructor first destroys every object of the engine's scene, then
// the managers, then the host. Main thread only.
class DesktopPlatform {
  public:
    // What the platform runs on. Each must outlive the platform.
    struct Collaborators {
        engine::Engine& engine;
        engine::UIRoot& ui;
        engine::HttpTransport& transport;
        engine::Prefs& prefs;
        const engine::IClock& clock;
        // The desktop's clipboard, links, language and identifier file.
        engine::DevicePlatform& device;
    };
    struct Options {
        std::filesystem::path dataFolder;
        engine::LaunchArguments arguments;
        std::string appVersion;
        // Seeds the house ads' choices.
        uint64_t seed = 0;
        // The theme, UI settings and term tables of the platform's screens; empty: the
        // built-in theme and no term tables.
        std::string assetFolder;
        // Turns the bytes of a downloaded picture (the deletion's picture code) into pixels;
        // empty: such pictures are fetched but not shown.
        kavo::CaptchaSource::Decode decodePicture;
        // The token counter on the game screen in the player's culture ("n0"); empty: digits.
        std::function<std::string(int64_t)> formatTokens;
        // The stored sound switches the sound panel shows and changes; null: none.
        kavo::SoundSettings* soundSettings = nullptr;
        // Where the platform's music plays; null: silent.
        engine::AudioSink* audio = nullptr;
        // A language code the platform's screens start in instead of the stored choice
        // (a later choice by the player still applies); empty: the stored choice.
        std::string startLanguage{};
    };

    // The storage keys are the settings' KEY_1 and KEY_2. Fails with a message naming the
    // setting or folder at fault.
    static engine::Result<std::unique_ptr<DesktopPlatform>> Create(
        const kavo::PlatformSettings& settings, const Collaborators& with, Options options);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Builds the platform under the game's connector the first time the game loads it.
    kavo::KAVOPlatformGameConnector::PlatformTemplate Template();
    kavo::KAVOPlatformHost& Host() { return *host_; }
    engine::Device& DeviceServices() { return *device_; }
    DesktopPlatformManagers& Managers() { return *managers_; }

  private:
    DesktopPlatform() = default;

    engine::Engine* engine_ = nullptr;
    std::unique_ptr<engine::DataFolder> dataFolder_;
    std::unique_ptr<engine::Device> device_;
    std::unique_ptr<kavo::KAVOPlatformHost> host_;
    std::unique_ptr<DesktopPlatformManagers> managers_;
    std::string startLanguage_;
};
