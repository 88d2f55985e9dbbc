// Load on the devserver's hottest path: 8 clients, each on its own keep-alive connection,
// posting signed credit requests (a score and an ad record) for distinct game plays, as
// fast as the server answers. Bounded: a fixed number of requests per client, loopback only.
// Goal, with argument 0: at least 5,000 credits/s and a p99 under 5 ms (figures in README.md).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "SignedClient.h"
#include "devserver/DevServer.h"

namespace {

// Together these make 8 x 1500 = 12,000 requests, and as many latency samples, in a run.
constexpr int kClients = 8;
constexpr int kRequestsPerClient = 1500;

// Four groups of eight characters joined by dashes, 35 characters in all. The caller owns the
// generator, so each id continues that caller's sequence.
std::string GamePlayId(std::mt19937_64& random) {
    static const char* kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (int group = 0; group < 4; ++group) {
        if (group > 0)
            id.push_back('-');
        for (int i = 0; i < 8; ++i)
            id.push_back(kChars[random() % 36]);
    }
    return id;
}

// Both records carry the same game play id, so one request credits a score of 25 and an ad worth 1
// to one play. The id goes in unescaped, which works because GamePlayId yields only letters,
// digits and dashes.
std::string CreditBody(const std::string& id) {
    return R"([{"num":25,"productName":"numbrawl-1","gameName":"Numbrawl","eventName":"numbrawl_score","gamePlayId":")" +
           id +
           R"(","gamePlayTime":61,"score":25},{"num":1,"productName":"numbrawl-1","gameName":"Numbrawl","eventName":"numbrawl_ad_watched","gamePlayId":")" +
           id + R"(","gamePlayTime":61,"score":1}])";
}

// Signs up one user outside the timed loop, lets the client threads post under that user's token,
// then merges their latencies into percentiles.
void BM_SignedCredits(benchmark::State& state) {
    std::string dir =
        (std::filesystem::temp_directory_path() / "kavo-devserver-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so from here on dir holds the real folder name.
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto settings =
        devserver::DevServerSettings::FromFile(NUMBRAWL_ASSET_DIR "/devserver/devserver.json");
    settings.dataDir = dir;
    // Port 0 leaves the choice of a free port to the system, so clients take the address from
    // server.Origin() after Start.
    settings.port = 0;
    settings.accessLog = "off";
    settings.passwordHashIterations = 1000;
    settings.fullSync = state.range(0) != 0;
    {
        devserver::DevServer server(settings);
        server.Start();
        auto up = devtest::PlainRequest(
            server.Origin(), "POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=bench",
            R"({"email":"bench@kavo.dev","password":"bench-pass","returnSecureToken":true})");
        // A reply without idToken gives an empty token here, while a body that is not JSON throws.
        const std::string token = nlohmann::json::parse(up.body).value("idToken", "");
        std::vector<double> latencies;
        double seconds = 0;
        std::atomic<int> failures{0};
        for (auto _ : state) {
            // One vector per client, sized before the threads start, lets each thread append to
            // its own without a lock.
            std::vector<std::vector<double>> perClient(kClients);
            const auto start = std::chrono::steady_clock::now();
            std::vector<std::thread> clients;
            for (int c = 0; c < kClients; ++c) {
                clients.emplace_back([&, c] {
                    // A fixed seed per client (17 for client 0, 7936 for client 1) gives each its
                    // own sequence of ids, the same from run to run.
                    std::mt19937_64 random(static_cast<uint64_t>(c) * 7919 + 17);
                    devtest::SignedClient signer(server.Origin(), settings.digestSecret);
                    signer.token = token;
                    httplib::Client http(server.Origin());
                    http.set_keep_alive(true);
                    http.set_url_encode(false);
                    http.set_tcp_nodelay(true);  // as libcurl does by default
                    for (int i = 0; i < kRequestsPerClient; ++i) {
                        auto request =
                            signer.Request("POST", "/v1/credit", CreditBody(GamePlayId(random)));
                        httplib::Headers headers;
                        for (const auto& [name, value] : signer.Headers(request)) {
                            // Post adds the content type from its last argument, so copying this
                            // one too would send the header twice.
                            if (name != "Content-Type")
                                headers.emplace(name, value);
                        }
                        // The clock starts after the body is built and signed, so a latency covers
                        // only the HTTP exchange.
                        const auto sent = std::chrono::steady_clock::now();
                        auto result =
                            http.Post("/v1/credit", headers, request.body, "application/json");
                        perClient[static_cast<size_t>(c)].push_back(
                            std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - sent)
                                .count());
                        // A result that tests false means no response arrived, so it must be
                        // checked before status is read.
                        if (!result || result->status != 200)
                            ++failures;
                    }
                });
            }
            // The vectors in perClient may be read only once every thread has been joined.
            for (auto& t : clients)
                t.join();
            // This holds the last pass only, while latencies gathers all passes; the rate below
            // relies on the benchmark being registered with one iteration.
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (auto& l : perClient)
                latencies.insert(latencies.end(), l.begin(), l.end());
        }
        server.Stop();
        std::sort(latencies.begin(), latencies.end());
        // Needs sorted, non-empty samples. With 12,000 of them, 0.99 x 11,999 = 11,879.01, which
        // truncates to index 11,879.
        auto at = [&](double q) {
            return latencies[static_cast<size_t>(q * static_cast<double>(latencies.size() - 1))];
        };
        state.counters["credits_per_s"] = static_cast<double>(latencies.size()) / seconds;
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = latencies.back();
        state.counters["failures"] = failures.load();
        if (failures.load() > 0)
            state.SkipWithError("some credits were refused");
    }
    // The server has gone out of scope by now, so its data folder can be removed. With an error
    // code, a failed removal does not throw.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Argument 0: commits survive a crash of the process (the default); 1: every commit also
// waits for the disk.
BENCHMARK(BM_SignedCredits)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
