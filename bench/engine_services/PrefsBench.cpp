/*
 * Times reads and writes of a SqlitePrefs store on disk. Each benchmark builds its own BenchStore,
 * which opens a database in a temporary folder and fills it before the timed loop starts, then
 * deletes the folder at the end. Only the work inside the state loop is timed.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/services/SqlitePrefs.h"

namespace engine {
namespace {

// A store in a fresh folder, with the keys the platform keeps, removed afterwards.
class BenchStore {
  public:
    BenchStore() {
        // The process id keeps two bench processes apart; within one process the path is the same
        // each time, so only one BenchStore may live at once.
        folder_ = std::filesystem::temp_directory_path() /
                  ("numbrawl-bench-prefs-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        prefs_ = std::move(SqlitePrefs::Open(folder_ / "prefs.db")).Value();
        // Letters wrap after 26, so key_17 holds 44 times 'R' and key_26 starts again at 'A'.
        for (int i = 0; i < 40; ++i) {
            prefs_->SetString("key_" + std::to_string(i), std::string(44, 'A' + i % 26));
        }
        prefs_->SetInt("nb_best", 42);
    }
    ~BenchStore() {
        // Lets go of the store before its folder is deleted beneath it.
        prefs_.reset();
        std::filesystem::remove_all(folder_);
    }
    SqlitePrefs& Prefs() { return *prefs_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<SqlitePrefs> prefs_;
};

void BM_PrefsGetString(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Prefs().GetString("key_17", ""));
}
BENCHMARK(BM_PrefsGetString);

void BM_PrefsGetInt(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Prefs().GetInt("nb_best", 0));
}
BENCHMARK(BM_PrefsGetInt);

// Each set is a durable (synchronous) commit, since the value changes every time.
void BM_PrefsSetInt(benchmark::State& state) {
    BenchStore store;
    int32_t value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Prefs().SetInt("nb_best", ++value));
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetString(benchmark::State& state) {
    BenchStore store;
    std::string value(44, 'x');
    int n = 0;
    for (auto _ : state) {
        // Overwrites one character a pass and keeps the length at 44: n = 44 returns to index 0
        // and writes 's', as 44 % 26 is 18.
        value[n % 44] = static_cast<char>('a' + n % 26);
        ++n;
        benchmark::DoNotOptimize(store.Prefs().SetString("lue_k", value));
    }
}
BENCHMARK(BM_PrefsSetString)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
