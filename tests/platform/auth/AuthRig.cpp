/*
 * Builds a headless game around the auth code and moves it forward one network exchange and one
 * frame at a time. The constructor sets up storage and the auth client, then either adds a lone
 * FirebaseManager or prepares the whole platform, with Wire handed over as the hook that adds the
 * fakes and the sign-in. Tests then call Load on platform rigs and drive time with Hop or
 * RunUntil.
 */
#include "AuthRig.h"

#include <gtest/gtest.h>

#include "engine/services/Encryption.h"
#include "platform/auth/AuthenticationPrefab.h"
#include "platform/core/PlatformSettings.h"
#include "platform/facade/SystemManager.h"
#include "platform/rest/WebRequestDataResponseHandler.h"

namespace kavo::testing {

// The store, the protected preferences and the user record are built in this order because each is
// constructed from the one before.
AuthRig::AuthRig(const LocalDevServer& server, const std::string& dataDir, Options opts)
    : options(opts) {
    auto opened = engine::SqlitePrefs::Open(std::filesystem::path(dataDir) /
                                            PlatformSettings::kPrefsFileName);
    // An exception, because googletest's ASSERT macros return from the function and cannot be used
    // in a constructor.
    if (!opened)
        throw std::runtime_error(opened.Error());
    store = std::move(opened.Value());
    prefs = std::make_unique<ProtectedPreferences>(*store, keys);
    user = std::make_unique<UserAccountData>(*prefs);

    AuthServiceSettings settings;
    settings.identityUrl = server.Origin() + std::string(AuthServiceSettings::kIdentityPath);
    settings.tokenUrl = server.Origin() + std::string(AuthServiceSettings::kTokenPath);
    settings.apiKey = "test-api-key";
    client = std::make_unique<AuthServiceClient>(engine, http, settings);

    // FirebaseManager alone: connector, facade and authentication stay null, so Load() fails its
    // assertion on such a rig.
    if (!options.platform) {
        engine::GameObject& object = engine.GetScene().CreateObject("Auth");
        firebase = &object.AddComponent<FirebaseManager>();
        firebase->SetAuthClient(client.get());
        firebase->SetUserData(user.get());
        firebase->SetPreferences(prefs.get());
        return;
    }

    // The product name is read through a lambda because the facade does not exist yet; until Wire
    // sets it, the name is empty.
    helper = std::make_unique<NetworkHelper>(
        keys,
        engine::Encryption::Encrypt(keys.key1, keys.key2, server.Settings().digestSecret).Value(),
        "1.0.0", [this] { return facade ? facade->GetAppProductName() : std::string(); }, clock);
    services.http = &http;
    services.networkHelper = helper.get();
    services.clock = &clock;
    services.userData = user.get();
    services.storageKeys = &keys;
    services.restDomain = server.ApiBase();
    services.appVersion = "1.0.0";
    services.uniqueID = [] { return std::string("9a1f7c2e-0000-4000-8000-00000000a11e"); };
    // Captures this, like the other lambdas here, so the rig must stay where it was built.
    services.addManagers = [this](KAVOPlatformParts& p) { Wire(p); };
    if (options.probe) {
        services.probeUrl = server.Origin() + "/health";
        services.probeTimeoutSeconds = 2.0;
    }

    KAVOPlatformGameConnector::Settings product;
    product.productName = std::string(kProduct);
    product.gameName = "numbrawl";
    product.scoreEvent = "numbrawl_score";
    product.interstitialEvent = "numbrawl_ad_watched";
    product.spendEvent = "numbrawl_extra_time";
    engine::GameObject& game = engine.GetScene().CreateObject("Game");
    // The factory keeps the built parts in the rig, while the connector gets the facade alone.
    connector = &game.AddComponent<KAVOPlatformGameConnector>(
        product, [this](engine::GameObject& parent) -> PlatformFacade* {
            parts = BuildKAVOPlatform(parent, services);
            return parts.facade;
        });
}

// The handlers belong to the class and not to this connector, so they would otherwise carry over
// into the next rig.
AuthRig::~AuthRig() {
    KAVOPlatformGameConnector::ClearHandlers();
}

void AuthRig::Wire(KAVOPlatformParts& p) {
    p.facade->SetTokensManager(&tokens);
    // One fake goes to three owners, so they agree on which panels are open. With the option off,
    // none of them is given a panel manager.
    if (options.panels) {
        p.facade->SetPanelManager(&panels);
        p.systemManager->SetPanelManager(&panels);
        p.responseHandler->SetPanelManager(&panels);
    }
    p.facade->SetPopUpManager(&popUps);
    KAVOAuthenticationServices auth;
    auth.client = client.get();
    auth.userData = user.get();
    auth.prefs = prefs.get();
    auth.uniqueID = services.uniqueID;
    auth.signUpAnalytics = &analytics;
    KAVOAuthenticationParts built = AddKAVOAuthentication(p, auth);
    firebase = built.firebase;
    authentication = built.authentication;
    authentication->SetPlatformEventResponseManager(&responses);
    facade = p.facade;
}

// The assertion leaves this function only; the calling test goes on after it.
void AuthRig::Load() {
    ASSERT_NE(connector, nullptr);
    connector->LoadPlatform({}, {}, {}, {}, {}, {});
}

// Settling comes first, so that replies are ready when the frame runs.
void AuthRig::Hop() {
    EXPECT_TRUE(transport.Settle()) << "the devserver did not answer in time";
    runner.Step();
}

// The condition is tested before the first hop, so one that already holds costs no frame. It is
// called once more for the result, so it must be free of side effects.
bool AuthRig::RunUntil(const std::function<bool()>& done, int maxHops) {
    for (int i = 0; i < maxHops && !done(); ++i)
        Hop();
    return done();
}

}  // namespace kavo::testing
