#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AuthFakes.h"
#include "LocalDevServer.h"
#include "SteppedTransport.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/services/Http.h"
#include "engine/services/SqlitePrefs.h"
#include "platform/account/AuthServiceClient.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/auth/AuthenticationManager.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/KAVOPlatformGameConnector.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/KAVOPlatformPrefab.h"
#include "platform/rest/NetworkHelper.h"
#include "tests/platform/LogCapture.h"

namespace kavo::testing {

inline constexpr std::string_view kProduct = "numbrawl-1";

// A subscription to one of FirebaseManager's events for the life of the object.
template <class... Args>
class Listening {
  public:
    Listening(engine::Event<Args...>& event, typename engine::Event<Args...>::Handler handler)
        : event_(event), token_(event.Subscribe(std::move(handler))) {}
    ~Listening() { event_.Unsubscribe(token_); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

  private:
    engine::Event<Args...>& event_;
    engine::EventToken token_;
};

// One run of the game, headless, against the devserver: the engine, the HTTP service over
// a stepped transport, the preference store in a data folder, the account record, the auth
// service client and, unless left out, the whole platform built by its template with the
// sign-in added, as the app builds it. The managers of the other subsystems are fakes.
//
// The network moves one exchange per Hop: every transfer's outcome shows in the frame after
// the one it was sent in, so a test knows in which frame each result arrives.
class AuthRig {
  public:
    struct Options {
        // The facade, the REST client and AuthenticationManager; otherwise FirebaseManager only.
        bool platform = true;
        bool panels = true;
        // The connectivity status, probing the devserver's health address.
        bool probe = false;
    };

    AuthRig(const LocalDevServer& server, const std::string& dataDir, Options options);
    AuthRig(const LocalDevServer& server, const std::string& dataDir)
        : AuthRig(server, dataDir, Options()) {}
    ~AuthRig();

    // The game loads the platform (platform rigs only).
    void Load();
    // Settles the network and runs one frame.
    void Hop();
    // Hops until `done` holds after a frame, at most `maxHops` times; returns done().
    bool RunUntil(const std::function<bool()>& done, int maxHops = 400);
    // Hops until the auth service client is ready.
    bool WaitUntilReady() {
        return RunUntil([this] { return firebase->Initialized(); });
    }
    uint64_t Frame() const { return engine.Time().frameCount; }

    Options options;
    CallLog log;
    FakePanels panels{log};
    FakePopUps popUps{log};
    FakeTokens tokens{log};
    FakeEventResponses responses{log};
    FakeSignUpAnalytics analytics{log};

    engine::SystemClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, 1.0 / 64.0};
    SteppedTransport transport;
    engine::Http http{engine, transport};
    std::unique_ptr<engine::SqlitePrefs> store;
    engine::StorageKeys keys{"auth-test-k1", "auth-test-iv2"};
    std::unique_ptr<ProtectedPreferences> prefs;
    std::unique_ptr<UserAccountData> user;
    std::unique_ptr<AuthServiceClient> client;
    std::unique_ptr<NetworkHelper> helper;
    KAVOPlatformServices services;
    KAVOPlatformParts parts;
    KAVOPlatformGameConnector* connector = nullptr;
    KAVOPlatformManager* facade = nullptr;
    FirebaseManager* firebase = nullptr;
    AuthenticationManager* authentication = nullptr;

  private:
    void Wire(KAVOPlatformParts& p);
};

}  // namespace kavo::testing
