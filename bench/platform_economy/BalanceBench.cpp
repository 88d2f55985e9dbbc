// Loading the transaction list into the balance state: the balance panel opens with what the
// list replies brought, so 1,000 records must load, order and index well within a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/DateTime.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequestDataResponseHandler.h"

namespace {

constexpr int kRecords = 1000;
constexpr int kPage = 10;

// Page `page` of the back end's list, newest first: conversions and IOTA payouts, one
// record a minute back from 2026-12-26T12:00.
std::string PageJson(int page) {
    std::string json = R"({"count":)" + std::to_string(kRecords) + R"(,"records":[)";
    for (int i = page * kPage; i < (page + 1) * kPage; ++i) {
        const std::string created =
            engine::DateTime(engine::DateTime::FromParts(2026, 12, 26, 12).Utc() -
                             std::chrono::minutes(i))
                .ToIsoString();
        const bool payout = i % 3 == 0;
        if (i > page * kPage)
            json += ",";
        json += R"({"payout_id":")" + (payout ? "p" + std::to_string(i) : "") +
                R"(","credit_conversion_id":")" + (payout ? "" : "c" + std::to_string(i)) +
                R"(","type":")" + (payout ? "payout" : "credit_conversion") +
                R"(","currency_type":2,"iota_amount":106500,"iota_address":")" +
                (payout ? std::string(64, 'A') : "") + R"(","iota_message_id":")" +
                (payout ? std::string(64, 'f') : "") +
                R"(","credits":1000,"iota_value":490073,"cash_value":0.1,"status":1,)"
                R"("conversion_type":1,"created":")" +
                created + R"("})";
    }
    return json + "]}";
}

// The manager's own work: 1,000 records handed over newest first, as the pages bring them.
void BM_AddThousandTransactions(benchmark::State& state) {
    engine::Log::SetConsoleEcho(false);
    engine::FakeClock clock;
    std::vector<kavo::TransactionData> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        kavo::TransactionData& t = records[static_cast<size_t>(i)];
        t.transactionType = "credit_conversion";
        t.creditConversionID = "c" + std::to_string(i);
        t.currencyType = 2;
        t.credits = 1000;
        t.transactionTime = engine::DateTime::FromUtcTime(clock.UtcNow() - std::chrono::minutes(i));
        t.transactionUTCTime = t.transactionTime;
    }
    for (auto _ : state) {
        engine::Engine engine(clock);
        auto& balance = kavo::BalanceDataManager::Instance(engine.GetScene());
        balance.SetClock(&clock);
        for (const kavo::TransactionData& t : records)
            balance.AddTransactionData(t);
        benchmark::DoNotOptimize(balance.getTransactionDataFor(kRecords - 1));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AddThousandTransactions)->Unit(benchmark::kMillisecond);

// The whole load: 100 list replies read by the response handler into the balance state.
void BM_LoadThousandTransactionsFromReplies(benchmark::State& state) {
    engine::Log::SetConsoleEcho(false);
    engine::FakeClock clock;
    std::vector<std::string> pages;
    for (int page = 0; page < kRecords / kPage; ++page)
        pages.push_back(PageJson(page));
    for (auto _ : state) {
        engine::Engine engine(clock);
        engine::GameObject& rest = engine.GetScene().CreateObject("REST");
        auto& handler = rest.AddComponent<kavo::WebRequestDataResponseHandler>();
        auto& balance = kavo::BalanceDataManager::Instance(engine.GetScene());
        balance.SetClock(&clock);
        handler.SetBalanceDataManager(&balance);
        handler.SetClock(&clock);
        for (const std::string& page : pages)
            handler.OnTransactionsListSuccess(page);
        if (balance.getNumTransactions() != kRecords)
            state.SkipWithError("not every record was loaded");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadThousandTransactionsFromReplies)->Unit(benchmark::kMillisecond);

}  // namespace
