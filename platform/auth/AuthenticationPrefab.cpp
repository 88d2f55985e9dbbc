/*
 * Builds the sign-in object below the platform's root and connects it in both directions. The two
 * managers first receive their services, then the facade and, where there is one, the response
 * handler receive pointers back to them. FirebaseManager is added first because
 * AuthenticationManager is handed its address. The returned struct only points at components that
 * the scene object holds.
 */
#include "platform/auth/AuthenticationPrefab.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/auth/AuthenticationManager.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/KAVOPlatformPrefab.h"
#include "platform/rest/WebRequestDataResponseHandler.h"

namespace kavo {

KAVOAuthenticationParts AddKAVOAuthentication(KAVOPlatformParts& parts,
                                              const KAVOAuthenticationServices& services) {
    // Checked before anything is created, so a refused call leaves the scene as it was.
    if (parts.root == nullptr || parts.facade == nullptr)
        throw std::invalid_argument("the sign-in needs the platform's root and facade");
    engine::Scene& scene = parts.root->scene();
    engine::Scene::BuildScope build(scene);
    engine::GameObject& object = scene.CreateObject("Authentication", parts.root);

    KAVOAuthenticationParts built;
    FirebaseManager& firebase = object.AddComponent<FirebaseManager>();
    firebase.SetAuthClient(services.client);
    firebase.SetUserData(services.userData);
    firebase.SetPreferences(services.prefs);
    // FirebaseManager::Instance looks for a registered manager first, so this makes it return the
    // wired one.
    scene.RegisterInstance<FirebaseManager>(&firebase);
    built.firebase = &firebase;

    AuthenticationManager& authentication = object.AddComponent<AuthenticationManager>();
    authentication.SetFirebaseManager(&firebase);
    authentication.SetUserData(services.userData);
    authentication.SetPlatformManager(parts.facade);
    authentication.SetUniqueID(services.uniqueID);
    authentication.SetAnalytics(services.signUpAnalytics);
    authentication.SetNetworkStatus(parts.networkStatus);
    built.authentication = &authentication;

    parts.facade->SetAuthenticationManager(&authentication);
    parts.facade->SetAuthServiceStatus(&firebase);
    // The response handler is optional, unlike the root and the facade.
    if (parts.responseHandler != nullptr)
        parts.responseHandler->SetFirebaseManager(&firebase);
    return built;
}

}  // namespace kavo
