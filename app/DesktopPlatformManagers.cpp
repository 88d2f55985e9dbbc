/*
 * Sets up the desktop's managers in two stages. Create reads the settings and asset files and
 * makes what needs no scene, such as the sign-in client and the image cache, so bad input fails
 * early. AddManagers runs when the platform is loaded: it makes the remaining managers, adds
 * components under the platform's root and connects them through plain pointers, each object being
 * made before its address is passed on. The state sits in one heap-allocated Parts, which keeps
 * those addresses stable and must outlive the scene objects that use them.
 */
#include "DesktopPlatformManagers.h"

#include "SdlImageCacheCodec.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Culture.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Device.h"
#include "engine/services/Localisation.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIRoot.h"
#include "platform/account/AuthServiceClient.h"
#include "platform/account/AuthServiceSettings.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/ads/AdsPrefab.h"
#include "platform/ads/HouseAdSdk.h"
#include "platform/ads/HouseAdSettings.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/auth/AuthenticationManager.h"
#include "platform/auth/AuthenticationPrefab.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/OpenAppStore.h"
#include "platform/core/PlatformSettings.h"
#include "platform/crosspromo/CrossPromoInventory.h"
#include "platform/crosspromo/CrossPromoPrefab.h"
#include "platform/crosspromo/CrossPromoUI.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/economy/TokenEventsManager.h"
#include "platform/economy/TokensManager.h"
#include "platform/facade/KAVOPlatformHost.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/KAVOPlatformPrefab.h"
#include "platform/facade/SystemManager.h"
#include "platform/imagecache/ImageDatabase.h"
#include "platform/imagecache/ImageDownloader.h"
#include "platform/rest/NetworkStatus.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequestDataResponseHandler.h"
#include "platform/rest/WebRequester.h"
#include "platform/streaks/StreaksInventory.h"
#include "platform/streaks/StreaksSettings.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PlatformEventResponseManager.h"
#include "platform/ui/PlatformUIController.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/SignInAnalyticsLink.h"
#include "platform/ui/UIAnalyticsLink.h"
#include "platform/ui/widgets/IDisplayCutout.h"
#include "platform/ui/widgets/UISettings.h"

// Holds what the two stages share. The members from the options to the protected preferences, the
// look and the inventories are filled by Create; the analytics, token managers, links and culture
// stay empty until AddManagers.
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
    // The look of the platform's screens and their words.
    engine::Theme theme;
    kavo::UISettings uiSettings;
    // The streaks panel's look; absent without an asset folder.
    std::optional<kavo::StreaksSettings> streaksSettings;
    // Absent without an asset folder; SetLanguage then does nothing and the UI root is given no
    // term source.
    std::optional<engine::Localisation> terms;
    std::unique_ptr<kavo::UIAnalyticsLink> uiAnalytics;
    std::unique_ptr<kavo::SignInAnalyticsLink> signInAnalytics;
    kavo::DesktopDisplayCutout cutout;
    // Set once a language code has been accepted, which stops AddManagers from applying the
    // device's language over it.
    bool languageChosen = false;
    // The image cache in the data folder and the inventories that show its icons.
    SdlImageCacheCodec imageCodec;
    // Members are destroyed in reverse order, so the two inventories below go before this
    // database, and the database before the codec it was given.
    std::unique_ptr<kavo::ImageDatabase> images;
    std::unique_ptr<kavo::StreaksInventory> streaks;
    std::unique_ptr<kavo::CrossPromoInventory> crossPromo;
    // The device's culture: the short time of the transaction times.
    std::optional<engine::Culture> deviceCulture;
};

