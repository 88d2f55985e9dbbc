#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Aes128Cbc.h"
#include "engine/services/Base64.h"
#include "engine/services/CryptoLibrary.h"
#include "engine/services/SecureRandom.h"
#include "engine/services/Sha256.h"

// Each case needs a process whose libcrypto is not loaded yet: the test program runs each in a
// process of its own under ctest; run by hand, give it one case with --gtest_filter.
namespace engine {
namespace {

constexpr Aes128Cbc::Key kKey = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
constexpr Aes128Cbc::Iv kIv = {0xf0, 0xe0, 0xd0, 0xc0, 0xb0, 0xa0, 0x90, 0x80,
                               0x70, 0x60, 0x50, 0x40, 0x30, 0x20, 0x10, 0x00};

// Every user of the library, with its known answer (as in CryptoTest).
void ExpectKnownAnswers() {
    EXPECT_EQ(Base64::Encode(Aes128Cbc::Encrypt(kKey, kIv, "a")), "BkdSYxI5YOL0BQuGg3YI2Q==");
    auto decoded = Base64::Decode("BkdSYxI5YOL0BQuGg3YI2Q==");
    ASSERT_TRUE(decoded);
    auto plain = Aes128Cbc::Decrypt(kKey, kIv, decoded.Value());
    ASSERT_TRUE(plain) << plain.Error();
    EXPECT_EQ(std::string(plain.Value().begin(), plain.Value().end()), "a");
    EXPECT_EQ(Sha256::Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::array<uint8_t, 32> random{};
    SecureRandom::Fill(random);
    EXPECT_NE(random, (std::array<uint8_t, 32>{}));
}

// The program's own order: the loader thread starts and the main thread (and others) use the
// library before it has finished, so that they wait for the one load in progress.
TEST(CryptoLibrary, UseWhileTheBackgroundLoadRunsWaitsForThatLoad) {
    CryptoLibrary::LoadInBackground();
    CryptoLibrary::LoadInBackground();  // starts no second loader
    std::vector<const CryptoLibrary*> seen(4, nullptr);
    {
        std::vector<std::jthread> users;
        for (size_t i = 1; i < seen.size(); ++i) {
            users.emplace_back([&seen, i] {
                seen[i] = CryptoLibrary::Get();
                ExpectKnownAnswers();
            });
        }
        ExpectKnownAnswers();
        seen[0] = CryptoLibrary::Get();
    }
    CryptoLibrary::FinishBackgroundLoad();
    CryptoLibrary::FinishBackgroundLoad();  // nothing left to wait for

    const CryptoLibrary* library = CryptoLibrary::Get();
    ASSERT_NE(library, nullptr) << CryptoLibrary::LoadError();
    EXPECT_TRUE(CryptoLibrary::LoadError().empty());
    EXPECT_NE(library->aes128Cbc, nullptr);
    EXPECT_NE(library->sha256, nullptr);
    for (const CryptoLibrary* other : seen)
        EXPECT_EQ(other, library);
    ExpectKnownAnswers();
}

// A tool that never starts the loader loads on first use; starting it afterwards finds the
// library loaded and leaves the fetched algorithms as they are.
TEST(CryptoLibrary, BackgroundLoadAfterFirstUseChangesNothing) {
    ExpectKnownAnswers();
    const CryptoLibrary* library = CryptoLibrary::Get();
    ASSERT_NE(library, nullptr) << CryptoLibrary::LoadError();
    const EVP_CIPHER* cipher = library->aes128Cbc;
    CryptoLibrary::LoadInBackground();
    CryptoLibrary::FinishBackgroundLoad();
    EXPECT_EQ(CryptoLibrary::Get(), library);
    EXPECT_EQ(library->aes128Cbc, cipher);
    ExpectKnownAnswers();
}

// Nothing was started: waiting returns at once and the library still loads on first use.
TEST(CryptoLibrary, FinishingWithoutABackgroundLoadReturnsAtOnce) {
    CryptoLibrary::FinishBackgroundLoad();
    ExpectKnownAnswers();
}

}  // namespace
}  // namespace engine
