/*
 * Times the two cryptographic jobs on fixed inputs: an AES-128-CBC and base64 round trip, and a
 * SHA-256 hex digest. Inputs are built before the timed loops, so only the transformations are
 * measured.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/services/Aes128Cbc.h"
#include "engine/services/Base64.h"
#include "engine/services/Sha256.h"

namespace engine {
namespace {

// Eight characters, each followed by a zero byte, fill the 16 bytes that AES-128 takes as a key;
// the vector below is laid out alike.
constexpr Aes128Cbc::Key kKey = {'k', 0, 'e', 0, 'y', 0, '-', 0, 't', 0, 'e', 0, 'x', 0, 't', 0};
constexpr Aes128Cbc::Iv kIv = {'s', 0, 'a', 0, 'l', 0, 't', 0, '-', 0, 't', 0, 'e', 0, 'x', 0};

// What a protected preference costs: encipher a 32-character text to base64 and back.
void BM_EncryptDecrypt32Chars(benchmark::State& state) {
    const std::string plain = "player.one@example.com/12345678";  // 32 characters
    for (auto _ : state) {
        std::string stored = Base64::Encode(Aes128Cbc::Encrypt(kKey, kIv, plain));
        auto cipher = Base64::Decode(stored);
        auto back = Aes128Cbc::Decrypt(kKey, kIv, cipher.Value());
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_EncryptDecrypt32Chars);

void BM_Sha256HexOfRequestDigestInput(benchmark::State& state) {
    // 10 + 200 + 6 + 65 = 281 bytes, which SHA-256 pads to five 64-byte blocks.
    const std::string input = "1720105509" + std::string(200, 'b') + "secret" +
                              "https://api.example.com/v1/user/me/conversionsandpayouts?limit=10";
    for (auto _ : state)
        benchmark::DoNotOptimize(Sha256::Hex(input));
}
BENCHMARK(BM_Sha256HexOfRequestDigestInput);

}  // namespace
}  // namespace engine