namespace {

// The term table for a system locale ("de_DE", "pt-BR", "zh-Hant-TW"): the exact code, else
// the one of the same language, else English.
std::string LanguageFor(std::string locale) {
    // Locales may come with an underscore, while the codes compared here use a hyphen: "de_DE"
    // becomes "de-DE".
    for (char& ch : locale) {
        if (ch == '_')
            ch = '-';
    }
    if (engine::Localisation::IsKnownLanguage(locale))
        return locale;
    // With no hyphen, find gives npos and the whole string is taken as the language.
    const std::string lang = locale.substr(0, locale.find('-'));
    // Chinese has two tables that share the language part, so script or region decides. Among
    // codes without an exact match, "zh-Hant-TW" gives "zh-TW", while "zh-Hans-CN" gives "zh-CN",
    // as does any other code with none of the three marks.
    if (lang == "zh") {
        const bool traditional = locale.find("Hant") != std::string::npos ||
                                 locale.find("TW") != std::string::npos ||
                                 locale.find("HK") != std::string::npos;
        return traditional ? "zh-TW" : "zh-CN";
    }
    // Both sides are compared by the part before the hyphen, so a listed "pt-BR" would serve the
    // locale "pt-PT". The first match in list order wins.
    for (std::string_view code : engine::Localisation::kLanguageCodes) {
        if (code.substr(0, code.find('-')) == lang)
            return std::string(code);
    }
    return "en";
}

// The house ads show the maker's other games, as the cross-promotion lists them.
std::vector<kavo::HouseAdSdk::HouseAd> HouseAdsOf(const kavo::CrossPromoInventory::Items& items) {
    const std::vector<kavo::HouseAdSdk::HouseAd> looks = kavo::HouseAdSdk::DefaultAds();
    std::vector<kavo::HouseAdSdk::HouseAd> ads;
    for (const kavo::CrossPromoInventory::Item& item : items) {
        // The size of the list so far is the index of the ad being added, so the backgrounds
        // repeat in turn: with three default looks, the fourth ad gets the first background again.
        // The default looks must not be empty, since their number is the divisor.
        const engine::Color background = looks[ads.size() % looks.size()].background;
        ads.push_back({item.Title, item.Subtitle, background, item.Sprite});
    }
    return ads;
}

}  // namespace

engine::Result<std::unique_ptr<DesktopPlatformManagers>> DesktopPlatformManagers::Create(
    kavo::KAVOPlatformHost& host, const kavo::PlatformSettings& settings, Options options) {
    auto auth = kavo::AuthServiceSettings::From(settings);
    if (!auth)
        return engine::Failure{auth.Error()};
    auto houseAds = kavo::HouseAdSettings::FromPlatformSettings(settings);
    if (!houseAds)
        return engine::Failure{houseAds.Error()};
    auto parts = std::make_unique<Parts>();
    // The options are moved from here, so everything below reads them through the parts.
    parts->options = std::move(options);
    parts->host = &host;
    parts->houseAds = houseAds.Value();
    parts->authClient = std::make_unique<kavo::AuthServiceClient>(*parts->options.engine,
                                                                  host.Http(), auth.Value());
    parts->protectedPrefs = std::make_unique<kavo::ProtectedPreferences>(
        *parts->options.prefs, parts->options.storageKeys);
    const std::string& assets = parts->options.assetFolder;
    // The loaders report a bad file by throwing; the catch turns that into a Failure, so the
    // caller has one kind of error to handle, and the half-filled parts are freed on return.
    try {
        if (!assets.empty()) {
            // The theme is loaded first because the UI settings and the streaks settings are both
            // read with it.
            parts->theme =
                engine::Theme::LoadFile(assets + "/" + std::string(engine::Theme::kFileName));
            parts->uiSettings = kavo::UISettings::LoadFile(
                assets + "/" + std::string(kavo::UISettings::kFileName), parts->theme);
            parts->terms.emplace(engine::Localisation::LoadFolderOnDemand(assets + "/i18n"));
            parts->streaksSettings = kavo::StreaksSettings::LoadFile(
                assets + "/" + std::string(kavo::StreaksSettings::kFileName), parts->theme);
        } else {
            // The theme keeps its built-in values here, and the term tables and streaks settings
            // stay absent, which later code tests for.
            parts->uiSettings = kavo::UISettings::FromTheme(parts->theme);
        }
    } catch (const std::exception& e) {
        return engine::Failure{std::string(e.what())};
    }
    parts->images =
        std::make_unique<kavo::ImageDatabase>(*parts->options.dataFolder, parts->imageCodec);
    // Both inventories share this one sprite as their default icon.
    const engine::SpritePtr defaultIcon = engine::ProceduralSprites::RoundedRect(48);
    parts->streaks = std::make_unique<kavo::StreaksInventory>(parts->images.get(), defaultIcon);
    parts->crossPromo =
        std::make_unique<kavo::CrossPromoInventory>(parts->images.get(), defaultIcon);
    return std::unique_ptr<DesktopPlatformManagers>(new DesktopPlatformManagers(std::move(parts)));
}

DesktopPlatformManagers::DesktopPlatformManagers(std::unique_ptr<Parts> parts)
    : parts_(std::move(parts)) {}

DesktopPlatformManagers::~DesktopPlatformManagers() {
    // The UI root outlives this object and would be left pointing at freed term tables. The
    // comparison leaves alone a source that someone else has set since.
    if (parts_->terms && parts_->options.ui != nullptr &&
        parts_->options.ui->TermSource() == &*parts_->terms)
        parts_->options.ui->SetTermSource(nullptr);
}

void DesktopPlatformManagers::SetLanguage(std::string_view code) {
    if (!parts_->terms || code.empty())
        return;
    // Only an accepted code counts as a choice; after a refused one, AddManagers still picks the
    // device's language.
    if (parts_->terms->SetLanguage(code))
        parts_->languageChosen = true;
}

