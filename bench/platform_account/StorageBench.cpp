/*
 * Times encrypted storage at several levels: single-value holders, whole texts, and the account
 * record loaded through ProtectedPreferences; the e-mail matcher is timed beside them. Data to be
 * read or matched is prepared before the timed loops. All but the matcher share one pair of keys.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/services/EncryptedVariable.h"
#include "engine/services/Encryption.h"
#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/EmailAddressMatcher.h"

namespace {

// Writing and reading must use the same pair, or the stored values could not be read back.
const engine::StorageKeys kKeys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};

// A holder read every frame (the game reads its clock and score holders each frame).
void BM_HolderReadFloat(benchmark::State& state) {
    // The holder takes its value as text; the type given here matches the GetDecryptedFloat call
    // below.
    engine::EncryptedVariable time(engine::ENCRYPTTYPE::FLOAT, kKeys);
    time.Encrypt("42.125");
    for (auto _ : state)
        benchmark::DoNotOptimize(time.GetDecryptedFloat());
}
BENCHMARK(BM_HolderReadFloat);

void BM_HolderWriteInt(benchmark::State& state) {
    engine::EncryptedVariable score(engine::ENCRYPTTYPE::INT, kKeys);
    int i = 0;
    // Making the number's text is part of the measured time.
    for (auto _ : state)
        score.Encrypt(std::to_string(++i));
}
BENCHMARK(BM_HolderWriteInt);

void BM_EncryptText(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Encryption::Encrypt(kKeys.key1, kKeys.key2, text));
    // Counts plain bytes, not the encrypted length, so the rate compares directly with
    // BM_DecryptText.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncryptText)->Arg(16)->Arg(1024)->Arg(64 * 1024);

void BM_DecryptText(benchmark::State& state) {
    const std::string stored =
        engine::Encryption::Encrypt(kKeys.key1, kKeys.key2,
                                    std::string(static_cast<size_t>(state.range(0)), 'x'))
            .Value();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Encryption::Decrypt(kKeys.key1, kKeys.key2, stored));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecryptText)->Arg(16)->Arg(1024)->Arg(64 * 1024);

// The start-up load of the account record from a full store.
void BM_LoadLastUserValues(benchmark::State& state) {
    engine::MemoryPrefs store;
    kavo::ProtectedPreferences prefs(store, kKeys);
    {
        // The block ends the writer before timing starts, so the accounts below get their values
        // only through prefs.
        kavo::UserAccountData writer(prefs);
        writer.SetUserData(std::string(900, 't'), "player@example.com", "", true);
        writer.SetRefreshToken(std::string(200, 'r'));
        writer.SetLastIOTAEntry(std::string(90, 'A'));
        writer.SetLastCashEmailEntry("cash@example.com");
        writer.SetNewLanguageChoice(3, "fr");
    }
    for (auto _ : state) {
        // A new account each pass keeps values loaded earlier from helping; its construction is
        // timed too.
        kavo::UserAccountData account(prefs);
        account.LoadLastUserValues();
        benchmark::DoNotOptimize(account.UserToken());
    }
}
BENCHMARK(BM_LoadLastUserValues);

void BM_EmailMatcher(benchmark::State& state) {
    // The domain part adds 12 characters, so an argument of 16 gives 28 bytes, which is why the
    // rate uses address.size().
    const std::string address =
        std::string(static_cast<size_t>(state.range(0)), 'a') + "@example.com";
    for (auto _ : state)
        benchmark::DoNotOptimize(kavo::EmailAddressMatcher::Matches(address));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(address.size()));
}
BENCHMARK(BM_EmailMatcher)->Arg(16)->Arg(100 * 1024);

}  // namespace
