/*
 * Checks how Localisation picks a text: from the current language's table, else from English, else
 * the term itself. Small tables built in memory pin down the switching, fallback and event rules,
 * temporary files show what a broken table does, and the shipped tables are checked for gaps.
 * Since a fallback still returns a usable text, the tests count captured log lines to tell it from
 * a real translation.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/services/Localisation.h"

namespace engine {
namespace {

// Collects warnings and errors while it lives, without echoing them.
class LogCapture {
  public:
    // The listener writes to lines through this. lines is declared before listener_, so it is
    // built first and destroyed last, and the listener never sees a dead vector.
    LogCapture()
        : listener_([this](LogLevel level, std::string_view line) {
              if (level >= LogLevel::Warning)
                  lines.emplace_back(line);
          }) {
        Log::SetConsoleEcho(false);
    }
    ~LogCapture() { Log::SetConsoleEcho(true); }
    std::vector<std::string> lines;

  private:
    ScopedLogListener listener_;
};

// French lacks only_en and Japanese has no table at all, which gives the tests one case of each
// kind of gap.
Localisation TwoLanguages() {
    std::map<std::string, TermTable, std::less<>> tables;
    using Texts = std::map<std::string, std::string, std::less<>>;
    tables["en"] = TermTable(Texts{{"ok_btn", "OK"}, {"only_en", "English only"}});
    tables["fr"] = TermTable(Texts{{"ok_btn", "D'accord"}});
    return Localisation(std::move(tables));
}

TEST(Localisation, ShippedTablesCoverEveryEnglishTermInAllTwelveLanguages) {
    Localisation shipped = Localisation::LoadFolder(NUMBRAWL_ASSET_DIR "/i18n");
    // Each file is also loaded directly, because LoadFolder carries on past a broken table and
    // only logs it.
    for (std::string_view code : Localisation::kLanguageCodes) {
        auto table = TermTable::Load(std::filesystem::path(NUMBRAWL_ASSET_DIR "/i18n") /
                                     (std::string(code) + ".json"));
        ASSERT_TRUE(table) << table.Error();
    }
    auto english = TermTable::Load(NUMBRAWL_ASSET_DIR "/i18n/en.json");
    ASSERT_TRUE(english);
    ASSERT_TRUE(english.Value().Find("ok_btn"));
    // Starts after the loading, so it holds only what switching and looking up log. A term missing
    // from a language would fall back to English and pass the check for empty text, but would
    // leave a warning here.
    LogCapture capture;
    for (std::string_view code : Localisation::kLanguageCodes) {
        ASSERT_TRUE(shipped.SetLanguage(code));
        for (const auto& [term, text] : english.Value().Texts()) {
            EXPECT_FALSE(shipped.TermText(term).empty()) << code << " " << term;
        }
    }
    // gtest evaluates the message only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(capture.lines.empty()) << capture.lines.front();
    ASSERT_TRUE(shipped.SetLanguage("ja"));
    EXPECT_EQ(shipped.TermText("cancel_btn"), "キャンセル");
    // This code includes its region, whereas "fr-FR" is refused in the next test: a code must
    // match as listed.
    ASSERT_TRUE(shipped.SetLanguage("de-DE"));
    EXPECT_EQ(shipped.TermText("cancel_btn"), "Abbrechen");
}

TEST(Localisation, StartsInEnglishAndSwitchesByCodeWithOneEventPerChange) {
    Localisation loc = TwoLanguages();
    int changes = 0;
    loc.LanguageChanged().Subscribe([&] { ++changes; });
    EXPECT_EQ(loc.LanguageCode(), "en");
    EXPECT_EQ(loc.TermText("ok_btn"), "OK");

    EXPECT_TRUE(loc.SetLanguage("fr"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loc.LanguageCode(), "fr");
    EXPECT_EQ(loc.TermText("ok_btn"), "D'accord");

    EXPECT_TRUE(loc.SetLanguage("fr"));  // no change, no event
    EXPECT_EQ(changes, 1);

    LogCapture capture;
    EXPECT_FALSE(loc.SetLanguage("fr-FR"));
    EXPECT_FALSE(loc.SetLanguage(""));
    EXPECT_EQ(loc.LanguageCode(), "fr");
    EXPECT_EQ(changes, 1);
    // One line for each refused code.
    EXPECT_EQ(capture.lines.size(), 2u);
}

TEST(Localisation, MissingTermFallsBackToEnglishAndIsLoggedOnce) {
    Localisation loc = TwoLanguages();
    ASSERT_TRUE(loc.SetLanguage("fr"));
    LogCapture capture;
    EXPECT_EQ(loc.TermText("only_en"), "English only");
    EXPECT_EQ(loc.TermText("only_en"), "English only");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("only_en"), std::string::npos);

    EXPECT_EQ(loc.TermText("nowhere"), "nowhere");  // the term itself, when English lacks it
    EXPECT_EQ(loc.TermText("nowhere"), "nowhere");
    // One line for only_en plus one for nowhere; the repeated lookups add none.
    EXPECT_EQ(capture.lines.size(), 2u);

    ASSERT_TRUE(loc.SetLanguage("ja"));  // a language without a table shows English
    EXPECT_EQ(loc.TermText("ok_btn"), "OK");
    EXPECT_EQ(capture.lines.size(), 3u);
}

TEST(Localisation, BrokenTableIsReportedAndItsLanguageShowsEnglish) {
    testing::TempFolder folder;
    // Each temporary stream is closed at the end of its statement, so the files are complete
    // before LoadFolder reads them.
    std::ofstream(folder / "en.json") << R"({"ok_btn":"OK"})";
    std::ofstream(folder / "fr.json") << R"({"ok_btn":)";
    // Valid JSON, but a number where a text is required, so the table is refused like the cut-off
    // one.
    std::ofstream(folder / "ja.json") << R"({"ok_btn":5})";
    LogCapture capture;
    Localisation loc = Localisation::LoadFolder(folder.Path());
    // fr and ja are broken, and nine more are missing.
    EXPECT_EQ(capture.lines.size(), 11u);
    ASSERT_TRUE(loc.SetLanguage("fr"));
    EXPECT_EQ(loc.TermText("ok_btn"), "OK");
}

TEST(TermTable, RefusesWhatIsNotAnObjectOfTexts) {
    // An empty text is a valid entry, while an empty document is not a valid table.
    EXPECT_TRUE(TermTable::Parse(R"({"a":"b","c":""})"));
    EXPECT_FALSE(TermTable::Parse(R"(["a"])"));
    EXPECT_FALSE(TermTable::Parse(R"({"a":null})"));
    EXPECT_FALSE(TermTable::Parse(R"({"a":{"b":"c"}})"));
    EXPECT_FALSE(TermTable::Parse(""));
}

}  // namespace
}  // namespace engine
