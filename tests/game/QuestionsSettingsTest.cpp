/*
 * Checks which JSON texts QuestionsSettings accepts, what it reads from them and what it says when
 * it refuses one. Most cases start from the document ValidJson builds and change one key through
 * With or Without, so a refusal can be traced to that key. ErrorFor turns a thrown error into a
 * string, which lets accepted and refused input be compared the same way. Two tests go through
 * LoadFile instead, one with the shipped asset and one with a path that should not exist.
 */
#include "game/QuestionsSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace Numbrawl {
namespace {

// The values all differ, so a field read from the wrong key shows up as a mismatch. The document
// must itself stay valid, or the cases built on it would fail for an unrelated reason.
nlohmann::json ValidJson() {
    return {
        {"minAdditionNum", 1},
        {"maxAdditionNum", 99},
        {"minSubtractionNum", 2},
        {"maxSubtractionNum", 98},
        {"minMultiplicationNum", 3},
        {"maxMultiplicationNum", 97},
        {"minDivisionNum", 4},
        {"maxDivisionNum", 1980},
        {"startAdditionQuestionsAt", 0},
        {"startSubtractionQuestionsAt", 5},
        {"startMultiplicationQuestionsAt", 10},
        {"startDivisionQuestionsAt", 15},
        {"numAddQuestionsToAsk", 6},
        {"numSubtractQuestionsToAsk", 7},
        {"numMultiplyQuestionsToAsk", 8},
        {"numDivisionQuestionsToAsk", 9},
        {"startMediumQuestionsAt", 30},
        {"startHardQuestionsAt", 150},
    };
}

// The message FromJson throws for `text`, or "" when it accepts it.
std::string ErrorFor(const std::string& text) {
    // Only std::runtime_error is turned into text; an exception of another type leaves this
    // function and fails the calling test.
    try {
        QuestionsSettings::FromJson(text, "test.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(QuestionsSettingsFile, ReadsEveryValueUnderItsName) {
    QuestionsSettings s = QuestionsSettings::FromJson(ValidJson().dump(), "test.json");
    EXPECT_EQ(s.minAdditionNum, 1);
    EXPECT_EQ(s.maxAdditionNum, 99);
    EXPECT_EQ(s.minSubtractionNum, 2);
    EXPECT_EQ(s.maxSubtractionNum, 98);
    EXPECT_EQ(s.minMultiplicationNum, 3);
    EXPECT_EQ(s.maxMultiplicationNum, 97);
    EXPECT_EQ(s.minDivisionNum, 4);
    EXPECT_EQ(s.maxDivisionNum, 1980);
    EXPECT_EQ(s.startAdditionQuestionsAt, 0);
    EXPECT_EQ(s.startSubtractionQuestionsAt, 5);
    EXPECT_EQ(s.startMultiplicationQuestionsAt, 10);
    EXPECT_EQ(s.startDivisionQuestionsAt, 15);
    EXPECT_EQ(s.numAddQuestionsToAsk, 6);
    EXPECT_EQ(s.numSubtractQuestionsToAsk, 7);
    EXPECT_EQ(s.numMultiplyQuestionsToAsk, 8);
    EXPECT_EQ(s.numDivisionQuestionsToAsk, 9);
    EXPECT_EQ(s.startMediumQuestionsAt, 30);
    EXPECT_EQ(s.startHardQuestionsAt, 150);
}

// Reads the real asset, so an edit to that file alone can fail this test.
TEST(QuestionsSettingsFile, TheShippedFileIsValid) {
    QuestionsSettings s = QuestionsSettings::LoadFile(std::string(NUMBRAWL_ASSET_DIR) + "/" +
                                                      std::string(QuestionsSettings::kFileName));
    EXPECT_EQ(s.Problem(), "");
}

struct BadCase {
    const char* what;
    std::string text;
    const char* message;  // a part of the error
};

// Assigning to an absent key adds it. That is how the misspelt case gets an unknown setting while
// the correct keys all remain.
std::string With(const char* key, const nlohmann::json& value) {
    nlohmann::json json = ValidJson();
    json[key] = value;
    return json.dump();
}

// Erasing an absent key does nothing, so a typo in `key` would leave a valid document and the case
// would see no error.
std::string Without(const char* key) {
    nlohmann::json json = ValidJson();
    json.erase(key);
    return json.dump();
}

TEST(QuestionsSettingsFile, RefusesBadInputWithAMessageNamingTheProblem) {
    // Each case aims at one check. The range case raises only the maximum to 5000, below the
    // 100000 operand limit, so its message is about the range 2 to 5000 rather than the operand.
    const std::vector<BadCase> cases{
        {"not JSON", "{\"minAdditionNum\": ", "test.json: not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"not an object", "[1, 2]", "must be one JSON object"},
        {"missing", Without("maxDivisionNum"), "\"maxDivisionNum\" is missing"},
        {"misspelt", With("maxAdditonNum", 5), "unknown setting \"maxAdditonNum\""},
        {"fraction", With("maxAdditionNum", 3.5),
         "\"maxAdditionNum\" must be a whole number, not 3.5"},
        {"text", With("startHardQuestionsAt", "150"), "must be a whole number, not \"150\""},
        {"null", With("numAddQuestionsToAsk", nullptr), "must be a whole number, not null"},
        {"bool", With("numAddQuestionsToAsk", true), "must be a whole number, not true"},
        {"too large", With("startMediumQuestionsAt", 3'000'000'000u), "must be a whole number"},
        {"too small", With("startMediumQuestionsAt", -3'000'000'000ll), "must be a whole number"},
        {"negative", With("minDivisionNum", -1), "\"minDivisionNum\" is -1; it must be from 0"},
        {"negative threshold", With("startHardQuestionsAt", -5), "\"startHardQuestionsAt\" is -5"},
        {"operand too large", With("maxMultiplicationNum", 100'001), "from 0 to 100000"},
        {"range too large", With("maxSubtractionNum", 5000),
         "the subtraction range 2 to 5000 would build"},
    };
    for (const BadCase& c : cases) {
        std::string error = ErrorFor(c.text);
        // Accepted input gives an empty string, in which neither search finds anything, so it
        // fails here too.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.what << ": got \"" << error << "\"";
        EXPECT_NE(error.find("test.json"), std::string::npos) << c.what;
    }
}

TEST(QuestionsSettingsFile, SaysWhenTheFileCannotBeOpened) {
    try {
        QuestionsSettings::LoadFile(std::string(NUMBRAWL_BINARY_DIR) + "/no/such/questions.json");
        // Without this line, a load that did not throw would let the test pass.
        FAIL() << "a missing file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos) << e.what();
    }
}

// A minimum of 50 above a maximum of 10 is accepted, as is a start at 2147483647, the largest
// 32-bit signed value.
TEST(QuestionsSettingsFile, EmptyRangesAndLateStartsAreAllowed) {
    nlohmann::json json = ValidJson();
    json["minMultiplicationNum"] = 50;
    json["maxMultiplicationNum"] = 10;
    json["startDivisionQuestionsAt"] = 2'147'483'647;
    EXPECT_EQ(ErrorFor(json.dump()), "");
}

}  // namespace
}  // namespace Numbrawl
