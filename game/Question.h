#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/MathLevel.h"
#include "game/MathType.h"

namespace Numbrawl {

// One arithmetic question, immutable once built. Questions are told apart by identity (their
// address), never by value: QuestionsManager owns every question for the life of the scene and
// hands out pointers that stay valid as long as the manager lives.
class Question {
  public:
    // For Divide, number1 is the dividend, number2 the divisor and correctAnswer the quotient.
    Question(int32_t number1, int32_t number2, int32_t correctAnswer, Numbrawl::MathType mathType,
             Numbrawl::MathLevel level);

    Numbrawl::MathType MathType() const { return _mathType; }
    Numbrawl::MathLevel MathLevel() const { return _mathLevel; }
    int32_t CorrectAnswer() const { return _correctAnswer; }
    int32_t Number1() const { return _number1; }
    int32_t Number2() const { return _number2; }

    bool IsAnswerCorrect(int32_t answer) const { return answer == _correctAnswer; }

    // The values for the other answer buttons, in the order they were found: for every correct
    // answer of 0 or more, exactly five distinct positive values near it, none equal to it.
    // The score is accepted for callers that pass it and does not change the result.
    std::vector<int32_t> GetWrongAnswers(int64_t currentScore) const;

    // "12 ÷ 4 =": the operands in decimal around the operator, then " =". A question without an
    // operation has no text.
    std::string GetQuestionString() const;

  private:
    int32_t _number1;
    int32_t _number2;
    int32_t _correctAnswer;
    Numbrawl::MathType _mathType;
    Numbrawl::MathLevel _mathLevel;
    // How many wrong answers GetWrongAnswers aims for.
    int32_t _wrongAnswersExpected = 5;
};

}  // namespace Numbrawl
