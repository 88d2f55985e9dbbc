/*
 * Pins down DataHelper's checks and text formatting: passwords, referral codes, addresses,
 * amounts, times and the remaining time of a pot. The larger sets are gtest tables, where a struct
 * holds one row, PrintTo names it in a failure and a single TEST_P body checks it. The pot text is
 * tested twice: first with a fake term source that echoes the term names, which shows the unit and
 * the rounding, then with the shipped language tables, which shows the plural forms. The address
 * tests also read the log, so their fixture switches the static debug flag on and off around each
 * test.
 */
#include "platform/core/DataHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Localisation.h"
#include "platform/core/PlatformDebugConsole.h"
#include "tests/platform/TestText.h"
#include "tests/platform/core/FakeTermSource.h"

namespace kavo {
namespace {

// Four characters are refused and five accepted. The last string is eight bytes long, so a byte
// count would let it through.
TEST(DataHelperPassword, NeedsAtLeastFiveCharacters) {
    EXPECT_FALSE(DataHelper::ValidatePassword(""));
    EXPECT_FALSE(DataHelper::ValidatePassword("abcd"));
    EXPECT_TRUE(DataHelper::ValidatePassword("abcde"));
    // Characters, not bytes: four two-byte letters are still four characters.
    EXPECT_FALSE(DataHelper::ValidatePassword("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
}

struct ReferralCase {
    const char* code;
    bool valid;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReferralCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ReferralCase& c, std::ostream* os) {
    *os << testing::Printable(c.code) << (c.valid ? " valid" : " invalid");
}

class ReferralCodes : public ::testing::TestWithParam<ReferralCase> {};

// Hyphens go first and the rest is counted: "-a-b-c-d-e-f-g-h-" has 17 characters but leaves 8 and
// passes, while "ab-cd-ef-ghi" leaves 9 and fails.
TEST_P(ReferralCodes, EightPlainCharactersOnceHyphensAreGone) {
    EXPECT_EQ(DataHelper::ValidateReferralCode(GetParam().code), GetParam().valid)
        << GetParam().code;
}

// Some refused rows have the right length and fail for another reason: "abcdefg!" and the code
// ending in an accented letter are eight characters, but one is not plain. "--------" is eight
// characters before the hyphens go and none after.
INSTANTIATE_TEST_SUITE_P(
    Table, ReferralCodes,
    ::testing::Values(ReferralCase{"abcdefgh", true}, ReferralCase{"ab-cd-ef-gh", true},
                      ReferralCase{"-a-b-c-d-e-f-g-h-", true}, ReferralCase{"AB12CD34", true},
                      ReferralCase{"ab-cd-ef-ghi", false}, ReferralCase{"abcdefg", false},
                      ReferralCase{"abcdefg!", false}, ReferralCase{"abcd efg", false},
                      ReferralCase{"abcdefg\xC3\xA9", false}, ReferralCase{"", false},
                      ReferralCase{"   ", false}, ReferralCase{"--------", false}));

// Upper case counts as special here, while the referral code "AB12CD34" is valid, so the two rules
// are not interchangeable.
TEST(DataHelperSpecialCharacters, OnlyLowerCaseLettersAndDigitsArePlain) {
    EXPECT_FALSE(DataHelper::HasSpecialCharacters("abc123"));
    EXPECT_TRUE(DataHelper::HasSpecialCharacters("Abc"));
    EXPECT_TRUE(DataHelper::HasSpecialCharacters("a-b"));
    EXPECT_FALSE(DataHelper::HasSpecialCharacters(""));
}

class IotaAddress : public ::testing::Test {
  protected:
    // The flag is static and outlives the test. It must be on for the refusal to reach the log,
    // and TearDown has to put it back or later tests in the same process would log too.
    void SetUp() override {
        PlatformDebugConsole::_showDebug = true;
        engine::Log::SetConsoleEcho(false);
    }
    void TearDown() override {
        PlatformDebugConsole::_showDebug = false;
        engine::Log::SetConsoleEcho(true);
    }
    std::vector<std::string> lines_;
    // Declared after lines_, so it is destroyed first and cannot write into a vector that is
    // already gone.
    engine::ScopedLogListener listener_{
        [this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); }};
};

// The limit is tested on both sides, 60 and 59. An accepted address logs nothing, and an empty one
// is refused without a line, which is why the count stays at 1 at the end.
TEST_F(IotaAddress, SixtyCharactersAreEnoughAndShorterIsLogged) {
    const std::string sixty(60, 'A');
    const std::string fiftyNine(59, 'A');
    EXPECT_TRUE(DataHelper::ValidIOTAAddress(sixty));
    EXPECT_TRUE(lines_.empty());
    EXPECT_FALSE(DataHelper::ValidIOTAAddress(fiftyNine));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "IOTA Address " + fiftyNine + " is too short 59 characters");
    EXPECT_FALSE(DataHelper::ValidIOTAAddress(""));
    EXPECT_EQ(lines_.size(), 1u);
}

// Separators are dropped, not interpreted: "1,5" becomes "15", not one and a half. The accented
// letter stays because it counts as a letter.
TEST(DataHelperIotaAmount, KeepsLettersDigitsAndUnderscores) {
    EXPECT_EQ(DataHelper::GetIOTAAmountString("1,5"), "15");
    EXPECT_EQ(DataHelper::GetIOTAAmountString(" 1.000.000 i"), "1000000i");
    EXPECT_EQ(DataHelper::GetIOTAAmountString("a_b-c?d"), "a_bcd");
    EXPECT_EQ(DataHelper::GetIOTAAmountString("12\xC3\xA9"), "12\xC3\xA9");
    // The byte 0xFF is never valid UTF-8 and is dropped. The literal is split because a hex escape
    // takes in every hex digit after it, so "12" would become part of the escape.
    EXPECT_EQ(DataHelper::GetIOTAAmountString("\xFF"
                                              "12"),
              "12");
}

// Seconds are cut off, not rounded: 59.99 reads 00:59. Minutes do not roll over into hours, so
// 6000 s is 100:00, and a negative time reads as zero.
TEST(DataHelperTimeString, MinutesAndSecondsWithTwoDigits) {
    EXPECT_EQ(DataHelper::GetTimeString(65.5f), "01:05");
    EXPECT_EQ(DataHelper::GetTimeString(0.0f), "00:00");
    EXPECT_EQ(DataHelper::GetTimeString(59.99f), "00:59");
    EXPECT_EQ(DataHelper::GetTimeString(115.0f), "01:55");
    EXPECT_EQ(DataHelper::GetTimeString(6000.0f), "100:00");
    EXPECT_EQ(DataHelper::GetTimeString(-3.0f), "00:00");
}

struct PotCase {
    double seconds;
    const char* text;
};

void PrintTo(const PotCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class PotEndText : public ::testing::TestWithParam<PotCase> {
  protected:
    // Each term is its own text, so the expected strings show which term was chosen. A term left
    // out here would appear in angle brackets and fail its row.
    PotEndText() {
        for (const char* term : {"seconds", "day", "days", "hour", "hours", "minute", "minutes"}) {
            terms_.Set(term, term);
        }
    }
    testing::FakeTermSource terms_;
};

TEST_P(PotEndText, LargestUnitRoundedAsTheBalancePanelShowsIt) {
    EXPECT_EQ(DataHelper::GetPotEndTimeText(GetParam().seconds, terms_), GetParam().text)
        << GetParam().seconds;
}

// The unit is chosen before rounding, so 3599 s is 59.98 minutes and reads "60 minutes", not an
// hour. Seconds, minutes and hours round up: 61 s is 1.02 minutes and gives 2. Days do not: 25
// hours is 1.04 days and stays 1. A count of 1 takes the singular term except for seconds, which
// have only the one term here. Zero and negative times read "0 seconds", and a huge value stops at
// the largest signed 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Table, PotEndText,
    ::testing::Values(PotCase{0, "0 seconds"}, PotCase{-5, "0 seconds"}, PotCase{1, "1 seconds"},
                      PotCase{59.2, "60 seconds"}, PotCase{60, "1 minute"},
                      PotCase{61, "2 minutes"}, PotCase{3599, "60 minutes"},
                      PotCase{3600, "1 hour"}, PotCase{3601, "2 hours"}, PotCase{86399, "24 hours"},
                      PotCase{86400, "1 day"}, PotCase{25 * 3600, "1 day"},
                      PotCase{2 * 86400 + 5, "2 days"},
                      // In single precision 3600.0001 is 3600, so it reads one hour.
                      PotCase{3600.0001, "1 hour"}, PotCase{60.000001, "1 minute"},
                      PotCase{1e30, "9223372036854775807 days"}));

TEST(DataHelperPotEndText, UsesTheCurrentLanguageWords) {
    testing::FakeTermSource terms("fr");
    terms.Set("minutes", "minutes");
    terms.Set("day", "jour");
    // 90000 / 86400 is 1.04, which gives 1 and so the singular term "day"; 120 s is exactly 2
    // minutes and takes the plural.
    EXPECT_EQ(DataHelper::GetPotEndTimeText(90000, terms), "1 jour");
    EXPECT_EQ(DataHelper::GetPotEndTimeText(120, terms), "2 minutes");
}

struct PluralCase {
    const char* language;
    double seconds;
    const char* text;
};

void PrintTo(const PluralCase& c, std::ostream* os) {
    *os << c.language << " " << c.seconds << " s";
}

// The shipped tables and the language's own plural rules: each count takes its form.
class PotEndTextPlural : public ::testing::TestWithParam<PluralCase> {
  protected:
    // Loaded on first use and then shared by every row. The chosen language therefore carries over
    // from row to row, so each test must set its own before reading a text.
    static engine::Localisation& Shipped() {
        static engine::Localisation shipped =
            engine::Localisation::LoadFolder(NUMBRAWL_ASSET_DIR "/i18n");
        return shipped;
    }
};

TEST_P(PotEndTextPlural, EachCountTakesTheFormOfItsLanguage) {
    engine::Localisation& terms = Shipped();
    // Fatal, because after a failed switch the text below would be compared in the wrong language.
    ASSERT_TRUE(terms.SetLanguage(GetParam().language));
    EXPECT_EQ(DataHelper::GetPotEndTimeText(GetParam().seconds, terms), GetParam().text);
}

// Each time is an exact multiple of its unit, so rounding plays no part. Hours stay below 24,
// minutes and seconds below 60, as larger counts would move up to the next unit.
INSTANTIATE_TEST_SUITE_P(
    Table, PotEndTextPlural,
    ::testing::Values(
        // Russian: one (1, 21), few (2-4, 22), many (5-20, 11, 25).
        PluralCase{"ru", 3 * 3600, "3 часа"}, PluralCase{"ru", 3600, "1 час"},
        PluralCase{"ru", 5 * 3600, "5 часов"}, PluralCase{"ru", 11 * 3600, "11 часов"},
        PluralCase{"ru", 21 * 3600, "21 час"}, PluralCase{"ru", 22 * 3600, "22 часа"},
        PluralCase{"ru", 1 * 60, "1 минута"}, PluralCase{"ru", 2 * 60, "2 минуты"},
        PluralCase{"ru", 5 * 60, "5 минут"}, PluralCase{"ru", 11 * 60, "11 минут"},
        PluralCase{"ru", 21 * 60, "21 минута"}, PluralCase{"ru", 22 * 60, "22 минуты"},
        PluralCase{"ru", 25 * 60, "25 минут"}, PluralCase{"ru", 2 * 86400, "2 дня"},
        PluralCase{"ru", 25 * 86400, "25 дней"}, PluralCase{"ru", 1, "1 секунда"},
        PluralCase{"ru", 22, "22 секунды"}, PluralCase{"ru", 0, "0 секунд"},
        // French counts 0 and 1 as one.
        PluralCase{"fr", 0, "0 seconde"}, PluralCase{"fr", 1, "1 seconde"},
        PluralCase{"fr", 2, "2 secondes"}, PluralCase{"fr", 3600, "1 heure"},
        PluralCase{"fr", 2 * 3600, "2 heures"},
        // English keeps "seconds" for one second too; the other words tell one from many.
        PluralCase{"en", 1, "1 seconds"}, PluralCase{"en", 3 * 3600, "3 hours"},
        PluralCase{"en", 86400, "1 day"},
        // A language without plural forms has one word.
        PluralCase{"ja", 3 * 3600, "3 時間"}));

// A limit beyond the length returns the text whole, and a negative limit gives an empty text
// instead of failing.
TEST(DataHelperSmallRoutines, TruncateAndTimeDifference) {
    EXPECT_EQ(DataHelper::TruncateLongString("twelve chars", 40), "twelve chars");
    EXPECT_EQ(DataHelper::TruncateLongString("twelve chars", 6), "twelve");
    EXPECT_EQ(DataHelper::TruncateLongString("", 3), "");
    EXPECT_EQ(DataHelper::TruncateLongString("abc", -1), "");
    // A character is never cut in two.
    EXPECT_EQ(DataHelper::TruncateLongString("a\xF0\x9F\x8E\xB2"
                                             "b",
                                             2),
              "a");
    // The limit matches UTF-16 units, not bytes or code points: the emoji is four bytes and one
    // code point but two units, so with the "a" before it 3 is the smallest limit that keeps it.
    // The "b" stands in its own literal because it would otherwise be read as a hex digit.
    EXPECT_EQ(DataHelper::TruncateLongString("a\xF0\x9F\x8E\xB2"
                                             "b",
                                             3),
              "a\xF0\x9F\x8E\xB2");

    // The result is the second time minus the first: 30 s up to midnight plus 31.5 s after it is
    // 61.5, and swapping the arguments flips the sign.
    auto t1 = engine::DateTime::FromParts(2024, 7, 4, 23, 59, 30);
    auto t2 = engine::DateTime::FromParts(2024, 7, 5, 0, 0, 31, 500);
    EXPECT_DOUBLE_EQ(DataHelper::getTimeDifferenceInSeconds(t1, t2), 61.5);
    EXPECT_DOUBLE_EQ(DataHelper::getTimeDifferenceInSeconds(t2, t1), -61.5);
    EXPECT_TRUE(DataHelper::IsDateTimeEmpty(engine::DateTime()));
    EXPECT_FALSE(DataHelper::IsDateTimeEmpty(t1));
}

}  // namespace
}  // namespace kavo

