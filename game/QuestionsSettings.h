#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Numbrawl {

// The eighteen values that shape which questions exist and when they are asked, as the game
// maker tunes them in the scene's settings file (settings/questions.json under the assets).
// Every value is a whole number of at least 0.
struct QuestionsSettings {
    // Inclusive operand ranges, one per operation (division: dividends and divisors alike).
    // A range whose min is above its max holds no questions.
    int32_t minAdditionNum = 0;
    int32_t maxAdditionNum = 0;
    int32_t minSubtractionNum = 0;
    int32_t maxSubtractionNum = 0;
    int32_t minMultiplicationNum = 0;
    int32_t maxMultiplicationNum = 0;
    int32_t minDivisionNum = 0;
    int32_t maxDivisionNum = 0;
    // The score from which each operation may be asked.
    int32_t startAdditionQuestionsAt = 0;
    int32_t startSubtractionQuestionsAt = 0;
    int32_t startMultiplicationQuestionsAt = 0;
    int32_t startDivisionQuestionsAt = 0;
    // How many questions of an operation are asked alone once it starts (its introduction).
    int32_t numAddQuestionsToAsk = 0;
    int32_t numSubtractQuestionsToAsk = 0;
    int32_t numMultiplyQuestionsToAsk = 0;
    int32_t numDivisionQuestionsToAsk = 0;
    // Difficulty thresholds in score. Medium wins when both are reached.
    int32_t startMediumQuestionsAt = 0;
    int32_t startHardQuestionsAt = 0;

    // The largest operand a range may reach, so that every sum fits the answer buttons.
    static constexpr int32_t kMaxOperand = 100'000;
    // The most questions one addition or subtraction range may build, so that a slip in the
    // settings cannot exhaust memory or stall the start of the scene.
    static constexpr int64_t kMaxPairsPerRange = 1'000'000;
    // Where the settings file lives, relative to the asset folder.
    static constexpr std::string_view kFileName = "settings/questions.json";

    // What is wrong with these values, in words a game maker can act on; empty when they are
    // fine.
    std::string Problem() const;

    // Reads the settings from JSON text: one object with exactly the eighteen keys above.
    // Throws std::runtime_error naming `source` and the faulty key when the text is not valid
    // JSON, a key is missing or unknown, a value is not a whole number or Problem() is not empty.
    static QuestionsSettings FromJson(std::string_view text, std::string_view source);
    // Reads and checks the settings file at `path`; throws std::runtime_error as FromJson does,
    // and when the file cannot be read.
    static QuestionsSettings LoadFile(const std::string& path);
};

}  // namespace Numbrawl
