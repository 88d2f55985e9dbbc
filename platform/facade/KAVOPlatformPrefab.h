#pragma once

#include <functional>
#include <string>

#include "engine/core/Clock.h"

namespace engine {
class GameObject;
class Http;
struct StorageKeys;
}  // namespace engine

namespace kavo {

class AnyBrainController;
class CameraManager;
class EventSystemController;
class IFrameRateControl;
class KAVOPlatformManager;
class NetworkHelper;
class NetworkStatus;
class QualityManager;
class RESTAPIConnector;
class SystemManager;
class TimeManager;
class UserAccountData;
class WebRequestDataResponseHandler;
class WebRequester;

// Everything of the platform that was built, for the wiring of further managers.
struct KAVOPlatformParts {
    engine::GameObject* root = nullptr;  // "IOTAPlatformBuiltIn"
    KAVOPlatformManager* facade = nullptr;
    SystemManager* systemManager = nullptr;
    RESTAPIConnector* restAPI = nullptr;
    WebRequester* webRequester = nullptr;
    WebRequestDataResponseHandler* responseHandler = nullptr;
    NetworkStatus* networkStatus = nullptr;  // null without a probe address
    CameraManager* cameraManager = nullptr;
    QualityManager* qualityManager = nullptr;
    AnyBrainController* anyBrainController = nullptr;
    EventSystemController* eventSystemController = nullptr;
    TimeManager* timeManager = nullptr;
};

// What the platform is built from. Everything referred to must outlive the scene.
struct KAVOPlatformServices {
    engine::Http* http = nullptr;
    const NetworkHelper* networkHelper = nullptr;
    const engine::IClock* clock = nullptr;
    UserAccountData* userData = nullptr;
    const engine::StorageKeys* storageKeys = nullptr;
    // The API base URL (https, or http to loopback).
    std::string restDomain;
    // The connectivity probe; empty: no connectivity status.
    std::string probeUrl;
    double probeTimeoutSeconds = 10.0;
    // The app's version text.
    std::string appVersion;
    // The device's unique identifier.
    std::function<std::string()> uniqueID;
    // The window's frame-rate control; null in a headless run.
    IFrameRateControl* frameRate = nullptr;
    // The device's system language (BCP 47), and the ping addresses used instead of the one
    // asked for on a Chinese-language device (empty: none).
    std::function<std::string()> systemLanguage;
    std::string pingChinaUrl;
    std::string pingChinaEchoUrl;
    // Adds and wires the managers of the other subsystems (tokens, ads, panels, pop-ups,
    // analytics, cross-promotion, sign-in); runs before anything is awoken. May be empty.
    std::function<void(KAVOPlatformParts&)> addManagers;
};

// The platform's template: builds, as a child of `parent`, the object "IOTAPlatformBuiltIn"
// holding the facade, the system manager and the small start-up managers, with the REST
// client below it in "REST", wires them to each other, and makes sure the scene's timer
// manager exists. Everything is awoken only once it is wired. Returns what was built; the
// objects live as long as `parent`.
KAVOPlatformParts BuildKAVOPlatform(engine::GameObject& parent,
                                    const KAVOPlatformServices& services);

}  // namespace kavo