namespace kavo {
namespace {

TEST(DataHelperTransactionTime, MonthDayYearAndTheCulturesShortTime) {
    engine::Culture us("en-US");
    EXPECT_EQ(
        DataHelper::GetTransactionTimeString(engine::DateTime::FromParts(2024, 7, 4, 15, 5), us),
        "July 4, 2024 " + us.ShortTime(engine::DateTime::FromParts(2024, 7, 4, 15, 5)));
    // Only the first four characters are pinned, so the test does not depend on how the culture
    // writes the rest.
    EXPECT_EQ(us.ShortTime(engine::DateTime::FromParts(2024, 7, 4, 15, 5)).substr(0, 4), "3:05");
    // The month stays English under the German culture, which shapes only the time. July was
    // written in full above, while December and June are cut to three letters.
    engine::Culture de("de-DE");
    EXPECT_EQ(
        DataHelper::GetTransactionTimeString(engine::DateTime::FromParts(2023, 12, 31, 9, 41), de),
        "Dec 31, 2023 09:41");
    // The first 12 characters are the date and the space after it; the day has no leading zero.
    EXPECT_EQ(DataHelper::GetTransactionTimeString(engine::DateTime::FromParts(2025, 6, 1), de)
                  .substr(0, 12),
              "Jun 1, 2025 ");
}

}  // namespace
}  // namespace kavo
