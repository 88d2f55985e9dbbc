#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/Http.h"
#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/KAVOPlatformGameConnector.h"
#include "platform/facade/GamePlayTracker.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/KAVOPlatformPrefab.h"
#include "platform/facade/LevelGameCompletedData.h"
#include "platform/rest/NetworkHelper.h"

namespace {

const engine::StorageKeys kKeys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};

// One fresh game play ID: 32 characters drawn from the system's cryptographic generator.
void BM_GenerateGamePlayID(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kavo::GamePlayTracker::GenerateRandomGamePlayID());
}
BENCHMARK(BM_GenerateGamePlayID);

// What a running game costs the tracker each frame: the elapsed time is deciphered, added
// to and enciphered again.
void BM_TrackerFrame(benchmark::State& state) {
    kavo::GamePlayTracker tracker(kKeys);
    tracker.StartTrackingNewGame();
    for (auto _ : state) {
        tracker.AddElaspsedGameTime(1.0f / 60.0f);
        benchmark::DoNotOptimize(tracker.GamePlayTime());
    }
}
BENCHMARK(BM_TrackerFrame);

// A max-score game of a level: the count goes up and the archive of 20 levels is saved.
void BM_ArchiveSave(benchmark::State& state) {
    engine::MemoryPrefs store;
    kavo::ProtectedPreferences prefs(store, kKeys);
    kavo::LevelGameCompletedData archive(prefs);
    for (int level = 1; level <= 20; ++level)
        archive.AddNewMaxScore(level);
    int level = 0;
    for (auto _ : state)
        archive.AddNewMaxScore(1 + (level++ % 20));
}
BENCHMARK(BM_ArchiveSave);

// One frame of a game with the whole platform loaded: the game reports its time and score
// and the engine runs the platform's per-frame work.
void BM_PlatformFrame(benchmark::State& state) {
    engine::Log::SetConsoleEcho(false);
    engine::FakeClock clock;
    engine::Engine engine(clock);
    engine::FakeHttpTransport transport;
    engine::Http http(engine, transport);
    engine::MemoryPrefs store;
    kavo::ProtectedPreferences prefs(store, kKeys);
    kavo::UserAccountData user(prefs);
    kavo::NetworkHelper helper(
        kKeys, engine::Encryption::Encrypt(kKeys.key1, kKeys.key2, "s").Value(), "1.0.0",
        [] { return std::string("numbrawl-1"); }, clock);
    kavo::KAVOPlatformServices services;
    services.http = &http;
    services.networkHelper = &helper;
    services.clock = &clock;
    services.userData = &user;
    services.storageKeys = &kKeys;
    services.restDomain = "http://127.0.0.1:8787/v1";
    services.appVersion = "1.0.0";
    kavo::KAVOPlatformGameConnector::Settings settings;
    settings.productName = "numbrawl-1";
    auto& connector =
        engine.GetScene().CreateObject("Game").AddComponent<kavo::KAVOPlatformGameConnector>(
            settings, [&](engine::GameObject& parent) -> kavo::PlatformFacade* {
                return kavo::BuildKAVOPlatform(parent, services).facade;
            });
    connector.LoadPlatform({}, {}, {}, {}, {}, {});
    connector.StartNewGamePlay(0);
    float time = 0.0f;
    int64_t score = 0;
    for (auto _ : state) {
        time += 1.0f / 64.0f;
        connector.UpdateGameData(time, ++score);
        engine.StepFrame(1.0 / 64.0);
    }
    kavo::KAVOPlatformGameConnector::ClearHandlers();
}
BENCHMARK(BM_PlatformFrame);

}  // namespace
