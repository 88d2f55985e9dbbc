/*
 * Checks how a back-end message holding one text per language is read and reduced to the player's
 * language. SystemMessageToJson turns the single-quoted dictionary into JSON, and
 * ValidateAndTranslateSystemMessage picks the text for a language code. The return value tells
 * whether the message was usable at all, while the output is overwritten in either case. Most
 * tests therefore start it at "stale", to show that no old text is left behind.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/DataHelper.h"

namespace kavo {
namespace {

// The back end's form: a dictionary text with single quotes.
const char* const kAllLanguages =
    "{'en': 'Earning is paused', 'fr': 'FR text', 'de': 'DE text', 'it': 'IT text', "
    "'ja': 'JA text', 'ko': 'KO text', 'pt': 'PT text', 'ru': 'RU text', 'es': 'ES text', "
    "'th': 'TH text', 'zhcn': 'ZHCN text', 'zhtw': 'ZHTW text'}";

struct LanguageCase {
    const char* code;
    const char* text;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.code;
}

class SystemMessageLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SystemMessageLanguages, PicksTheCurrentLanguagesText) {
    std::string output = "stale";
    EXPECT_TRUE(
        DataHelper::ValidateAndTranslateSystemMessage(kAllLanguages, output, GetParam().code));
    EXPECT_EQ(output, GetParam().text);
}

// Codes are matched whole: "de-DE" finds the German text, but plain "de" is not a known code and
// falls back to English. The Chinese codes map to keys without a hyphen, "zh-CN" to 'zhcn'.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, SystemMessageLanguages,
    ::testing::Values(LanguageCase{"zh-CN", "ZHCN text"}, LanguageCase{"zh-TW", "ZHTW text"},
                      LanguageCase{"en", "Earning is paused"}, LanguageCase{"fr", "FR text"},
                      LanguageCase{"de-DE", "DE text"}, LanguageCase{"it-IT", "IT text"},
                      LanguageCase{"ja", "JA text"}, LanguageCase{"ko", "KO text"},
                      LanguageCase{"pt", "PT text"}, LanguageCase{"ru", "RU text"},
                      LanguageCase{"es", "ES text"}, LanguageCase{"th", "TH text"},
                      // Codes the back end has no entry for read English.
                      LanguageCase{"de", "Earning is paused"},
                      LanguageCase{"xx", "Earning is paused"}));

// English is required whatever language is asked for, and an empty English text counts as none.
TEST(SystemMessage, WithoutEnglishIsRefusedEvenWhenTheLanguageHasText) {
    std::string output = "stale";
    EXPECT_FALSE(DataHelper::ValidateAndTranslateSystemMessage("{'fr': 'Bonjour'}", output, "fr"));
    EXPECT_EQ(output, "");
    EXPECT_FALSE(
        DataHelper::ValidateAndTranslateSystemMessage("{'en': '', 'fr': 'x'}", output, "fr"));
}

// A known code without a text gives an empty output and still succeeds. It does not fall back to
// English as an unknown code does.
TEST(SystemMessage, MissingLanguageTextIsAcceptedAsEmpty) {
    std::string output = "stale";
    EXPECT_TRUE(
        DataHelper::ValidateAndTranslateSystemMessage("{'en':'Hi','fr':'Salut'}", output, "ja"));
    EXPECT_EQ(output, "");
    EXPECT_TRUE(
        DataHelper::ValidateAndTranslateSystemMessage("{'en':'Hi','fr':'Salut'}", output, "fr"));
    EXPECT_EQ(output, "Salut");
}

TEST(SystemMessage, AcceptsEachSpacingTheBackEndUses) {
    // Just the quotes change; the uneven spacing comes through as it was.
    EXPECT_EQ(DataHelper::SystemMessageToJson("{'en': 'a', 'fr':'b' ,'de': 'c' }"),
              "{\"en\": \"a\", \"fr\":\"b\" ,\"de\": \"c\" }");
    std::string output;
    EXPECT_TRUE(
        DataHelper::ValidateAndTranslateSystemMessage("{'en': 'a' , 'de':'c'}", output, "de-DE"));
    EXPECT_EQ(output, "c");
    // Plain JSON passes through unchanged.
    EXPECT_TRUE(DataHelper::ValidateAndTranslateSystemMessage("{\"en\":\"x\"}", output, "en"));
    EXPECT_EQ(output, "x");
}

TEST(SystemMessage, TextThatDoesNotReadIsRefused) {
    std::string output = "stale";
    // The rows fail for different reasons: no dictionary, a list, a number instead of a text, or
    // something after the end. In the last one the apostrophe in "it's" closes the text early and
    // the rest no longer parses.
    for (const char* bad : {"", "not a message", "{'en': 'unterminated", "['en']", "{'en': 5}",
                            "{'en': 'a'} trailing", "{'en': 'it's'}"}) {
        EXPECT_FALSE(DataHelper::ValidateAndTranslateSystemMessage(bad, output, "en")) << bad;
        EXPECT_EQ(output, "") << bad;
    }
}

}  // namespace
}  // namespace kavo
