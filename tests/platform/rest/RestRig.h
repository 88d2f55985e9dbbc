#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "RecordingCollaborators.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/Encryption.h"
#include "engine/services/Http.h"
#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/TimeManager.h"
#include "platform/rest/NetworkHelper.h"
#include "platform/rest/NetworkStatus.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequestDataResponseHandler.h"
#include "platform/rest/WebRequester.h"

namespace kavo::testing {

inline constexpr std::string_view kRigSecret = "rig-digest-secret-0123456789abcdef";
inline constexpr std::string_view kRigKey1 = "rig-storage-key";
inline constexpr std::string_view kRigKey2 = "rig-storage-iv";
inline constexpr std::string_view kRigDevice = "6f1c3a52-2b8e-4d1a-9a3e-0c7d5b9e4f21";
inline constexpr std::string_view kRigProduct = "numbrawl-1";
inline constexpr std::string_view kRigAppVersion = "1.0.0";

inline std::string RigSecretCipherText() {
    return engine::Encryption::Encrypt(kRigKey1, kRigKey2, kRigSecret).Value();
}

// The whole REST client wired in one scene, as the platform wires it: the timer manager, the
// requester, the response handler, the connectivity status and the call catalogue, with an
// account record over an in-memory store and every other collaborator recorded.
//
// With no transport given it speaks real HTTP through libcurl (for a loopback server);
// frames then run in real time. Game time and the fake wall clock move together.
class RestRig {
  public:
    struct Options {
        std::string base;
        std::string probeUrl;  // empty: no connectivity status
        engine::HttpTransport* transport = nullptr;
        engine::HttpSettings httpSettings{};
        double probeTimeoutSeconds = 5.0;
    };

    explicit RestRig(Options options)
        : options_(std::move(options)),
          http(engine, options_.transport ? *options_.transport : curl, options_.httpSettings),
          keys{std::string(kRigKey1), std::string(kRigKey2)},
          prefs(store, keys),
          user(prefs),
          helper(
              keys, RigSecretCipherText(), std::string(kRigAppVersion),
              [] { return std::string(kRigProduct); }, clock) {
        engine::Scene& scene = engine.GetScene();
        engine::GameObject& root = scene.CreateObject("KAVOPlatform");
        timeManager = &root.AddComponent<TimeManager>();
        timeManager->SetWallClock(clock);
        requester =
            &root.AddComponent<WebRequester>(http, helper, [] { return std::string(kRigDevice); });
        handler = &root.AddComponent<WebRequestDataResponseHandler>();
        api = &root.AddComponent<RESTAPIConnector>(RESTURL(options_.base));
        if (!options_.probeUrl.empty()) {
            network = &root.AddComponent<NetworkStatus>(http, options_.probeUrl,
                                                        options_.probeTimeoutSeconds);
        }

        requester->SetUserData(&user);
        requester->SetResponseHandler(handler);
        requester->SetNetworkStatus(network);
        requester->SetSystemManager(&fakes);
        requester->SetAnalytics(&fakes);
        requester->SetTimeManager(timeManager);

        handler->SetUserData(&user);
        handler->SetRestAPI(api);
        handler->SetCheatDetector(&fakes);
        handler->SetStreaksInventory(&fakes);
        handler->SetPlatformEventResponseManager(&fakes);
        handler->SetPanelManager(&fakes);
        handler->SetSystemManager(&fakes);
        handler->SetBalanceDataManager(&fakes);
        handler->SetFirebaseManager(&fakes);
        handler->SetPlatformManager(&fakes);
        handler->SetClock(&clock);

        api->SetWebRequester(requester);
        api->SetNetworkStatus(network);
        api->SetSystemManager(&fakes);
        api->SetBalanceDataManager(&fakes);
    }

    // Signs the user in as a member with this ID token (empty: none) and user ID.
    void SignInMember(std::string token = "id-token-abc", int32_t userID = 7) {
        user.SetUserData(token, "player@example.com", "");
        user.SetRefreshToken("refresh-xyz");
        user.UserID(userID);
    }

    // Steps frames until `done` or the limit in real time; sleeps a little between frames
    // when speaking real HTTP. Returns done().
    bool StepUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            runner.Step();
            if (options_.transport == nullptr)
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    void Step(int frames = 1) { runner.Step(frames); }

  private:
    Options options_;

  public:
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, 1.0 / 64.0, &clock};
    engine::CurlHttpTransport curl;
    engine::Http http;
    engine::MemoryPrefs store;
    engine::StorageKeys keys;
    ProtectedPreferences prefs;
    UserAccountData user;
    NetworkHelper helper;
    RecordingCollaborators fakes;

    TimeManager* timeManager = nullptr;
    WebRequester* requester = nullptr;
    WebRequestDataResponseHandler* handler = nullptr;
    RESTAPIConnector* api = nullptr;
    NetworkStatus* network = nullptr;
};

}  // namespace kavo::testing