kavo::StreaksInventory& DesktopPlatformManagers::Streaks() {
    return *parts_->streaks;
}

kavo::CrossPromoInventory& DesktopPlatformManagers::CrossPromo() {
    return *parts_->crossPromo;
}

kavo::TokensManager* DesktopPlatformManagers::Tokens() {
    return parts_->tokens.get();
}

// Must run once for each object: a second run would replace managers whose addresses the facade
// and the scene's components already hold. The order below matters, as the analytics come before
// the sign-in and ads that record through them, and the screens come last because they need nearly
// everything else.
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

    // The component belongs to the platform's root, not to Parts; the ads and the cross-promotion
    // below take it by address or reference.
    auto& sdk =
        platform.root->AddComponent<kavo::HouseAdSdk>(*p.options.ui, p.houseAds, p.options.seed);
    kavo::BuildAds(*platform.root, {&sdk, facade, &user, platform.networkStatus,
                                    &p.analytics->Events(), p.options.uniqueID});

    // The image cache downloads through the platform's HTTP; the streak replies and the
    // start-up's cross-promotion list fill the inventories, which the house ads follow.
    platform.root->AddComponent<kavo::ImageDownloader>(*p.images, p.host->Http());
    if (platform.responseHandler != nullptr)
        platform.responseHandler->SetStreaksInventory(p.streaks.get());
    if (platform.systemManager != nullptr)
        platform.systemManager->SetCrossPromoInventory(p.crossPromo.get());
    p.crossPromo->Initialize(sdk);
    // Each update turns the whole item list into ads. The handler refers to the component under
    // the platform's root while the inventory lives in Parts, so no update may be raised after
    // that root is gone.
    p.crossPromo->InventoryUpdatedEventHandler.Subscribe(
        [&sdk](const kavo::CrossPromoInventory::Items& items) { sdk.SetAds(HouseAdsOf(items)); });

    // Transaction times read from the back end, and the pending automatic conversion, show
    // their time of day in the device's culture; without one their texts stay empty.
    p.deviceCulture.emplace(p.options.device != nullptr ? p.options.device->SystemLanguage()
                                                        : std::string("en"));
    if (platform.responseHandler != nullptr)
        platform.responseHandler->SetCulture(&*p.deviceCulture);

    // One balance manager is fetched for the scene and given its sources first; then the facade,
    // system manager, response handler and REST connector all receive that same object.
    kavo::BalanceDataManager& balance = kavo::BalanceDataManager::Instance(platform.root->scene());
    balance.SetUserData(&user);
    balance.SetRestAPI(platform.restAPI);
    balance.SetClock(p.options.clock);
    balance.SetCulture(&*p.deviceCulture);
    // The pot times are passed as functions, so they are read from the facade when needed and not
    // fixed at the moment of wiring.
    balance.SetPotTimes({[facade] { return facade->PotStartDateTime(); },
                         [facade] { return facade->PotEndDateTime(); },
                         [facade] { return facade->ErrorWithPotTime(); }});
    facade->SetBalanceDataManager(&balance);
    platform.systemManager->SetBalanceDataManager(&balance);
    platform.responseHandler->SetBalanceDataManager(&balance);
    platform.restAPI->SetBalanceDataManager(&balance);

    p.tokenEvents = std::make_unique<kavo::TokenEventsManager>(facade, &user);
    facade->SetTokenEventsManager(p.tokenEvents.get());

    auto store =
        kavo::PendingCreditStore::Open(p.options.dataFolder->Root() / "pending-credits.db");
    // A store that does not open is not fatal: the error is logged, the optional stays empty and
    // the tokens manager is handed null below.
    if (store) {
        p.pendingCredits.emplace(std::move(store).Value());
    } else {
        engine::Log::Error("Credits that get no answer cannot be kept: " + store.Error());
    }
    // No cheat detector on the desktop.
    p.tokens = std::make_unique<kavo::TokensManager>(p.options.storageKeys, *p.protectedPrefs);
    // The tokens manager gets all its collaborators before the facade is told of it, so the facade
    // does not receive a half-wired one.
    p.tokens->SetFacade(facade);
    p.tokens->SetUserData(&user);
    p.tokens->SetStreaks(p.streaks.get());
    p.tokens->SetAnalytics(&p.analytics->Events());
    p.tokens->SetPendingCredits(p.pendingCredits ? &*p.pendingCredits : nullptr);
    facade->SetTokensManager(p.tokens.get());
    if (platform.networkStatus != nullptr) {
        // The handler copies this pointer, so it does not depend on the locals of this method.
        kavo::TokensManager* tokens = p.tokens.get();
        platform.networkStatus->ConnectionBack().Subscribe(
            [tokens] { tokens->OnConnectionBack(); });
    }

    // The language is settled before the tables become the UI root's source, and both happen
    // before the screens are built. With no choice made, a device language of "de_DE" goes through
    // LanguageFor, which tries "de-DE" and then any German table.
    if (p.terms && p.options.ui != nullptr) {
        // A language chosen before the platform loaded (--lang) stays.
        if (!p.languageChosen)
            p.terms->SetLanguage(LanguageFor(p.options.device != nullptr
                                                 ? p.options.device->SystemLanguage()
                                                 : std::string("en")));
        p.options.ui->SetTermSource(&*p.terms);
    }
    if (p.options.ui != nullptr) {
        p.uiAnalytics = std::make_unique<kavo::UIAnalyticsLink>(p.analytics->Events());
        // The context only gathers pointers into Parts, the options and the platform, so what they
        // point to must live as long as the screens that use them.
        kavo::PlatformUIContext ui;
        ui.ui = p.options.ui;
        ui.theme = &p.theme;
        ui.settings = &p.uiSettings;
        ui.assetFolder = p.options.assetFolder;
        ui.appVersion = p.options.device != nullptr ? p.options.device->AppVersion() : "";
        ui.userData = &user;
        ui.analytics = p.uiAnalytics.get();
        p.signInAnalytics = std::make_unique<kavo::SignInAnalyticsLink>(p.analytics->Events());
        ui.signInAnalytics = p.signInAnalytics.get();
        ui.restAPI = platform.restAPI;
        ui.facade = facade;
        ui.device = p.options.device;
        ui.soundSettings = p.options.soundSettings;
        ui.audio = p.options.audio;
        ui.cutout = &p.cutout;
        ui.firebase = auth.firebase;
        ui.captcha.http = &p.host->Http();
        ui.captcha.networkHelper = &p.host->Network();
        // Without a REST connector the address keeps its default value.
        if (platform.restAPI != nullptr)
            ui.captcha.url = platform.restAPI->GetRESTURL().GetAccountDeletionCaptchaURL();
        ui.captcha.uniqueID = p.options.uniqueID;
        ui.captcha.decode = p.options.decodePicture;
        ui.formatTokens = p.options.formatTokens;
        ui.streaks = p.streaks.get();
        ui.streaksSettings = p.streaksSettings ? &*p.streaksSettings : nullptr;
        // The capture refers to the Parts on the heap, not to a local object, so it stays valid
        // after this method returns. The tokens manager is looked up at the time of the claim.
        ui.claimStreak = [&p] {
            if (p.tokens != nullptr)
                p.tokens->ClaimStreakTokens();
        };
        // The response handler and the sign-in were made before the screens, so they can be given
        // the panel manager and the event responses only now.
        kavo::PlatformUIParts screens =
            kavo::BuildPlatformUI(platform.root->scene(), platform.root, ui);
        // The ends of the account requests reach the sign-in panel that waits for them, and
        // new numbers reach the panels that show them.
        if (platform.responseHandler != nullptr) {
            platform.responseHandler->SetPanelManager(screens.panelManager);
            platform.responseHandler->SetPlatformEventResponseManager(screens.responses);
        }
        if (auth.authentication != nullptr) {
            auth.authentication->SetPlatformEventResponseManager(screens.responses);
            auth.authentication->SetSignInPanelManager(screens.panelManager);
        }
        // After a game, the maker's other games slide up from the bottom.
        kavo::CrossPromoContext promo;
        promo.ui = p.options.ui;
        promo.theme = &p.theme;
        // Points into the UI settings, which Parts keeps.
        promo.slideCurve = &p.uiSettings.CurveEaseOut;
        promo.assetFolder = p.options.assetFolder;
        promo.inventory = p.crossPromo.get();
        // Without a device the store callback stays unset. With one, the lambda copies the
        // pointer, since the local name ends with this block.
        if (engine::Device* device = p.options.device)
            promo.links.openStore = [device](std::string_view id) {
                kavo::OpenAppStore::Open("", id, *device);
            };
        kavo::AnalyticEvents* events = &p.analytics->Events();
        promo.links.record = [events](std::string_view event, std::string_view productId) {
            // An event without a product is recorded with no parameter; one for the product "abc"
            // carries product_id "abc".
            if (productId.empty())
                events->RecordFirebasePlatformEvent(event);
            else
                events->RecordFirebasePlatformEvent(event, "product_id", productId);
        };
        // The controller receives the address of what was just built, so this step needs both the
        // finished screens and the filled context.
        screens.controller->SetCrossPromo(
            &kavo::BuildCrossPromo(platform.root->scene(), platform.root, promo));
    }
}
