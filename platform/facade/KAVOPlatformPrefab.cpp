/*
 * Builds the platform's object tree in one pass and joins its components by plain pointers. The
 * required services are checked first, then the components are created, and only then are they
 * handed to each other, because several of them refer to one another in circles. The caller's hook
 * comes last and sees the finished set. All of it happens inside one build scope, so no component
 * wakes up half wired.
 */
#include "platform/facade/KAVOPlatformPrefab.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/TimeManager.h"
#include "platform/facade/AnyBrainController.h"
#include "platform/facade/CameraManager.h"
#include "platform/facade/EventSystemController.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/QualityManager.h"
#include "platform/facade/SystemManager.h"
#include "platform/rest/NetworkStatus.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequestDataResponseHandler.h"
#include "platform/rest/WebRequester.h"

namespace kavo {

KAVOPlatformParts BuildKAVOPlatform(engine::GameObject& parent,
                                    const KAVOPlatformServices& services) {
    // Checked before anything is created, so a throw leaves the scene as it was. These five are
    // used below without another test; the frame-rate control is not among them, since it may be
    // null.
    if (services.http == nullptr || services.networkHelper == nullptr ||
        services.clock == nullptr || services.userData == nullptr ||
        services.storageKeys == nullptr)
        throw std::invalid_argument(
            "the platform needs its HTTP service, request signer, "
            "clock, account record and storage keys");
    engine::Scene& scene = parent.scene();
    // Lives until the function returns, which holds back the awakening past the setters and the
    // hook. A component added after its end would not be covered.
    engine::Scene::BuildScope build(scene);
    KAVOPlatformParts parts;

    // Belongs to the scene and not to the root object below, so it is fetched rather than added.
    parts.timeManager = &TimeManager::Instance(scene);
    parts.timeManager->SetWallClock(*services.clock);
    TimeManager::PingSetup ping;
    ping.http = services.http;
    ping.chinaPingUrl = services.pingChinaUrl;
    ping.chinaEchoUrl = services.pingChinaEchoUrl;
    ping.systemLanguage = services.systemLanguage;
    parts.timeManager->SetPingSetup(std::move(ping));

    engine::GameObject& root = scene.CreateObject("IOTAPlatformBuiltIn", &parent);
    parts.root = &root;
    parts.facade = &root.AddComponent<KAVOPlatformManager>();
    parts.systemManager = &root.AddComponent<SystemManager>();
    parts.cameraManager = &root.AddComponent<CameraManager>();
    parts.qualityManager = &root.AddComponent<QualityManager>();
    parts.anyBrainController = &root.AddComponent<AnyBrainController>(*services.storageKeys);
    parts.eventSystemController = &root.AddComponent<EventSystemController>();

    engine::GameObject& rest = scene.CreateObject("REST", &root);
    parts.webRequester = &rest.AddComponent<WebRequester>(*services.http, *services.networkHelper,
                                                          services.uniqueID);
    parts.responseHandler = &rest.AddComponent<WebRequestDataResponseHandler>();
    parts.restAPI = &rest.AddComponent<RESTAPIConnector>(RESTURL(services.restDomain));
    // Without an address the pointer stays null, and that null is what the requester and the REST
    // connector receive further down.
    if (!services.probeUrl.empty())
        parts.networkStatus = &rest.AddComponent<NetworkStatus>(*services.http, services.probeUrl,
                                                                services.probeTimeoutSeconds);

    // The same record goes to five components, so they all see one user's state.
    UserAccountData* user = services.userData;
    KAVOPlatformManager& facade = *parts.facade;
    facade.SetAppVersion(services.appVersion);
    facade.SetUserData(user);
    facade.SetRestAPI(parts.restAPI);
    facade.SetSystemManager(parts.systemManager);
    facade.SetCameraManager(parts.cameraManager);
    facade.SetAnyBrainController(parts.anyBrainController);
    facade.SetEventSystemController(parts.eventSystemController);

    // The facade already holds this manager and now the manager gets the facade; such a pair can
    // only be joined once both exist.
    SystemManager& system = *parts.systemManager;
    system.SetPlatformManager(&facade);
    system.SetUserData(user);
    system.SetRestAPI(parts.restAPI);
    system.SetClock(services.clock);

    parts.cameraManager->SetPlatformManager(&facade);
    parts.qualityManager->SetFrameRateControl(services.frameRate);
    parts.anyBrainController->SetUserData(user);

    WebRequester& requester = *parts.webRequester;
    requester.SetUserData(user);
    requester.SetResponseHandler(parts.responseHandler);
    requester.SetNetworkStatus(parts.networkStatus);
    requester.SetSystemManager(&system);
    requester.SetTimeManager(parts.timeManager);

    WebRequestDataResponseHandler& handler = *parts.responseHandler;
    handler.SetUserData(user);
    handler.SetRestAPI(parts.restAPI);
    handler.SetSystemManager(&system);
    handler.SetPlatformManager(&facade);
    handler.SetClock(services.clock);

    // Closes the circle of connector, requester, response handler and back to the connector.
    parts.restAPI->SetWebRequester(&requester);
    parts.restAPI->SetNetworkStatus(parts.networkStatus);
    parts.restAPI->SetSystemManager(&system);

    // Tested because calling an empty std::function throws. The hook gets the parts by reference,
    // so its changes to them reach the caller.
    if (services.addManagers)
        services.addManagers(parts);
    return parts;
}

}  // namespace kavo
