/*
 * Checks encryption with text keys: both key texts become 16 bytes, the plain text is enciphered
 * with AES-128-CBC, and the result is stored as Base64. Known answers fix the stored form in both
 * directions, since data written earlier must stay readable. Numbers are first turned into text,
 * so the typed calls are the text calls plus formatting or parsing. Other tests feed in unusable
 * keys and damaged stored text, and expect a failed result with a reason, not an exception.
 */
#include "engine/services/Encryption.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

// Expected stored texts computed independently with the OpenSSL command line, the key and IV
// being the UTF-16LE bytes of the key texts' first 8 characters (a shorter text repeated):
//   printf '%s' PLAIN | openssl enc -aes-128-cbc -K <hex key> -iv <hex iv> -base64 -A
struct KnownAnswer {
    // key1 becomes the AES key and key2 the IV; swapping them would change each stored text.
    const char* name;
    const char* key1;
    const char* key2;
    const char* plain;
    const char* stored;
};

void PrintTo(const KnownAnswer& c, std::ostream* os) {
    *os << c.name;
}

class CipherKnownAnswer : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(CipherKnownAnswer, EnciphersAndDeciphersAsOpenSsl) {
    const KnownAnswer& c = GetParam();
    auto stored = Encryption::Encrypt(c.key1, c.key2, c.plain);
    ASSERT_TRUE(stored.Ok()) << stored.Error();
    EXPECT_EQ(stored.Value(), c.stored);
    // Deciphers the table's text, so an error that Encrypt and Decrypt had in common could not
    // cancel itself out.
    auto plain = Encryption::Decrypt(c.key1, c.key2, c.stored);
    ASSERT_TRUE(plain.Ok()) << plain.Error();
    EXPECT_EQ(plain.Value(), c.plain);
}

// Only the first 8 characters of a key text count, so "sharedAB-one" and "sharedAB-two" give the
// same result. The 16-byte text yields 32 bytes, or 44 characters. The literal "Gr...\x9F" is
// split before the letter e because e is a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, CipherKnownAnswer,
    ::testing::Values(
        // "abc" is used as a b c a b c a b.
        KnownAnswer{"ThreeCharacterKey", "abc", "0123456789abcdef", "hello",
                    "RtyB1UqBF3MHys8Tb+e1Hw=="},
        KnownAnswer{"RepeatedKeyWrittenOut", "abcabcab", "0123456789abcdef", "hello",
                    "RtyB1UqBF3MHys8Tb+e1Hw=="},
        KnownAnswer{"EmptyPlainText", "abc", "0123456789abcdef", "", "s5P5cyRFJXYrPWPQYPrC9Q=="},
        KnownAnswer{"EmptyPlainTextDevKeys", "numbrawl-dev-k1", "numbrawl-dev-iv2", "",
                    "mdOzBjsLEzpslHTqZqE7wA=="},
        KnownAnswer{"DevKeys", "numbrawl-dev-k1", "numbrawl-dev-iv2", "hello",
                    "L4LhSWUajeysHPCXxms3Vw=="},
        KnownAnswer{"FullBlockGetsAPaddingBlock", "numbrawl-dev-k1", "numbrawl-dev-iv2",
                    "exactly16bytes!!", "dZUF4SUxMU7F53gEFDj6CsI56968pE7yYidMSAOVc+M="},
        KnownAnswer{"SharedPrefixOne", "sharedAB-one", "saltsaltsaltsalt", "the same key",
                    "S36DS5Hg9AtdzHHoxmV3Dg=="},
        KnownAnswer{"SharedPrefixTwo", "sharedAB-two", "saltsaltsaltsalt", "the same key",
                    "S36DS5Hg9AtdzHHoxmV3Dg=="},
        KnownAnswer{"NonAsciiKeysAndText",
                    "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87-\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1"
                    "\x8C",
                    "\xD1\x81\xD0\xBE\xD0\xBB\xD1\x8C",
                    "Gr\xC3\xBC\xC3\x9F"
                    "e, \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB2",
                    "ItElODtzvhtCHB4p8IIhI18W9UIH0/HEtz9X6YEE3qE="}));

