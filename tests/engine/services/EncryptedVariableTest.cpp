/*
 * Tests a typed holder that keeps its value only as cipher text. A table gives each holder an
 * optional first value and then an input, and states what it must hold afterwards. Accepted
 * numbers are stored in one normalised spelling, while input that does not fit the type leaves the
 * holder unchanged without reporting an error. Callers therefore learn of a refusal only by
 * reading the holder again.
 */
#include "engine/services/EncryptedVariable.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/services/Encryption.h"

namespace engine {
namespace {

const StorageKeys kKeys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};

// A holder that already holds `before` is given `input`; it must then hold `after`
// (nothing: it still holds `before`, or no value at all when `before` is null).
struct HolderCase {
    const char* name;
    ENCRYPTTYPE type;
    const char* before;
    const char* input;
    const char* after;
};

// The suite below has no name generator, so its tests are numbered; this text is what identifies a
// failing row.
void PrintTo(const HolderCase& c, std::ostream* os) {
    *os << c.name;
}

class HolderRules : public ::testing::TestWithParam<HolderCase> {};

TEST_P(HolderRules, KeepsTheStoredTextOfWhatItAccepts) {
    const HolderCase& c = GetParam();
    EncryptedVariable holder(c.type, kKeys);
    if (c.before != nullptr) {
        // The first value goes through the same rules, so a row's `before` must itself be
        // acceptable for the type.
        holder.Encrypt(c.before);
        ASSERT_TRUE(holder.HasValue());
    }
    holder.Encrypt(c.input);
    if (c.after == nullptr) {
        EXPECT_FALSE(holder.HasValue());
        EXPECT_FALSE(holder.GetDecrypted().Ok());
        // Nothing is stored, so there is no value or cipher text left to compare.
        return;
    }
    ASSERT_TRUE(holder.HasValue());
    // Enciphering `after` separately must give the same stored text, which shows that the
    // normalised spelling was enciphered and not the input.
    EXPECT_EQ(holder.GetDecrypted().Value(), c.after);
    // Only cipher text is kept.
    EXPECT_EQ(holder.GetEncryptedString(),
              Encryption::Encrypt(kKeys.key1, kKeys.key2, c.after).Value());
}

// 2147483648 is one more than a 32-bit int can hold, so the 7 stays. Floats keep 7 significant
// digits and doubles 15: 123456789 becomes 1.234568E+08. Text is kept with its spaces, but empty
// input is ignored for STRING as well.
INSTANTIATE_TEST_SUITE_P(
    Table, HolderRules,
    ::testing::Values(
        HolderCase{"IntThatDoesNotParseKeepsPrevious", ENCRYPTTYPE::INT, "7", "seven", "7"},
        HolderCase{"IntOutOfRangeKeepsPrevious", ENCRYPTTYPE::INT, "7", "2147483648", "7"},
        HolderCase{"IntLeadingZerosDropped", ENCRYPTTYPE::INT, nullptr, "007", "7"},
        HolderCase{"IntNegative", ENCRYPTTYPE::INT, nullptr, "-0042", "-42"},
        HolderCase{"IntSurroundingSpaces", ENCRYPTTYPE::INT, nullptr, " 12 ", "12"},
        HolderCase{"IntFractionDoesNotParse", ENCRYPTTYPE::INT, "1", "1.5", "1"},
        HolderCase{"LongBeyondInt", ENCRYPTTYPE::LONG, nullptr, "0009000000000", "9000000000"},
        HolderCase{"FloatRoundedTo7Digits", ENCRYPTTYPE::FLOAT, nullptr, "3.14159265358979",
                   "3.141593"},
        HolderCase{"FloatLargeUsesExponent", ENCRYPTTYPE::FLOAT, nullptr, "123456789",
                   "1.234568E+08"},
        HolderCase{"FloatThatDoesNotParseKeepsPrevious", ENCRYPTTYPE::FLOAT, "2.5", "2,5x", "2.5"},
        HolderCase{"DoubleRoundedTo15Digits", ENCRYPTTYPE::DOUBLE, nullptr, "0.1234567890123456789",
                   "0.123456789012346"},
        HolderCase{"DoubleWholeNumber", ENCRYPTTYPE::DOUBLE, nullptr, "100.000", "100"},
        HolderCase{"EmptyTextKeepsPrevious", ENCRYPTTYPE::STRING, "kept", "", "kept"},
        HolderCase{"EmptyTextOnNewHolderGivesNoValue", ENCRYPTTYPE::INT, nullptr, "", nullptr},
        HolderCase{"StringKeptAsGiven", ENCRYPTTYPE::STRING, "old", " 007 ", " 007 "},
        HolderCase{"NoneTypeIgnoresEverything", ENCRYPTTYPE::NONE, nullptr, "5", nullptr}));

TEST(EncryptedVariable, ReadsAsAnyTypeAndFailsWithoutValue) {
    EncryptedVariable score(ENCRYPTTYPE::INT, kKeys);
    EXPECT_FALSE(score.HasValue());
    EXPECT_FALSE(score.GetDecryptedInt().Ok());
    EXPECT_FALSE(score.GetDecryptedFloat().Ok());
    score.Encrypt("250");
    // The declared type limits what goes in, not how it is read: the stored text "250" is parsed
    // again by each getter.
    EXPECT_EQ(score.GetDecryptedInt().Value(), 250);
    EXPECT_EQ(score.GetDecryptedLong().Value(), 250);
    EXPECT_DOUBLE_EQ(score.GetDecryptedDouble().Value(), 250.0);

    EncryptedVariable name(ENCRYPTTYPE::STRING, kKeys);
    name.Encrypt("Numbrawl");
    EXPECT_EQ(name.GetDecrypted().Value(), "Numbrawl");
    // Text that is not a number makes the numeric getter fail; it does not yield 0.
    EXPECT_FALSE(name.GetDecryptedInt().Ok());
}

}  // namespace
}  // namespace engine
