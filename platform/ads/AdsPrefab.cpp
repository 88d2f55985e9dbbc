/*
 * Assembles the ad components on one game object, each built from those made before it, and hands
 * the finished ad manager to the facade.
 */
#include "platform/ads/AdsPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/ads/AdManager.h"
#include "platform/ads/AdMediationManager.h"
#include "platform/ads/FacadeAdLink.h"
#include "platform/ads/IronSourceListener.h"
#include "platform/ads/IronSourceMediation.h"
#include "platform/facade/KAVOPlatformManager.h"

namespace kavo {

AdParts BuildAds(engine::GameObject& parent, const AdServices& services) {
    engine::Scene& scene = parent.scene();
    engine::Scene::BuildScope build(scene);
    engine::GameObject& ads = scene.CreateObject("Ads", &parent);
    AdParts parts;
    // The link comes first because the other four components take a reference to it.
    parts.link =
        &ads.AddComponent<FacadeAdLink>(*services.facade, services.userData, services.uniqueID);
    parts.listener =
        &ads.AddComponent<IronSourceListener>(*services.sdk, *parts.link, services.analytics);
    parts.mediator = &ads.AddComponent<IronSourceMediation>(
        *services.sdk, *parts.link, *parts.listener, services.networkStatus, services.analytics);
    parts.mediation = &ads.AddComponent<AdMediationManager>(*parts.link);
    // One mediator serves both lists, so an interstitial that fails to show has no second mediator
    // to fall through to.
    parts.mediation->SetInterstitialMediators({parts.mediator});
    parts.mediation->SetRewardedVideoMediators({parts.mediator});
    parts.adManager = &ads.AddComponent<AdManager>(*parts.link, parts.mediation);
    services.facade->SetAdManager(parts.adManager);
    return parts;
}

}  // namespace kavo
