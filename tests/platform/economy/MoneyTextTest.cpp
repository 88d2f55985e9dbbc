#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/services/Culture.h"
#include "platform/economy/MoneyText.h"
#include "platform/economy/UITransactionType.h"

namespace kavo::testing {
namespace {

// The same amounts in each of the twelve languages: the largest 64-bit count, a balance, and
// four decimals of dollars. Separators as ICU writes them ("\u202f" narrow no-break space,
// "\u00a0" no-break space).
struct LanguageCase {
    const char* locale;
    const char* maxCount;    // 9223372036854775807 in "n0"
    const char* iota;        // 1234567 in "n0"
    const char* dollars;     // 1234.5 in "n4"
    const char* smallCents;  // 0.00005 in "n4": half a unit of the last decimal rounds up
};

constexpr LanguageCase kLanguages[] = {
    {"en", "9,223,372,036,854,775,807", "1,234,567", "1,234.5000", "0.0001"},
    {"de-DE", "9.223.372.036.854.775.807", "1.234.567", "1.234,5000", "0,0001"},
    {"es", "9.223.372.036.854.775.807", "1.234.567", "1.234,5000", "0,0001"},
    {"fr", "9\u202f223\u202f372\u202f036\u202f854\u202f775\u202f807", "1\u202f234\u202f567",
     "1\u202f234,5000", "0,0001"},
    {"it-IT", "9.223.372.036.854.775.807", "1.234.567", "1.234,5000", "0,0001"},
    {"ja", "9,223,372,036,854,775,807", "1,234,567", "1,234.5000", "0.0001"},
    {"ko", "9,223,372,036,854,775,807", "1,234,567", "1,234.5000", "0.0001"},
    {"pt", "9.223.372.036.854.775.807", "1.234.567", "1.234,5000", "0,0001"},
    {"ru", "9\u00a0223\u00a0372\u00a0036\u00a0854\u00a0775\u00a0807", "1\u00a0234\u00a0567",
     "1\u00a0234,5000", "0,0001"},
    {"th", "9,223,372,036,854,775,807", "1,234,567", "1,234.5000", "0.0001"},
    {"zh-CN", "9,223,372,036,854,775,807", "1,234,567", "1,234.5000", "0.0001"},
    {"zh-TW", "9,223,372,036,854,775,807", "1,234,567", "1,234.5000", "0.0001"},
};

TEST(MoneyTextTest, SameAmountsInEveryLanguage) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (const LanguageCase& c : kLanguages) {
        const engine::Culture culture(c.locale);
        EXPECT_EQ(MoneyText::Tokens(kMax, culture), c.maxCount) << c.locale;
        EXPECT_EQ(MoneyText::Iota(kMax, culture), std::string(c.maxCount) + " i") << c.locale;
        EXPECT_EQ(MoneyText::Iota(1234567, culture), std::string(c.iota) + " i") << c.locale;
        EXPECT_EQ(MoneyText::Cash(1234.5, culture), std::string("$ ") + c.dollars) << c.locale;
        EXPECT_EQ(MoneyText::Cash(0.00005, culture), std::string("$ ") + c.smallCents) << c.locale;
        EXPECT_EQ(MoneyText::CashWhole(10, culture), "$ 10") << c.locale;
    }
}

// What the back end sent is what shows: no binary rounding of the double adds or loses a
// unit, and a quote never promises an IOTA unit that the conversion (which rounds down)
// does not pay.
TEST(MoneyTextTest, AmountsShowAsTheBackEndSentThem) {
    const engine::Culture en("en");
    struct Case {
        double dollars;
        const char* shown;
    } cash[] = {
        {12.5, "$ 12.5000"},
        {0.0, "$ 0.0000"},
        {12.34565, "$ 12.3457"},
        {1.00005, "$ 1.0001"},
        {0.30000000000000004, "$ 0.3000"},
        {1000000000.0, "$ 1,000,000,000.0000"},
        {9.9999, "$ 9.9999"},
    };
    for (const Case& c : cash)
        EXPECT_EQ(MoneyText::Cash(c.dollars, en), c.shown) << c.dollars;

    struct Quote {
        double iota;
        const char* shown;
    } quotes[] = {
        {0.6, "0 i"},  {1.0, "1 i"},
        {1.6, "1 i"},  {320000.999, "320,000 i"},
        {-3.0, "0 i"}, {9007199254740992.0, "9,007,199,254,740,992 i"},
    };
    for (const Quote& q : quotes)
        EXPECT_EQ(MoneyText::IotaQuote(q.iota, en), q.shown) << q.iota;

    EXPECT_EQ(MoneyText::Iota(9007199254740993, en), "9,007,199,254,740,993 i");
    EXPECT_EQ(MoneyText::Tokens(-1, en), "-1");
}

TEST(MoneyTextTest, RowKindFollowsCurrencyKindAndConversionType) {
    using K = UITransactionType;
    struct Case {
        int32_t currency;
        const char* type;
        int32_t conversionType;
        K kind;
    } cases[] = {
        {1, "payout", 2, K::WITHDRAWAL_USD},
        {1, "credit_conversion", 2, K::AUTO_CONVERSION_USD},
        {1, "fake_credit_conversion", 2, K::AUTO_CONVERSION_USD},
        {1, "credit_conversion", 1, K::CONVERSION_USD},
        {2, "payout", 0, K::WITHDRAWAL_IOTA},
        {2, "fake_credit_conversion", 2, K::AUTO_CONVERSION_IOTA},
        {2, "credit_conversion", 0, K::CONVERSION_IOTA},
        {0, "payout", 0, K::NONE},
        {2, "refund", 0, K::NONE},
    };
    for (const Case& c : cases) {
        TransactionData t;
        t.currencyType = c.currency;
        t.transactionType = c.type;
        t.conversionType = c.conversionType;
        EXPECT_EQ(UITransactionTypeOf(t), c.kind) << c.currency << " " << c.type;
    }
}

}  // namespace
}  // namespace kavo::testing
