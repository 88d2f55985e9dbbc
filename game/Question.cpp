#include "game/Question.h"

#include <algorithm>
#include <limits>

namespace Numbrawl {

Question::Question(int32_t number1, int32_t number2, int32_t correctAnswer,
                   Numbrawl::MathType mathType, Numbrawl::MathLevel level)
    : _number1(number1),
      _number2(number2),
      _correctAnswer(correctAnswer),
      _mathType(mathType),
      _mathLevel(level) {}

namespace {

// How far apart the first two wrong answers are, by operation and size of the answer: large
// answers get a wide pair so that the buttons do not all look alike. 0: no spread pair.
int64_t SpreadFor(MathType type, int64_t c) {
    switch (type) {
        case MathType::Add:
        case MathType::Subtract:
            if (c > 60)
                return 10;
            if (c >= 31)
                return 5;
            return 0;
        case MathType::Multiply:
            if (c > 144)
                return 10;
            if (c >= 82)
                return 5;
            return 0;
        case MathType::Divide:
            if (c > 20)
                return 10;
            if (c >= 16)
                return 5;
            return 0;
        case MathType::None:
            break;
    }
    return 0;
}

}  // namespace

std::vector<int32_t> Question::GetWrongAnswers(int64_t /*currentScore*/) const {
    const int64_t c = _correctAnswer;
    const size_t expected = static_cast<size_t>(std::max(_wrongAnswersExpected, 0));
    // The values are worked out in 64 bits; one that a button could not hold is left out.
    std::vector<int32_t> wrong;
    wrong.reserve(expected + 2);
    auto add = [&wrong](int64_t value) {
        if (value >= std::numeric_limits<int32_t>::min() &&
            value <= std::numeric_limits<int32_t>::max()) {
            wrong.push_back(static_cast<int32_t>(value));
        }
    };
    auto room = [&wrong, expected] { return wrong.size() < expected; };
    auto has = [&wrong](int64_t value) {
        return std::find(wrong.begin(), wrong.end(), value) != wrong.end();
    };

    if (int64_t spread = SpreadFor(_mathType, c); spread != 0) {
        add(c - spread);
        add(c + spread);
    }
    // Close neighbours, below the answer first; c + 1 and c + 2 join only a list of at most two
    // values. Values below the answer must stay positive.
    if (c - 1 > 0 && room())
        add(c - 1);
    if (wrong.size() <= 2)
        add(c + 1);
    if (c - 2 > 0 && room())
        add(c - 2);
    if (wrong.size() <= 2)
        add(c + 2);
    if (c - 3 > 0 && room())
        add(c - 3);
    if (room())
        add(c + 3);
    if (c - 4 > 0 && room())
        add(c - 4);
    if (room())
        add(c + 4);
    // The spread pair may already hold c - 5 and c + 5.
    if (c - 5 > 0 && room() && !has(c - 5))
        add(c - 5);
    if (room() && !has(c + 5))
        add(c + 5);
    if (c - 6 > 0 && room())
        add(c - 6);
    if (room())
        add(c + 6);
    if (c - 7 > 0 && room())
        add(c - 7);
    if (room())
        add(c + 7);
    return wrong;
}

std::string Question::GetQuestionString() const {
    const char* sign = nullptr;
    switch (_mathType) {
        case MathType::Add:
            sign = " + ";
            break;
        case MathType::Subtract:
            sign = " - ";
            break;
        case MathType::Multiply:
            sign = " x ";
            break;
        case MathType::Divide:
            sign = " \u00F7 ";  // the division sign, in UTF-8
            break;
        case MathType::None:
            break;
    }
    if (sign == nullptr)
        return {};
    std::string text = std::to_string(_number1);
    text += sign;
    text += std::to_string(_number2);
    text += " =";
    return text;
}

}  // namespace Numbrawl
