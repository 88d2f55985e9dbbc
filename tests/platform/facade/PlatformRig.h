/*
 * Puts a complete platform into a test process: a real engine and platform objects, with a fake
 * clock, a scripted transport and fake managers around them. The connector calls the function from
 * Template, which builds the platform; during that build the addManagers hook runs Wire, which
 * hands over the fakes and sets facade. A test then usually calls Load, makes the user a member or
 * a guest, steps frames, and reads the call log and the sent requests. Until the platform is
 * built, facade is null and parts is empty.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FakeManagers.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/Http.h"
#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/KAVOPlatformGameConnector.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/KAVOPlatformPrefab.h"
#include "platform/facade/SystemManager.h"
#include "platform/rest/NetworkHelper.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequestDataResponseHandler.h"

namespace kavo::testing {

// Appears in the request paths, for example "/product/numbrawl-1".
inline constexpr std::string_view kProduct = "numbrawl-1";
inline constexpr std::string_view kBase = "http://127.0.0.1:8787/v1";

// A game scene with the connector and the whole platform built by its template, as the app
// builds it, over a scripted HTTP transport. The managers of the other subsystems are fakes
// that write to one call log; each can be left out.
class PlatformRig {
  public:
    // Everything is on by default, so a test names just what it leaves out, as in Options{.auth =
    // false}. A manager that is left out is never set on the platform's parts.
    struct Options {
        std::string appVersion = "1.0.0";
        bool tokens = true;
        bool tokenEvents = true;
        bool ads = true;
        bool panels = true;
        bool popUps = true;
        bool ui = true;
        bool analytics = true;
        bool balance = true;
        bool auth = true;
        bool crossPromo = true;
        // A connector of the rig's own, on "Game"; false for a test that builds its scene.
        bool connector = true;
    };

    PlatformRig() : PlatformRig(Options()) {}
    // Members are initialised in the order of their declaration, so keys and clock exist before
    // helper takes them. The product-name function reads facade when it is called, giving an empty
    // name before the platform is built; it must not run during this construction, as facade is
    // initialised after helper.
    explicit PlatformRig(Options options)
        : options_(std::move(options)),
          helper(
              keys, engine::Encryption::Encrypt(keys.key1, keys.key2, "rig-secret").Value(),
              options_.appVersion, [this] { return facade ? facade->GetAppProductName() : ""; },
              clock) {
        engine::Log::SetConsoleEcho(false);
        // services holds pointers to the rig's own members, and the lambdas capture this, so a rig
        // has to stay at the address where it was built.
        services.http = &http;
        services.networkHelper = &helper;
        services.clock = &clock;
        services.userData = &user;
        services.storageKeys = &keys;
        services.restDomain = std::string(kBase);
        services.appVersion = options_.appVersion;
        services.uniqueID = [] { return std::string("device-1"); };
        services.addManagers = [this](KAVOPlatformParts& p) { Wire(p); };

        // connector stays null in this case, so Load must not be called on such a rig.
        if (!options_.connector)
            return;
        engine::GameObject& game = engine.GetScene().CreateObject("Game");
        connector = &game.AddComponent<KAVOPlatformGameConnector>(Settings(), Template());
    }

    // The product settings of the rig's game.
    static KAVOPlatformGameConnector::Settings Settings() {
        KAVOPlatformGameConnector::Settings settings;
        settings.productName = std::string(kProduct);
        settings.gameName = "numbrawl";
        settings.scoreEvent = "numbrawl-score";
        settings.interstitialEvent = "numbrawl-interstitial";
        settings.spendEvent = "numbrawl-spend";
        // The three placements get three different choices. Tests that close a game-over ad report
        // an INTERSTITIAL to match this one.
        settings.adUnitOnGameOver = AdUnitChoice::INTERSTITIAL_ONLY;
        settings.adUnitOnSecondChances = AdUnitChoice::REWARDVIDEO_ONLY;
        settings.adUnitOnMidGame = AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL;
        return settings;
    }

    // The platform's template over the rig's services.
    KAVOPlatformGameConnector::PlatformTemplate Template() {
        // Wire sets facade while the build is still running; parts is filled only when the build
        // returns. Both stay in the rig so that tests can reach the objects behind the facade.
        return [this](engine::GameObject& parent) -> PlatformFacade* {
            parts = BuildKAVOPlatform(parent, services);
            return parts.facade;
        };
    }

    // The connector's handlers are static and capture this rig. Left in place, they would outlive
    // it and write to a destroyed log, and the next test would find them set.
    ~PlatformRig() {
        KAVOPlatformGameConnector::ClearHandlers();
        engine::Log::SetConsoleEcho(true);
    }

    // Loads the platform through the connector, as the game does.
    void Load() {
        // The game's callbacks write to the same log as the fakes, under the prefix "game.", so
        // the order between game and platform calls can be checked.
        connector->LoadPlatform(
            {}, [this] { log.Add("game.OnPlatformOpened"); },
            [this] { log.Add("game.OnPlatformClosed"); },
            [this] { log.Add("game.OnPauseButtonClicked"); },
            [this](const std::string& code) { log.Add("game.OnLocalizationChange:" + code); },
            [this](bool allowed) {
                log.Add(std::string("game.OnGameInteractionsAllowed:") +
                        (allowed ? "true" : "false"));
            });
    }

    // A signed-in member with a back-end ID (after the platform has loaded).
    void SignInMember(int32_t userID = 7) {
        // Fills the account data directly; no request is sent and the authentication fake is not
        // asked.
        user.SetUserData("id-token", "player@example.com", "");
        user.UserID(userID);
    }
    void BecomeGuest() { user.ClearUserData(); }

    void Step(int frames = 1) { runner.Step(frames); }
    void StepSeconds(double seconds) { runner.StepSeconds(seconds); }

    // Paths of every request sent so far, without the base.
    std::vector<std::string> SentPaths() const {
        std::vector<std::string> paths;
        // The rfind from position 0 is a prefix test: the base is cut off where it leads the URL,
        // and any other URL is listed whole.
        for (const auto& r : transport.Sent())
            paths.push_back(r.url.rfind(std::string(kBase), 0) == 0 ? r.url.substr(kBase.size())
                                                                    : r.url);
        return paths;
    }
    std::string PendingPath(size_t i = 0) const {
        // Cuts off the base without checking for it, so the request must go to the rig's back end.
        // Assert PendingCount first, since i has to be a pending request.
        return transport.Pending(i).url.substr(kBase.size());
    }

    // The app goes to the background and comes back.
    void PauseAndResume() {
        // A frame runs after each change, so the pause and the resume are each followed by an
        // engine update before the test goes on.
        engine.SetApplicationPaused(true);
        Step();
        engine.SetApplicationPaused(false);
        Step();
    }

  private:
    // Runs in the middle of the platform's build. Some fakes serve several parts and must be given
    // to each of them: panels go to three, the balance to four.
    void Wire(KAVOPlatformParts& p) {
        KAVOPlatformManager& f = *p.facade;
        if (options_.tokens)
            f.SetTokensManager(&tokens);
        if (options_.tokenEvents)
            f.SetTokenEventsManager(&tokenEvents);
        if (options_.ads)
            f.SetAdManager(&ads);
        if (options_.panels) {
            f.SetPanelManager(&panels);
            p.systemManager->SetPanelManager(&panels);
            p.responseHandler->SetPanelManager(&panels);
        }
        if (options_.popUps) {
            f.SetPopUpManager(&popUps);
            p.systemManager->SetPopUpManager(&popUps);
        }
        if (options_.ui)
            f.SetPlatformUIController(&ui);
        if (options_.analytics)
            f.SetAnalytics(&analytics);
        if (options_.balance) {
            f.SetBalanceDataManager(&balance);
            p.systemManager->SetBalanceDataManager(&balance);
            p.responseHandler->SetBalanceDataManager(&balance);
            p.restAPI->SetBalanceDataManager(&balance);
        }
        if (options_.auth) {
            // One fake stands behind both interfaces, the sign-in manager and the sign-in status.
            f.SetAuthenticationManager(&auth);
            f.SetAuthServiceStatus(&auth);
        }
        if (options_.crossPromo)
            p.systemManager->SetCrossPromoInventory(&crossPromo);
        facade = p.facade;
    }

    // Declared ahead of the public members because helper's initialiser reads appVersion from it.
    Options options_;

  public:
    // The log comes first because every fake below writes to it. The log and the fakes also stand
    // before the engine, so they are destroyed after the scene whose components point to them.
    CallLog log;
    FakeTokensManager tokens{log};
    FakeTokenEventsManager tokenEvents{log};
    FakeAdManager ads{log};
    FakePanelManager panels{log};
    FakePopUpManager popUps{log};
    FakeUIController ui{log};
    FakeAnalytics analytics{log};
    FakeBalance balance{log};
    FakeAuthentication auth{log};
    FakeCrossPromoInventory crossPromo{log};

    engine::FakeClock clock;
    engine::Engine engine{clock};
    // One frame is 1/64 s, so Step(20) covers about 0.31 s.
    engine::HeadlessRunner runner{engine, 1.0 / 64.0, &clock};
    engine::FakeHttpTransport transport;
    engine::Http http{engine, transport};
    engine::MemoryPrefs store;
    // The same pair ciphers the stored preferences and the secret handed to helper, and has to be
    // declared before both.
    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    ProtectedPreferences prefs{store, keys};
    UserAccountData user{prefs};
    NetworkHelper helper;
    KAVOPlatformServices services;
    KAVOPlatformParts parts;
    KAVOPlatformGameConnector* connector = nullptr;
    KAVOPlatformManager* facade = nullptr;
};

// Product information as the back end sends it.
inline std::string ProductInfoBody(std::string_view version = "1.0.0", float factor = 1.5f,
                                   std::string_view potStart = "2023-11-14T00:00:00.000Z",
                                   std::string_view potEnd = "2023-11-21T00:00:00.000Z") {
    // The default version equals the rig's app version, so the version gate stays open, and the
    // default factor differs from the platform's initial 1.0, so a test can see that it arrived.
    // The texts go in unescaped and must not contain quotes.
    return "{\"score_event_factor\":" + std::to_string(factor) + ",\"version_android\":\"" +
           std::string(version) + "\",\"time\":\"\",\"kavo_ad_ids_android\":\"\"," +
           "\"free_stuff_ids_android\":\"\",\"pot\":{\"start_date\":\"" + std::string(potStart) +
           "\",\"end_date\":\"" + std::string(potEnd) + "\",\"total_pot\":0,\"pot_remaining\":0}}";
}

// The message is itself a dictionary of twelve languages, written with single quotes so that it
// fits into a JSON string without escapes.
inline constexpr std::string_view kEarningOnBody =
    R"({"credit_earning_active":1,"credit_earning_message":"{'en': 'Earning is on.', 'fr': 'Oui', 'de': 'Ja', 'it': 'Si', 'ja': 'Hai', 'ko': 'Ne', 'pt': 'Sim', 'ru': 'Da', 'es': 'Si', 'th': 'Chai', 'zhcn': 'Shi', 'zhtw': 'Shi'}"})";

}  // namespace kavo::testing
