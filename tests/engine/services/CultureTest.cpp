/*
 * Checks how numbers, short times and letter case are formatted per locale, and how UTC dates move
 * to a named or the device's time zone. A table drives the per-locale checks, and single tests
 * cover rounding, large integers and daylight saving. Expected strings are compared byte for byte,
 * so the exact kind of space matters. One test changes the process-wide TZ variable and has to put
 * it back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/services/Culture.h"
#include "engine/services/LocalTimeZone.h"

namespace engine {
namespace {

// U+202F NARROW NO-BREAK SPACE, as CLDR writes it.
#define NNBSP "\u202f"

struct CultureCase {
    const char* locale;
    const char* n0;     // of 1234567.5
    const char* n4;     // of 1234.56789
    const char* time;   // of 15:05
    const char* small;  // n0 of -1234
};

void PrintTo(const CultureCase& c, std::ostream* os) {
    *os << c.locale;
}

class CultureKnownAnswers : public ::testing::TestWithParam<CultureCase> {};

// The time given has 9 seconds, which the short form must drop.
TEST_P(CultureKnownAnswers, FormatNumbersAndShortTimeAsTheLocaleDoes) {
    const CultureCase& c = GetParam();
    Culture culture(c.locale);
    EXPECT_EQ(culture.FormatN0(1234567.5), c.n0);
    EXPECT_EQ(culture.FormatN4(1234.56789), c.n4);
    EXPECT_EQ(culture.FormatN0(int64_t{-1234}), c.small);
    EXPECT_EQ(culture.ShortTime(DateTime::FromParts(2024, 7, 4, 15, 5, 9)), c.time);
}

// hi-IN groups the last three digits and then pairs, hence 12,34,568. The narrow space is used by
// en-US before PM and by fr-FR between groups, while hi-IN has an ordinary space before pm.
INSTANTIATE_TEST_SUITE_P(
    Locales, CultureKnownAnswers,
    ::testing::Values(CultureCase{"en-US", "1,234,568", "1,234.5679", "3:05" NNBSP "PM", "-1,234"},
                      CultureCase{"de-DE", "1.234.568", "1.234,5679", "15:05", "-1.234"},
                      CultureCase{"fr-FR", "1" NNBSP "234" NNBSP "568", "1" NNBSP "234,5679",
                                  "15:05", "-1" NNBSP "234"},
                      CultureCase{"hi-IN", "12,34,568", "1,234.5679", "3:05 pm", "-1,234"},
                      CultureCase{"ja-JP", "1,234,568", "1,234.5679", "15:05", "-1,234"},
                      CultureCase{"ko-KR", "1,234,568", "1,234.5679", "오후 3:05", "-1,234"}),
    [](const ::testing::TestParamInfo<CultureCase>& param) {
        std::string name = param.param.locale;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "en-US"
        // becomes "en_US".
        for (char& ch : name) {
            if (ch == '-')
                ch = '_';
        }
        return name;
    });

TEST(Culture, RoundsHalvesAwayFromZeroAndGroupsFourDigitNumbers) {
    Culture en("en-US");
    // 2.5 tells this rule from rounding halves to even, which would give 2. The table's 1234567.5
    // cannot, as both rules give 1234568.
    EXPECT_EQ(en.FormatN0(2.5), "3");
    EXPECT_EQ(en.FormatN0(-2.5), "-3");
    EXPECT_EQ(en.FormatN0(0.4), "0");
    EXPECT_EQ(en.FormatN4(0.00005), "0.0001");
    EXPECT_EQ(en.FormatN4(2), "2.0000");
    Culture es("es-ES");
    EXPECT_EQ(es.FormatN0(1234.0), "1.234");  // grouped even where CLDR would wait for 5 digits
    // This is 2^53 + 1, which a double cannot hold, so the integer path must not pass through
    // floating point.
    EXPECT_EQ(en.FormatN0(int64_t{9007199254740993}), "9,007,199,254,740,993");
}

TEST(Culture, LowerCasesTheSameWayEverywhere) {
    EXPECT_EQ(Culture::ToLowerInvariant("AbC-ÄÖÜ ÉÈ"), "abc-äöü éè");
    EXPECT_EQ(Culture::ToLowerInvariant("TITLE I"), "title i");  // no Turkish dotless i
    EXPECT_EQ(Culture::ToLowerInvariant("ΣΊΣΥΦΟΣ"), "σίσυφος");  // final sigma
    EXPECT_EQ(Culture::ToLowerInvariant(""), "");
}

TEST(LocalTimeZone, NamedZoneAppliesItsOffsetAndDaylightSaving) {
    auto berlin = LocalTimeZone::Named("Europe/Berlin");
    ASSERT_TRUE(berlin) << berlin.Error();
    DateTime winter = DateTime::FromParts(2024, 1, 15, 12, 0, 0);
    DateTime summer = DateTime::FromParts(2024, 7, 15, 12, 0, 0);
    EXPECT_EQ(berlin.Value().OffsetAt(winter), std::chrono::hours(1));
    // Berlin is one hour ahead of UTC in winter and two in summer, so 12:00 becomes 14:00.
    EXPECT_EQ(berlin.Value().ToLocal(summer), DateTime::FromParts(2024, 7, 15, 14, 0, 0));

    auto kolkata = LocalTimeZone::Named("Asia/Kolkata");
    ASSERT_TRUE(kolkata);
    // An offset of five and a half hours shows that minutes are applied as well as whole hours.
    EXPECT_EQ(kolkata.Value().ToLocal(winter), DateTime::FromParts(2024, 1, 15, 17, 30, 0));

    // A UTC back-end date shown as a local short time.
    EXPECT_EQ(Culture("de-DE").ShortTime(berlin.Value().ToLocal(summer)), "14:00");

    EXPECT_FALSE(LocalTimeZone::Named("Mars/Olympus_Mons"));
}

TEST(LocalTimeZone, DeviceZoneFollowsTheEnvironment) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer from getenv. The pointer itself is
    // later tested only for null, to tell an unset TZ from an empty one.
    std::string saved = old ? old : "";
    setenv("TZ", "Asia/Tokyo", 1);
    LocalTimeZone device = LocalTimeZone::Device();
    // TZ is restored before the checks, so they also show that the zone object keeps the zone it
    // was created with.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    EXPECT_EQ(device.Id(), "Asia/Tokyo");
    EXPECT_EQ(device.OffsetAt(DateTime::FromParts(2024, 7, 4)), std::chrono::hours(9));
}

}  // namespace
}  // namespace engine
