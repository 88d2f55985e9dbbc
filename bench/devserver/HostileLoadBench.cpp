// An honest client beside hostile ones: 200 connections that sent one request and then sit
// idle, and 40 that send a request head one byte a second, both reconnecting whenever the
// server drops them. The honest client sends signed GET /v1/system requests one after the
// other, each on a new connection, and its latency is what is measured. A request that gets
// no answer within two seconds counts as a failure (and at two seconds in the figures).
// Goal: a p99 under 50 ms and no failures (figures in README.md).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "RawConnection.h"
#include "SignedClient.h"
#include "devserver/DevServer.h"

namespace {

using namespace std::chrono_literals;

constexpr int kIdle = 200;
constexpr int kSlow = 40;
constexpr auto kMeasure = 8s;  // longer than the server's idle and request limits

const char* kHealth = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
const char* kSlowHead = "GET /health HTTP/1.1\r\nHost: x\r\n";

// Holds the hostile connections open until stopped, reopening each one the server closes.
class Attack {
  public:
    explicit Attack(int port) : port_(port) {
        for (int i = 0; i < kIdle; ++i)
            idle_.push_back(OpenIdle());
        for (int i = 0; i < kSlow; ++i)
            slow_.push_back(OpenSlow());
        feeder_ = std::thread([this] { Feed(); });
    }
    ~Attack() {
        stop_ = true;
        feeder_.join();
    }
    int Reopened() const { return reopened_.load(); }

  private:
    devtest::RawConnection OpenIdle() {
        devtest::RawConnection c(port_);
        c.Send(kHealth);
        c.ReadStatus(2s);
        return c;
    }
    devtest::RawConnection OpenSlow() {
        devtest::RawConnection c(port_);
        c.Send(kSlowHead);
        return c;
    }
    void Feed() {
        while (!stop_) {
            for (auto& c : slow_) {
                if (!c.Send("X")) {
                    c = OpenSlow();
                    ++reopened_;
                }
            }
            for (auto& c : idle_) {
                if (c.PeerClosed()) {
                    c = OpenIdle();
                    ++reopened_;
                }
            }
            for (int i = 0; i < 10 && !stop_; ++i)
                std::this_thread::sleep_for(100ms);
        }
    }

    int port_;
    std::vector<devtest::RawConnection> idle_;
    std::vector<devtest::RawConnection> slow_;
    std::atomic<bool> stop_{false};
    std::atomic<int> reopened_{0};
    std::thread feeder_;
};

void BM_HonestClientUnderAttack(benchmark::State& state) {
    std::string dir =
        (std::filesystem::temp_directory_path() / "kavo-devserver-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto settings =
        devserver::DevServerSettings::FromFile(NUMBRAWL_ASSET_DIR "/devserver/devserver.json");
    settings.dataDir = dir;
    settings.port = 0;
    settings.accessLog = "off";
    {
        devserver::DevServer server(settings);
        server.Start();
        devtest::SignedClient signer(server.Origin(), settings.digestSecret);
        std::vector<double> latencies;
        int failures = 0;
        int reopened = 0;
        for (auto _ : state) {
            Attack attack(server.Port());
            const auto end = std::chrono::steady_clock::now() + kMeasure;
            while (std::chrono::steady_clock::now() < end) {
                auto request = signer.Request("GET", "/v1/system");
                httplib::Headers headers;
                for (const auto& [name, value] : signer.Headers(request))
                    headers.emplace(name, value);
                httplib::Client http(server.Origin());
                http.set_connection_timeout(2);
                http.set_read_timeout(2);
                const auto sent = std::chrono::steady_clock::now();
                auto result = http.Get("/v1/system", headers);
                const double millis = std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - sent)
                                          .count();
                const bool ok = result && result->status == 200;
                latencies.push_back(ok ? millis : std::max(millis, 2000.0));
                if (!ok)
                    ++failures;
                std::this_thread::sleep_for(5ms);
            }
            reopened = attack.Reopened();
        }
        server.Stop();
        std::sort(latencies.begin(), latencies.end());
        auto at = [&](double q) {
            return latencies[static_cast<size_t>(q * static_cast<double>(latencies.size() - 1))];
        };
        state.counters["requests"] = static_cast<double>(latencies.size());
        state.counters["failures"] = failures;
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = latencies.back();
        state.counters["reconnects"] = reopened;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_HonestClientUnderAttack)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
