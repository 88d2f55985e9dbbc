/*
 * Checks the AES-128-CBC, Base64, SHA-256 and random-byte helpers, mostly against answers produced
 * by another tool, so that a mistake shared by an encoder and its decoder still shows. Cipher text
 * is compared in Base64 form, which makes the AES known-answer test depend on Base64: when both
 * fail, look at Base64 first. Calls that can fail return a result that tests as true or false, and
 * its value is read only after that check. The tests share just the constant key and IV, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/Aes128Cbc.h"
#include "engine/services/Base64.h"
#include "engine/services/SecureRandom.h"
#include "engine/services/Sha256.h"

namespace engine {
namespace {

// Turns decoded bytes back into a string so they compare directly with the expected text; embedded
// zero bytes survive because the length comes from the iterators.
std::string Text(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

// Key 00 01 .. 0f and IV f0 e0 .. 00. Expected texts from
//   printf '%s' "$plain" | openssl enc -aes-128-cbc -K 000102030405060708090a0b0c0d0e0f
//       -iv f0e0d0c0b0a090807060504030201000 | base64 -w0
constexpr Aes128Cbc::Key kKey = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
constexpr Aes128Cbc::Iv kIv = {0xf0, 0xe0, 0xd0, 0xc0, 0xb0, 0xa0, 0x90, 0x80,
                               0x70, 0x60, 0x50, 0x40, 0x30, 0x20, 0x10, 0x00};

struct AesCase {
    std::string plain;
    std::string cipherBase64;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AesCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AesCase& c, std::ostream* os) {
    *os << '"' << c.plain << '"';
}

class AesKnownAnswer : public ::testing::TestWithParam<AesCase> {};

TEST_P(AesKnownAnswer, EncryptsAndDecryptsLikeOpenSslCommandLine) {
    const AesCase& c = GetParam();
    std::vector<uint8_t> cipher = Aes128Cbc::Encrypt(kKey, kIv, c.plain);
    EXPECT_EQ(Base64::Encode(cipher), c.cipherBase64);
    EXPECT_EQ(cipher.size() % 16, 0u);

    auto decoded = Base64::Decode(c.cipherBase64);
    ASSERT_TRUE(decoded) << decoded.Error();
    // Decrypts the table's cipher text, not the bytes encrypted above, so each direction is held
    // to the OpenSSL answer on its own.
    auto plain = Aes128Cbc::Decrypt(kKey, kIv, decoded.Value());
    ASSERT_TRUE(plain) << plain.Error();
    EXPECT_EQ(Text(plain.Value()), c.plain);
}

// The lengths sit around the 16-byte block: 0 and 15 bytes pad to one block (24 Base64
// characters), while 16 and 17 bytes need two (44 characters), because a full block is followed by
// a whole block of padding.
INSTANTIATE_TEST_SUITE_P(
    Vectors, AesKnownAnswer,
    ::testing::Values(AesCase{"", "ZDGZVhHAow9T3xcQz8Prdg=="},
                      AesCase{"a", "BkdSYxI5YOL0BQuGg3YI2Q=="},
                      AesCase{"0123456789abcde", "qaCEpTXEF9tMr0bDGpGcNg=="},
                      AesCase{"0123456789abcdef", "iMdSgdWmnfQidRx/a9fVet1VFmQIoc0U3bV7aebiYlM="},
                      AesCase{"0123456789abcdef0", "iMdSgdWmnfQidRx/a9fVeq1i7PdXDuJKZ4YdzNFS9qk="},
                      AesCase{"Grüße, 世界 ✓", "lAypnc7vA/D//lazHx/WLq7/bYSKeWGyqR2CjfGALEI="}),
    [](const ::testing::TestParamInfo<AesCase>& param) {
        // size() counts bytes, not characters, so the last text is named Plain19Bytes. Test names
        // must be unique, so a new case needs a length that is not used yet.
        return "Plain" + std::to_string(param.param.plain.size()) + "Bytes";
    });

// "hello" encrypts to one 16-byte block, so the inputs here have 0, 15 and 17 bytes. Zero is a
// multiple of 16 but is refused too, since even an empty text encrypts to one block.
TEST(Aes128Cbc, RefusesCipherTextThatIsNotWholeBlocks) {
    std::vector<uint8_t> cipher = Aes128Cbc::Encrypt(kKey, kIv, "hello");
    EXPECT_FALSE(Aes128Cbc::Decrypt(kKey, kIv, {}));
    EXPECT_FALSE(Aes128Cbc::Decrypt(kKey, kIv, std::span(cipher).first(15)));
    cipher.push_back(0);
    EXPECT_FALSE(Aes128Cbc::Decrypt(kKey, kIv, cipher));
}

TEST(Aes128Cbc, RefusesWrongKeyAndDamagedPadding) {
    // Twelve bytes of text leave four bytes of padding in a single block. CBC has no checksum, so
    // a wrong key shows only through padding that does not add up; the fixed key, IV and text keep
    // that outcome the same on each run.
    std::vector<uint8_t> cipher = Aes128Cbc::Encrypt(kKey, kIv, "secret value");
    Aes128Cbc::Key otherKey = kKey;
    otherKey[0] ^= 0x80;
    EXPECT_FALSE(Aes128Cbc::Decrypt(otherKey, kIv, cipher));

    std::vector<uint8_t> damaged = cipher;
    damaged.back() ^= 0x01;  // garbles the last block, padding included
    auto result = Aes128Cbc::Decrypt(kKey, kIv, damaged);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Error().empty());
}

// Expected digests from `printf '%s' "$text" | openssl dgst -sha256`.
TEST(Sha256, MatchesOpenSslCommandLine) {
    struct Case {
        std::string text;
        std::string hex;
    };
    // Each text, padded, fits one 64-byte SHA-256 block; the longest has 43 bytes.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"The quick brown fox jumps over the lazy dog",
         "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
        {"Grüße, 世界 ✓", "0acba958a1368409aa2242a4c87756674fdaf8965c8a79018e9b5d667ff23e9a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sha256::Hex(c.text), c.hex) << c.text;
}

// The lengths 0 to 6 pass twice through the three possible remainders of a 3-byte group. One byte
// left over gives two characters and "==": 'f' is 0x66, split into 011001 (Z) and 10 plus four
// zero bits (g).
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded << ": " << decoded.Error();
        EXPECT_EQ(Text(decoded.Value()), plain);
    }
}

// Every byte value, checked against `openssl base64 -A` (which covers "+" and "/").
TEST(Base64, RoundTripsEveryByteValue) {
    // 256 bytes are 85 full groups and one byte over, so the expected text has 344 characters and
    // ends in "==".
    std::vector<uint8_t> all(256);
    std::iota(all.begin(), all.end(), 0);
    const std::string expected =
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+"
        "P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+"
        "AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/"
        "wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==";
    EXPECT_EQ(Base64::Encode(all), expected);
    auto decoded = Base64::Decode(expected);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.Value(), all);
}

// One byte string must have exactly one accepted spelling. "Zh==" would give the same byte as
// "Zg==", because they differ only in the four bits that are thrown away, so those bits have to be
// zero.
TEST(Base64, RefusesEverythingButTheStrictForm) {
    const char* refused[] = {
        "Zg",             // padding missing
        "Zg=",            // padding short
        "Zg===",          // padding too long
        "Z===",           // three padding characters
        "====",           // nothing but padding
        "Zm9v\n",         // trailing line break
        "Zm9v\r\nYmFy",   // line break inside
        " Zm9v",          // leading space
        "Zm9v YmFy",      // space inside
        "Zm9v\tYmFy",     // tab inside
        "Zm-v",           // URL-safe alphabet
        "Zm_v",           // URL-safe alphabet
        "Zg==Zg==",       // padding in the middle
        "Zm=v",           // padding inside a group
        "Zh==",           // non-zero bits after the last byte
        "Zm9=",           // non-zero bits after the last byte
        "Zm9v\xc3\xa9=",  // non-ASCII
        "Zm9v!AAA",       // punctuation
    };
    for (const char* text : refused) {
        auto decoded = Base64::Decode(text);
        EXPECT_FALSE(decoded) << "accepted: " << text;
        EXPECT_FALSE(decoded.Error().empty());
    }
    // The explicit length keeps the zero byte in the string. As a plain C string in the table
    // above it would end after "Zm9v", which is valid and would be accepted.
    std::string withNul("Zm9v\0AAA", 8);
    EXPECT_FALSE(Base64::Decode(withNul));
}

TEST(SecureRandom, FillsDifferentBytesEachTime) {
    std::vector<uint8_t> a(32), b(32);
    SecureRandom::Fill(a);
    SecureRandom::Fill(b);
    EXPECT_NE(a, b);
    // Compares with the vector's initial zeros: if the first Fill wrote nothing and the second
    // did, the check above would still pass.
    EXPECT_NE(a, std::vector<uint8_t>(32));
}

}  // namespace
}  // namespace engine