TEST(Encryption, EmptyPlainTextIsOneBlockOf24Characters) {
    auto stored = Encryption::Encrypt("numbrawl-dev-k1", "numbrawl-dev-iv2", "");
    ASSERT_TRUE(stored.Ok());
    // One 16-byte block is six Base64 groups, the last one padded, and six times four is 24.
    EXPECT_EQ(stored.Value().size(), 24u);
    EXPECT_EQ(Encryption::Decrypt("numbrawl-dev-k1", "numbrawl-dev-iv2", stored.Value()).Value(),
              "");
}

TEST(Encryption, KeyTextsGiveUtf16LittleEndianBytes) {
    auto bytes = Encryption::ConvertTo128BitsString("abc");
    ASSERT_TRUE(bytes.Ok());
    // Eight UTF-16 units of two bytes each, low byte first, fill the 16 bytes; "abc" runs out
    // after three units and starts again.
    const Encryption::Bytes16 expected = {'a', 0, 'b', 0, 'c', 0, 'a', 0,
                                          'b', 0, 'c', 0, 'a', 0, 'b', 0};
    EXPECT_EQ(bytes.Value(), expected);
    // A character outside the Basic Multilingual Plane is two UTF-16 units.
    auto dice = Encryption::ConvertTo128BitsString("\xF0\x9F\x8E\xB2");
    ASSERT_TRUE(dice.Ok());
    // The character is U+1F3B2, whose surrogate pair is D83C DFB2. Written low byte first that is
    // 3C D8 B2 DF, and the fifth byte starts the repetition.
    EXPECT_EQ(dice.Value()[0], 0x3C);
    EXPECT_EQ(dice.Value()[1], 0xD8);
    EXPECT_EQ(dice.Value()[2], 0xB2);
    EXPECT_EQ(dice.Value()[3], 0xDF);
    EXPECT_EQ(dice.Value()[4], 0x3C);
    // An empty text has nothing to repeat, and 0xFF can never occur in UTF-8.
    EXPECT_FALSE(Encryption::ConvertTo128BitsString("").Ok());
    EXPECT_FALSE(Encryption::ConvertTo128BitsString("\xFF").Ok());
}

TEST(Encryption, NumbersAreEncipheredAsTheirStoredText) {
    const char* k1 = "numbrawl-dev-k1";
    const char* k2 = "numbrawl-dev-iv2";
    EXPECT_EQ(Encryption::Encrypt(k1, k2, int32_t{42}).Value(), "lNNkOo04/ca9ADK8MxrVVw==");
    EXPECT_EQ(Encryption::Encrypt(k1, k2, int32_t{-1}).Value(), "95aVMKbfMDhDL9F8EC4WmQ==");
    // 42 has the same stored text whether it is given as 32 or 64 bits, so a value written with
    // one width can be read with the other.
    EXPECT_EQ(Encryption::Encrypt(k1, k2, int64_t{42}).Value(), "lNNkOo04/ca9ADK8MxrVVw==");
    // A float must be formatted with its own 7 digits. Formatted as a double, 0.1f would become
    // 0.100000001490116.
    EXPECT_EQ(Encryption::Decrypt(k1, k2, Encryption::Encrypt(k1, k2, 0.1f).Value()).Value(),
              "0.1");
    EXPECT_EQ(Encryption::Decrypt(k1, k2, Encryption::Encrypt(k1, k2, 1.0 / 3).Value()).Value(),
              "0.333333333333333");
    EXPECT_EQ(Encryption::DecryptInt(k1, k2, "lNNkOo04/ca9ADK8MxrVVw==").Value(), 42);
    EXPECT_EQ(Encryption::DecryptLong(k1, k2, "95aVMKbfMDhDL9F8EC4WmQ==").Value(), -1);
    EXPECT_FLOAT_EQ(Encryption::DecryptFloat(k1, k2, "lNNkOo04/ca9ADK8MxrVVw==").Value(), 42.0f);
    EXPECT_DOUBLE_EQ(Encryption::DecryptDouble(k1, k2, "lNNkOo04/ca9ADK8MxrVVw==").Value(), 42.0);
}

