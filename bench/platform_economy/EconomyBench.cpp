#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/economy/TokensManager.h"

namespace {

const engine::StorageKeys kKeys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};

// The award of a game below the maximum: the score times the factor, in single precision.
void BM_ScoreTokensBelowMaximum(benchmark::State& state) {
    engine::MemoryPrefs store;
    kavo::ProtectedPreferences prefs(store, kKeys);
    kavo::TokensManager tokens(kKeys, prefs);
    tokens.GameOver(40, 3);
    int64_t score = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tokens.ScoreTokens(score, 1.5f));
        score = score % 60 + 1;
    }
}
BENCHMARK(BM_ScoreTokensBelowMaximum);

// A game without levels above the maximum: capped, nothing recorded.
void BM_ScoreTokensCappedWithoutLevel(benchmark::State& state) {
    engine::MemoryPrefs store;
    kavo::ProtectedPreferences prefs(store, kKeys);
    kavo::TokensManager tokens(kKeys, prefs);
    tokens.GameOver(250, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(tokens.ScoreTokens(250, 1.0f));
}
BENCHMARK(BM_ScoreTokensCappedWithoutLevel);

// A maximum-score game of a level: the repeat reduction, which also records the game in the
// enciphered per-level archive (so it includes that save).
void BM_ScoreTokensLevelReduction(benchmark::State& state) {
    engine::MemoryPrefs store;
    kavo::ProtectedPreferences prefs(store, kKeys);
    kavo::TokensManager tokens(kKeys, prefs);
    int32_t level = 0;
    for (auto _ : state) {
        tokens.GameOver(100, 1 + (level++ % 20));
        benchmark::DoNotOptimize(tokens.ScoreTokens(100, 1.0f));
    }
}
BENCHMARK(BM_ScoreTokensLevelReduction);

// One credit request kept on the device and dropped again once answered: the score and ad
// records of one game play, on a database file in the temporary folder (each statement is
// its own durable transaction).
void BM_PendingCreditKeepAndDrop(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("numbrawl-bench-pending-credits-" + std::to_string(getpid()) + ".db");
    auto removeFiles = [&path] {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
    };
    removeFiles();
    {
        auto opened = kavo::PendingCreditStore::Open(path);
        if (!opened.Ok()) {
            state.SkipWithError(opened.Error().c_str());
            return;
        }
        kavo::PendingCreditStore credits = std::move(opened.Value());
        const std::string id(32, 'a');
        const std::vector<kavo::AddTokensData> records = {
            {18, "numbrawl-1", "numbrawl", "numbrawl-score", id, 40, 12},
            {1, "numbrawl-1", "numbrawl", "numbrawl-interstitial", id, 40, 1},
        };
        for (auto _ : state) {
            if (!credits.Keep(7, records).Ok() || !credits.Drop(id).Ok()) {
                state.SkipWithError("keep or drop failed");
                break;
            }
        }
    }
    removeFiles();
}
BENCHMARK(BM_PendingCreditKeepAndDrop)->Unit(benchmark::kMicrosecond);

}  // namespace
