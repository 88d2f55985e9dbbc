#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/services/HttpSettings.h"
#include "engine/services/StorageKeys.h"
#include "platform/core/KAVOPlatformGameConnector.h"
#include "platform/facade/KAVOPlatformPrefab.h"
#include "platform/rest/RestSettings.h"

namespace engine {
class Engine;
class Http;
class HttpTransport;
class Prefs;
}  // namespace engine

namespace kavo {

class IFrameRateControl;
class NetworkHelper;
class ProtectedPreferences;
class UserAccountData;

// What the platform runs on outside the scene, owned in one place by the app: the HTTP
// service, the request signer, the protected preferences and the one account record. It
// hands the game connector the platform's template, which builds the platform the first
// time the game loads it.
//
// The host must be made after the engine and go before it (its HTTP service is polled by the
// engine's frames); the transport, the preference store and the clock must outlive it. The
// scene's platform objects keep references into the host, so the host also outlives every
// frame that runs them. Main thread only.
class KAVOPlatformHost {
  public:
    struct Options {
        engine::Engine* engine = nullptr;
        engine::HttpTransport* transport = nullptr;
        engine::Prefs* prefs = nullptr;
        const engine::IClock* clock = nullptr;
        engine::StorageKeys storageKeys;
        RestSettings rest;
        engine::HttpSettings http;
        std::string appVersion;
        // The device's unique identifier.
        std::function<std::string()> uniqueID;
        // The device's system language (BCP 47).
        std::function<std::string()> systemLanguage;
        // Makes a language code the localisation's current language; may be empty.
        std::function<void(std::string_view)> setLanguage;
        std::string pingChinaUrl;
        std::string pingChinaEchoUrl;
        IFrameRateControl* frameRate = nullptr;
        // Adds the managers of the other subsystems; may be empty.
        std::function<void(KAVOPlatformParts&)> addManagers;
    };

    explicit KAVOPlatformHost(Options options);
    ~KAVOPlatformHost();
    KAVOPlatformHost(const KAVOPlatformHost&) = delete;
    KAVOPlatformHost& operator=(const KAVOPlatformHost&) = delete;

    // The platform's template for the game connector. It builds the platform once; a second
    // connector gets the facade already built.
    KAVOPlatformGameConnector::PlatformTemplate Template();

    UserAccountData& User() { return *_user; }
    engine::Http& Http() { return *_http; }
    // The signed headers of every request (the account-deletion picture code needs them).
    const NetworkHelper& Network() const { return *_helper; }
    // What was built; empty until the game has loaded the platform.
    const KAVOPlatformParts& Parts() const { return _parts; }

  private:
    Options _options;
    std::unique_ptr<engine::Http> _http;
    std::unique_ptr<ProtectedPreferences> _prefs;
    std::unique_ptr<UserAccountData> _user;
    std::unique_ptr<NetworkHelper> _helper;
    KAVOPlatformServices _services;
    KAVOPlatformParts _parts;
};

}  // namespace kavo
