/*
 * Checks a single question: the wrong answers it offers, the text it shows and how it judges a
 * reply. The wrong answers depend on the operation and the correct answer, so most tests build a
 * question from these two and compare the whole list, order included. A table covers small answers
 * and the points where the spacing changes, and a sweep then checks the general rules for every
 * answer up to 4000. Nothing here keeps state between tests.
 */
#include "game/Question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Numbrawl {
namespace {

// Used in failure messages and in the names of the table's tests. The switch has no default, so a
// compiler can warn when an operation is added without a name here.
const char* Name(MathType type) {
    switch (type) {
        case MathType::Add:
            return "Add";
        case MathType::Subtract:
            return "Subtract";
        case MathType::Multiply:
            return "Multiply";
        case MathType::Divide:
            return "Divide";
        case MathType::None:
            break;
    }
    return "None";
}

// A question whose only interesting part is its answer.
Question WithAnswer(MathType type, int32_t answer) {
    // The operands are the answer and 0, which is not a true sum for every operation. That does no
    // harm as long as the caller looks at nothing but the wrong answers.
    return Question(answer, 0, answer, type, MathLevel::Easy);
}

struct WrongAnswersCase {
    MathType type;
    int32_t answer;
    std::vector<int32_t> expected;
};

class WrongAnswersExamples : public testing::TestWithParam<WrongAnswersCase> {};

TEST_P(WrongAnswersExamples, AreTheListedValuesInOrder) {
    const WrongAnswersCase& c = GetParam();
    EXPECT_EQ(WithAnswer(c.type, c.answer).GetWrongAnswers(0), c.expected)
        << Name(c.type) << " with answer " << c.answer;
}

// The first two values lie at equal distances around the answer where both can be used. For Add
// the distance is 1 at 30 and 5 at 31; for Subtract 5 at 60 and 10 at 61. Multiply changes after
// 81 and 144, Divide after 15 and 20. Values just below the answer follow: 31 gives 26, 36, then
// 30, 29, 28.
INSTANTIATE_TEST_SUITE_P(SmallAndSpreadAnswers, WrongAnswersExamples,
                         testing::Values(
                             // The three worked examples.
                             WrongAnswersCase{MathType::Add, 0, {1, 2, 3, 4, 5}},
                             WrongAnswersCase{MathType::Add, 5, {4, 6, 3, 2, 8}},
                             WrongAnswersCase{MathType::Add, 100, {90, 110, 99, 98, 97}},
                             // Answers so small that values below them run out.
                             WrongAnswersCase{MathType::Add, 1, {2, 3, 4, 5, 6}},
                             WrongAnswersCase{MathType::Add, 2, {1, 3, 4, 5, 6}},
                             WrongAnswersCase{MathType::Add, 3, {2, 4, 1, 6, 7}},
                             WrongAnswersCase{MathType::Add, 4, {3, 5, 2, 1, 7}},
                             WrongAnswersCase{MathType::Divide, 0, {1, 2, 3, 4, 5}},
                             // Each edge of each spread band.
                             WrongAnswersCase{MathType::Add, 30, {29, 31, 28, 27, 33}},
                             WrongAnswersCase{MathType::Add, 31, {26, 36, 30, 29, 28}},
                             WrongAnswersCase{MathType::Subtract, 60, {55, 65, 59, 58, 57}},
                             WrongAnswersCase{MathType::Subtract, 61, {51, 71, 60, 59, 58}},
                             WrongAnswersCase{MathType::Multiply, 81, {80, 82, 79, 78, 84}},
                             WrongAnswersCase{MathType::Multiply, 82, {77, 87, 81, 80, 79}},
                             WrongAnswersCase{MathType::Multiply, 144, {139, 149, 143, 142, 141}},
                             WrongAnswersCase{MathType::Multiply, 145, {135, 155, 144, 143, 142}},
                             WrongAnswersCase{MathType::Multiply, 100, {95, 105, 99, 98, 97}},
                             WrongAnswersCase{MathType::Multiply, 60, {59, 61, 58, 57, 63}},
                             WrongAnswersCase{MathType::Divide, 15, {14, 16, 13, 12, 18}},
                             WrongAnswersCase{MathType::Divide, 16, {11, 21, 15, 14, 13}},
                             WrongAnswersCase{MathType::Divide, 20, {15, 25, 19, 18, 17}},
                             WrongAnswersCase{MathType::Divide, 21, {11, 31, 20, 19, 18}}),
                         [](const testing::TestParamInfo<WrongAnswersCase>& param) {
                             // GoogleTest needs names that are unique and made of letters, digits
                             // and underscores, such as Add_30. Two rows with the same operation
                             // and answer would clash, and a negative answer would bring in a
                             // minus sign.
                             return std::string(Name(param.param.type)) + "_" +
                                    std::to_string(param.param.answer);
                         });

TEST(WrongAnswers, AreFiveDistinctPositiveValuesOtherThanTheAnswerForEveryAnswerUpTo4000) {
    for (MathType type :
         {MathType::Add, MathType::Subtract, MathType::Multiply, MathType::Divide}) {
        for (int32_t c = 0; c <= 4000; ++c) {
            std::vector<int32_t> wrong = WithAnswer(type, c).GetWrongAnswers(0);
            std::set<int32_t> distinct(wrong.begin(), wrong.end());
            // The size is checked first, since the last check reads the first element of the set
            // and needs it not to be empty.
            ASSERT_EQ(wrong.size(), 5u) << Name(type) << " c=" << c;
            ASSERT_EQ(distinct.size(), 5u) << Name(type) << " c=" << c;
            ASSERT_EQ(distinct.count(c), 0u) << Name(type) << " c=" << c;
            // The set is sorted, so its first value is the smallest and this one check covers all
            // five.
            ASSERT_GT(*distinct.begin(), 0) << Name(type) << " c=" << c;
        }
    }
}

TEST(WrongAnswers, DoNotDependOnTheScore) {
    Question question(9, 3, 27, MathType::Multiply, MathLevel::Hard);
    // The second score is far above what 32 bits hold, so it also has to be accepted as a 64-bit
    // value.
    EXPECT_EQ(question.GetWrongAnswers(0), question.GetWrongAnswers(1'000'000'000'000));
}

TEST(WrongAnswers, LeaveOutValuesNoButtonCanHold) {
    // The spread here is 10, and INT32_MAX + 10 does not fit in an int32_t. That value is dropped,
    // and INT32_MAX - 4 fills the fifth place.
    std::vector<int32_t> wrong = WithAnswer(MathType::Add, INT32_MAX).GetWrongAnswers(0);
    EXPECT_EQ(wrong, (std::vector<int32_t>{INT32_MAX - 10, INT32_MAX - 1, INT32_MAX - 2,
                                           INT32_MAX - 3, INT32_MAX - 4}));
}

struct TextCase {
    Question question;
    std::string expected;
};

TEST(QuestionString, ShowsBothOperandsAroundTheSign) {
    // In the division strings the space after \xB7 also ends the escape; a digit straight after it
    // would be read as part of the number. The last case has no operation and gives an empty text.
    const std::vector<TextCase> cases{
        {Question(3, 4, 7, MathType::Add, MathLevel::Easy), "3 + 4 ="},
        {Question(9, 4, 5, MathType::Subtract, MathLevel::Easy), "9 - 4 ="},
        {Question(7, 7, 49, MathType::Multiply, MathLevel::Easy), "7 x 7 ="},
        // The division sign U+00F7 in UTF-8.
        {Question(12, 4, 3, MathType::Divide, MathLevel::Easy), "12 \xC3\xB7 4 ="},
        {Question(1980, 20, 99, MathType::Divide, MathLevel::Hard), "1980 \xC3\xB7 20 ="},
        {Question(12, 4, 3, MathType::None, MathLevel::None), ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.question.GetQuestionString(), c.expected);
}

TEST(Question, KeepsWhatItWasBuiltWithAndJudgesOnlyTheCorrectAnswer) {
    Question question(12, 4, 3, MathType::Divide, MathLevel::Medium);
    EXPECT_EQ(question.Number1(), 12);
    EXPECT_EQ(question.Number2(), 4);
    EXPECT_EQ(question.CorrectAnswer(), 3);
    EXPECT_EQ(question.MathType(), MathType::Divide);
    EXPECT_EQ(question.MathLevel(), MathLevel::Medium);
    EXPECT_TRUE(question.IsAnswerCorrect(3));
    EXPECT_FALSE(question.IsAnswerCorrect(4));
    // The right digits with the wrong sign are not accepted.
    EXPECT_FALSE(question.IsAnswerCorrect(-3));
}

}  // namespace
}  // namespace Numbrawl
