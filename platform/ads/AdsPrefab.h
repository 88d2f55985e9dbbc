#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace kavo {

class AdManager;
class AdMediationManager;
class AnalyticEvents;
class FacadeAdLink;
class IAdSdk;
class IronSourceListener;
class IronSourceMediation;
class KAVOPlatformManager;
class NetworkStatus;
class UserAccountData;

// What the ads are built from. Everything referred to must outlive the scene; the SDK must
// be a component of the scene or otherwise outlive it. Each pointer but sdk and facade may
// be null.
struct AdServices {
    IAdSdk* sdk = nullptr;
    KAVOPlatformManager* facade = nullptr;
    const UserAccountData* userData = nullptr;
    const NetworkStatus* networkStatus = nullptr;
    AnalyticEvents* analytics = nullptr;
    std::function<std::string()> uniqueID;
};

struct AdParts {
    FacadeAdLink* link = nullptr;
    IronSourceListener* listener = nullptr;
    IronSourceMediation* mediator = nullptr;
    AdMediationManager* mediation = nullptr;
    AdManager* adManager = nullptr;
};

// Builds, as a child "Ads" of `parent`, the ad manager over one mediator on the SDK, and
// makes it the facade's ad manager. The objects live as long as `parent`.
AdParts BuildAds(engine::GameObject& parent, const AdServices& services);

}  // namespace kavo
