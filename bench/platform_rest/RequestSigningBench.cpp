/*
 * Times the preparation of signed back-end requests, first whole and then in parts; nothing is
 * sent. The credit post writes its records as JSON, gets its URL, has the helper make headers from
 * both and packs everything into a transfer request. The paged get hands the same helper to a
 * request object that prepares its own headers. Two smaller benchmarks time the secret check and
 * the digest alone, so their share of the whole can be read off. Fixtures are built before the
 * loops, so their set-up is not measured.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/services/Encryption.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/JsonRecordWriter.h"
#include "platform/rest/AddTokensData.h"
#include "platform/rest/GetWebRequest.h"
#include "platform/rest/NetworkHelper.h"
#include "platform/rest/RESTURL.h"

namespace {

// What one request costs before it goes out: the body, the URL, the header set (the secret
// deciphered, the digest made) and the transfer's header list.
struct Signing {
    engine::SystemClock clock;
    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    // Members are initialised in declaration order, so `clock` and `keys` must stay above the
    // helper, which is built from them. The secret is enciphered here with the same keys the
    // helper is given.
    kavo::NetworkHelper helper{keys,
                               engine::Encryption::Encrypt(
                                   keys.key1, keys.key2, "kavo-devserver-development-digest-secret")
                                   .Value(),
                               "1.0.0", [] { return std::string("numbrawl-1"); }, clock};
    kavo::RESTURL urls{"https://api.example.com/v1"};
    // Two records in one body, sharing the play ID and differing in amount and type.
    std::vector<kavo::AddTokensData> credit{{12, "numbrawl-1", "numbrawl", "score_event",
                                             "a1b2c3d4-e5f6a7b8-c9d0e1f2-a3b4c5d6", 42, 11},
                                            {1, "numbrawl-1", "numbrawl", "interstitial",
                                             "a1b2c3d4-e5f6a7b8-c9d0e1f2-a3b4c5d6", 42, 1}};
};

engine::HttpRequest ToTransfer(engine::HttpMethod method, std::string url,
                               const kavo::NetworkHeaders& headers, std::string body) {
    engine::HttpRequest request;
    request.method = method;
    request.url = std::move(url);
    request.headers.reserve(headers.size());
    for (const auto& h : headers) {
        // A header without a value is left out altogether, not sent empty, so the reserved size is
        // an upper limit.
        if (h.value)
            request.headers.emplace_back(h.name, *h.value);
    }
    request.body = std::move(body);
    return request;
}

void BM_BuildAndSignCreditPost(benchmark::State& state) {
    Signing s;
    for (auto _ : state) {
        std::string body = engine::JsonRecordWriter::Write(s.credit);
        std::string url = s.urls.GetURL(kavo::REST::ADD_KAVO_TOKENS);
        // The headers are made from the finished URL and body, so both must still be intact here;
        // they are moved away only in the next step.
        kavo::NetworkHeaders headers =
            s.helper.GetNetworkHeader(nullptr, "eyJhbGciOiJSUzI1NiJ9.payload.sig",
                                      "6f1c3a52-2b8e-4d1a-9a3e-0c7d5b9e4f21", url, body);
        engine::HttpRequest request =
            ToTransfer(engine::HttpMethod::Post, std::move(url), headers, std::move(body));
        benchmark::DoNotOptimize(request);
    }
}
BENCHMARK(BM_BuildAndSignCreditPost);

void BM_BuildAndSignPagedGet(benchmark::State& state) {
    Signing s;
    for (auto _ : state) {
        // A new request for each pass, since fields and headers belong to the object. The fields
        // are added before `Start`, which prepares the headers; limit 10 with offset 20 is the
        // third page of ten.
        kavo::GetWebRequest get(kavo::REST::GET_TRANSACTIONS_LIST,
                                s.urls.GetURL(kavo::REST::GET_TRANSACTIONS_LIST));
        get.AddField("limit", "10");
        get.AddField("offset", "20");
        get.Start("eyJhbGciOiJSUzI1NiJ9.payload.sig", "6f1c3a52-2b8e-4d1a-9a3e-0c7d5b9e4f21",
                  s.helper);
        benchmark::DoNotOptimize(get.headers());
    }
}
BENCHMARK(BM_BuildAndSignPagedGet);

// The parts, to see where the time goes.
void BM_DecipherSecretOnly(benchmark::State& state) {
    Signing s;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.helper.CheckDigestSecret());
}
BENCHMARK(BM_DecipherSecretOnly);

void BM_DigestOnly(benchmark::State& state) {
    // A fixed body of 180 characters and a fixed time text keep the input the same in each pass.
    // The secret is passed in plain, so no deciphering is counted.
    const std::string body(180, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(kavo::NetworkHelper::Digest(
            "1720105509", body, "kavo-devserver-development-digest-secret",
            "https://api.example.com/v1/credit"));
    }
}
BENCHMARK(BM_DigestOnly);

}  // namespace
