#include "DesktopPlatformManagers.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/DataFolder.h"
#include "platform/account/AuthServiceClient.h"
#include "platform/account/AuthServiceSettings.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/ads/AdsPrefab.h"
#include "platform/ads/HouseAdSdk.h"
#include "platform/ads/HouseAdSettings.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/auth/AuthenticationPrefab.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/PlatformSettings.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/economy/TokenEventsManager.h"
#include "platform/economy/TokensManager.h"
#include "platform/facade/KAVOPlatformHost.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/KAVOPlatformPrefab.h"
#include "platform/facade/SystemManager.h"
#include "platform/rest/NetworkStatus.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequestDataResponseHandler.h"
#include "platform/rest/WebRequester.h"

struct DesktopPlatformManagers::Parts {
    Options options;
    kavo::KAVOPlatformHost* host = nullptr;
    kavo::HouseAdSettings houseAds;
    std::unique_ptr<kavo::AuthServiceClient> authClient;
    std::unique_ptr<kavo::ProtectedPreferences> protectedPrefs;
    // Made when the platform is built, since they need the facade and the sign-in.
    std::unique_ptr<kavo::DesktopAnalytics> analytics;
    std::unique_ptr<kavo::TokenEventsManager> tokenEvents;
    // Credits that got no answer, kept until the back end answers them.
    std::optional<kavo::PendingCreditStore> pendingCredits;
    std::unique_ptr<kavo::TokensManager> tokens;
};

engine::Result<std::unique_ptr<DesktopPlatformManagers>> DesktopPlatformManagers::Create(
    kavo::KAVOPlatformHost& host, const kavo::PlatformSettings& settings, Options options) {
    auto auth = kavo::AuthServiceSettings::From(settings);
    if (!auth)
        return engine::Failure{auth.Error()};
    auto houseAds = kavo::HouseAdSettings::FromPlatformSettings(settings);
    if (!houseAds)
        return engine::Failure{houseAds.Error()};
    auto parts = std::make_unique<Parts>();
    parts->options = std::move(options);
    parts->host = &host;
    parts->houseAds = houseAds.Value();
    parts->authClient = std::make_unique<kavo::AuthServiceClient>(*parts->options.engine,
                                                                  host.Http(), auth.Value());
    parts->protectedPrefs = std::make_unique<kavo::ProtectedPreferences>(
        *parts->options.prefs, parts->options.storageKeys);
    return std::unique_ptr<DesktopPlatformManagers>(new DesktopPlatformManagers(std::move(parts)));
}

DesktopPlatformManagers::DesktopPlatformManagers(std::unique_ptr<Parts> parts)
    : parts_(std::move(parts)) {}

DesktopPlatformManagers::~DesktopPlatformManagers() = default;

void DesktopPlatformManagers::AddManagers(kavo::KAVOPlatformParts& platform) {
    Parts& p = *parts_;
    kavo::UserAccountData& user = p.host->User();

    kavo::KAVOPlatformManager* facade = platform.facade;
    // The sign-in records the sign-up success through the analytics, and the analytics send
    // general events only while the sign-in's service is ready: made first, told of it after.
    p.analytics = std::make_unique<kavo::DesktopAnalytics>(
        *p.options.dataFolder, *p.options.clock, *p.protectedPrefs,
        [facade] { return facade->PlayingGame(); }, nullptr);
    kavo::KAVOAuthenticationParts auth =
        kavo::AddKAVOAuthentication(platform, {p.authClient.get(), &user, p.protectedPrefs.get(),
                                               p.options.uniqueID, &p.analytics->Events()});
    p.analytics->Events().SetServiceStatus(auth.firebase);
    facade->SetAnalytics(&p.analytics->Events());
    platform.webRequester->SetAnalytics(&p.analytics->Events());

    auto& sdk = platform.root->AddComponent<kavo::HouseAdSdk>(*p.options.ui, p.houseAds,
                                                              p.options.seed);
    kavo::BuildAds(*platform.root, {&sdk, facade, &user, platform.networkStatus,
                                    &p.analytics->Events(), p.options.uniqueID});

    kavo::BalanceDataManager& balance = kavo::BalanceDataManager::Instance(platform.root->scene());
    balance.SetUserData(&user);
    balance.SetRestAPI(platform.restAPI);
    balance.SetClock(p.options.clock);
    balance.SetPotTimes({[facade] { return facade->PotStartDateTime(); },
                         [facade] { return facade->PotEndDateTime(); },
                         [facade] { return facade->ErrorWithPotTime(); }});
    facade->SetBalanceDataManager(&balance);
    platform.systemManager->SetBalanceDataManager(&balance);
    platform.responseHandler->SetBalanceDataManager(&balance);
    platform.restAPI->SetBalanceDataManager(&balance);

    p.tokenEvents = std::make_unique<kavo::TokenEventsManager>(facade, &user);
    facade->SetTokenEventsManager(p.tokenEvents.get());

    auto store = kavo::PendingCreditStore::Open(p.options.dataFolder->Root() / "pending-credits.db");
    if (store) {
        p.pendingCredits.emplace(std::move(store).Value());
    } else {
        engine::Log::Error("Credits that get no answer cannot be kept: " + store.Error());
    }
    p.tokens = std::make_unique<kavo::TokensManager>(
        p.options.storageKeys, *p.protectedPrefs,
        kavo::TokensManager::Collaborators{facade, &user, /*cheatDetector*/ nullptr,
                                           /*streaks*/ nullptr, &p.analytics->Events(),
                                           p.pendingCredits ? &*p.pendingCredits : nullptr});
    facade->SetTokensManager(p.tokens.get());
    if (platform.networkStatus != nullptr) {
        kavo::TokensManager* tokens = p.tokens.get();
        platform.networkStatus->SetOnConnectionBack([tokens] { tokens->OnConnectionBack(); });
    }
}