struct BadInput {
    const char* name;
    const char* stored;
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

class DecryptRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(DecryptRefuses, WithAReasonAndWithoutThrowing) {
    auto plain = Encryption::Decrypt("numbrawl-dev-k1", "numbrawl-dev-iv2", GetParam().stored);
    EXPECT_FALSE(plain.Ok());
    EXPECT_FALSE(plain.Error().empty());
}

// "NotWholeBlocks" is valid Base64 but holds 15 bytes, and "WrongKey" is "hello" enciphered with
// the key "abc". The last row ends in "Vx==" where the good text has "Vw==": they differ only in
// bits beyond the final byte, so the refusal has to come from the Base64 form and not from the
// cipher.
INSTANTIATE_TEST_SUITE_P(
    Table, DecryptRefuses,
    ::testing::Values(BadInput{"Empty", ""}, BadInput{"NotBase64", "not base64!"},
                      BadInput{"MissingPadding", "L4LhSWUajeysHPCXxms3Vw"},
                      BadInput{"LineBreak", "L4LhSWUajeysHPCX\nxms3Vw=="},
                      BadInput{"NotWholeBlocks", "L4LhSWUajeysHPCXxms3"},
                      BadInput{"WrongKey", "RtyB1UqBF3MHys8Tb+e1Hw=="},
                      BadInput{"DamagedLastByte", "L4LhSWUajeysHPCXxms3Vx=="}));

TEST(Encryption, TypedDecryptRefusesTextThatIsNotThatNumber) {
    const char* k1 = "numbrawl-dev-k1";
    const char* k2 = "numbrawl-dev-iv2";
    EXPECT_FALSE(Encryption::DecryptInt(k1, k2, Encryption::Encrypt(k1, k2, "").Value()).Ok());
    EXPECT_FALSE(Encryption::DecryptInt(k1, k2, Encryption::Encrypt(k1, k2, "4x").Value()).Ok());
    // 3000000000 is above the int limit of 2147483647, so DecryptInt fails where DecryptLong
    // succeeds; the value must not wrap round.
    EXPECT_FALSE(
        Encryption::DecryptInt(k1, k2, Encryption::Encrypt(k1, k2, "3000000000").Value()).Ok());
    EXPECT_EQ(
        Encryption::DecryptLong(k1, k2, Encryption::Encrypt(k1, k2, "3000000000").Value()).Value(),
        3000000000);
    EXPECT_FALSE(Encryption::Encrypt("", k2, "x").Ok());
    EXPECT_FALSE(Encryption::Decrypt(k1, "", "L4LhSWUajeysHPCXxms3Vw==").Ok());
}

TEST(Encryption, ByteOrderMarkSelectsTheEncodingAndIsDropped) {
    const char* k1 = "numbrawl-dev-k1";
    const char* k2 = "numbrawl-dev-iv2";
    // Both steps must succeed here, as Value() is read without a check. The parameter is a
    // std::string so that inputs with zero bytes keep their full length.
    auto roundTrip = [&](std::string bytes) {
        return Encryption::Decrypt(k1, k2, Encryption::Encrypt(k1, k2, bytes).Value()).Value();
    };
    EXPECT_EQ(roundTrip("\xEF\xBB\xBFhi"), "hi");
    EXPECT_EQ(roundTrip(std::string("\xFF\xFEh\0i\0", 6)), "hi");
    EXPECT_EQ(roundTrip(std::string("\xFE\xFF\0h\0i", 6)), "hi");
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to be
    // recognised first. Read as UTF-16, these bytes would give "h" between two zero characters.
    EXPECT_EQ(roundTrip(std::string("\xFF\xFE\0\0h\0\0\0", 8)), "h");
    // Malformed UTF-8 reads as replacement characters, so the text is always valid.
    EXPECT_EQ(roundTrip("a\xC3"), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine
