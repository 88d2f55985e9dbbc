/*
 * Reads the question settings from a JSON file and refuses them as a whole when anything is wrong.
 * LoadFile passes the file's text to FromJson, which checks the syntax, then looks for unknown
 * keys, then reads each setting and checks its type, and last calls Problem for the value ranges.
 * One table, kFields, ties the key names to the members and drives these loops. Problem returns
 * its first finding as text, while the loading functions throw it, so a caller never gets
 * half-filled settings.
 */
#include "game/QuestionsSettings.h"

#include <array>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Numbrawl {
namespace {

struct Field {
    const char* name;
    int32_t QuestionsSettings::*member;
};

// The order counts: Problem treats the first kOperandFields entries as operand bounds. A new
// setting needs an entry here, or FromJson rejects its key as unknown.
constexpr std::array<Field, 18> kFields{{
    {"minAdditionNum", &QuestionsSettings::minAdditionNum},
    {"maxAdditionNum", &QuestionsSettings::maxAdditionNum},
    {"minSubtractionNum", &QuestionsSettings::minSubtractionNum},
    {"maxSubtractionNum", &QuestionsSettings::maxSubtractionNum},
    {"minMultiplicationNum", &QuestionsSettings::minMultiplicationNum},
    {"maxMultiplicationNum", &QuestionsSettings::maxMultiplicationNum},
    {"minDivisionNum", &QuestionsSettings::minDivisionNum},
    {"maxDivisionNum", &QuestionsSettings::maxDivisionNum},
    {"startAdditionQuestionsAt", &QuestionsSettings::startAdditionQuestionsAt},
    {"startSubtractionQuestionsAt", &QuestionsSettings::startSubtractionQuestionsAt},
    {"startMultiplicationQuestionsAt", &QuestionsSettings::startMultiplicationQuestionsAt},
    {"startDivisionQuestionsAt", &QuestionsSettings::startDivisionQuestionsAt},
    {"numAddQuestionsToAsk", &QuestionsSettings::numAddQuestionsToAsk},
    {"numSubtractQuestionsToAsk", &QuestionsSettings::numSubtractQuestionsToAsk},
    {"numMultiplyQuestionsToAsk", &QuestionsSettings::numMultiplyQuestionsToAsk},
    {"numDivisionQuestionsToAsk", &QuestionsSettings::numDivisionQuestionsToAsk},
    {"startMediumQuestionsAt", &QuestionsSettings::startMediumQuestionsAt},
    {"startHardQuestionsAt", &QuestionsSettings::startHardQuestionsAt},
}};

// The first eight fields are operand bounds.
constexpr size_t kOperandFields = 8;

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
    std::string message = "questions settings ";
    message += source;
    message += ": ";
    message += what;
    throw std::runtime_error(message);
}

// Counts the unordered pairs of a range, equal operands included: 2 to 4 has n = 3 values and 3 *
// 4 / 2 = 6 pairs. The widest range within kMaxPairsPerRange has 1413 values (998,991 pairs); 1414
// values give 1,000,405.
int64_t PairCount(int32_t min, int32_t max) {
    if (min > max)
        return 0;
    int64_t n = static_cast<int64_t>(max) - min + 1;
    return n * (n + 1) / 2;
}

std::string RangeProblem(const char* operation, int32_t min, int32_t max) {
    int64_t pairs = PairCount(min, max);
    if (pairs <= QuestionsSettings::kMaxPairsPerRange)
        return {};
    std::ostringstream out;
    out << "the " << operation << " range " << min << " to " << max << " would build " << pairs
        << " questions; at most " << QuestionsSettings::kMaxPairsPerRange << " are allowed";
    return out.str();
}

}  // namespace

std::string QuestionsSettings::Problem() const {
    for (size_t i = 0; i < kFields.size(); ++i) {
        int32_t value = this->*kFields[i].member;
        bool operand = i < kOperandFields;
        // Scores and question counts are bounded only by int32_t, so for them just the sign can be
        // wrong.
        if (value < 0 || (operand && value > kMaxOperand)) {
            std::ostringstream out;
            out << '"' << kFields[i].name << "\" is " << value << "; it must be from 0 to "
                << (operand ? kMaxOperand : std::numeric_limits<int32_t>::max());
            return out.str();
        }
    }
    // Runs after the loop on purpose: with both bounds known to be from 0 to kMaxOperand, the
    // product in PairCount cannot overflow.
    if (auto p = RangeProblem("addition", minAdditionNum, maxAdditionNum); !p.empty())
        return p;
    return RangeProblem("subtraction", minSubtractionNum, maxSubtractionNum);
}

QuestionsSettings QuestionsSettings::FromJson(std::string_view text, std::string_view source) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Fail(source, std::string("not valid JSON (") + e.what() + ")");
    }
    if (!json.is_object())
        Fail(source, "the settings must be one JSON object");

    // Checked before the missing keys, so a misspelled key is reported by the name that stands in
    // the file.
    for (const auto& item : json.items()) {
        bool known = false;
        for (const Field& field : kFields)
            known = known || item.key() == field.name;
        if (!known)
            Fail(source, "unknown setting \"" + item.key() + "\"");
    }

    QuestionsSettings settings;
    for (const Field& field : kFields) {
        auto it = json.find(field.name);
        if (it == json.end())
            Fail(source, std::string("\"") + field.name + "\" is missing");
        // The parser stores non-negative whole numbers as unsigned, so each kind is compared in
        // its own type before the cast narrows it. 2147483648 is refused here, and so is 3.0,
        // which is a floating-point value.
        bool fits =
            it->is_number_integer() &&
            (it->is_number_unsigned()
                 ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                 : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                       it->get<int64_t>() <= std::numeric_limits<int32_t>::max());
        if (!fits) {
            Fail(source,
                 std::string("\"") + field.name + "\" must be a whole number, not " + it->dump());
        }
        settings.*field.member = static_cast<int32_t>(it->get<int64_t>());
    }
    // Negative numbers that fit int32_t get this far and are refused here with the allowed range
    // in the message.
    if (std::string problem = settings.Problem(); !problem.empty())
        Fail(source, problem);
    return settings;
}

QuestionsSettings QuestionsSettings::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail(path, "the file cannot be opened");
    std::ostringstream content;
    // An empty file leaves the text empty, which FromJson then reports as invalid JSON.
    content << file.rdbuf();
    if (file.bad())
        Fail(path, "the file cannot be read");
    return FromJson(content.str(), path);
}

}  // namespace Numbrawl
