#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "game/MathLevel.h"
#include "game/MathType.h"
#include "game/Question.h"
#include "game/QuestionsSettings.h"

namespace Numbrawl {

// Builds every question the game can ask, once per scene, and chooses the next question for
// the player's score. Questions live in pools of fresh questions (per operation and level)
// until they are asked; then they sit in their operation's used list until CleanUp puts them
// back at the end of their pool. A question is always in exactly one of those places.
//
// One per scene. The game asks for questions only on the main thread.
class QuestionsManager : public engine::Component {
  public:
    // Which of an operation's pools. Addition and subtraction split the Medium level in two:
    // MediumEasy holds right operands up to 10, Medium the larger ones. Multiplication and
    // division have no MediumEasy pool.
    enum class PoolKind { Easy = 0, MediumEasy = 1, Medium = 2, Hard = 3 };
    // The score up to which Medium addition and subtraction keep to the MediumEasy pool.
    static constexpr int64_t kLastMediumEasyScore = 75;

    // `settings` must have no Problem() (std::invalid_argument otherwise). `random` chooses the
    // questions; it is not owned and must outlive the manager.
    QuestionsManager(const QuestionsSettings& settings, engine::Random& random);

    // Builds the pools. Runs when the component awakes, so the pools are ready before any game
    // is prepared; later calls do nothing, as the pools are never rebuilt.
    void BuildPools();

    // The next question for `playersScore`, moved from its pool to its operation's used list;
    // null when no enabled operation has a fresh question at this level nor a used one (the
    // shipped settings never let that happen). The question stays owned by the manager.
    const Question* GetQuestionAtScore(int64_t playersScore);

    // Puts every used question back at the end of its pool, the last asked first, and zeroes the
    // counters. The game calls it when it prepares a game and when a game ends.
    void CleanUp();

    // The operations that may be asked at this score given the questions asked so far, in the
    // order addition, subtraction, multiplication, division.
    std::vector<MathType> EnabledOperationsAtScore(int64_t playersScore) const;
    // The level asked at this score.
    MathLevel LevelAtScore(int64_t playersScore) const;
    // The pool an operation draws from at this level and score.
    PoolKind PoolKindAt(MathType type, MathLevel level, int64_t playersScore) const;

    const QuestionsSettings& Settings() const { return _settings; }
    // A pool of fresh questions, in order; empty for a pool the operation does not have.
    const std::vector<const Question*>& Pool(MathType type, PoolKind kind) const;
    // The questions asked in the current game, per operation, in the order first asked.
    const std::vector<const Question*>& UsedQuestions(MathType type) const;
    // How many questions of the operation the current game has asked, repeats included.
    int32_t AskedCount(MathType type) const;
    // Every question, in generation order.
    const std::vector<Question>& AllQuestions() const { return _questions; }

  protected:
    void Awake() override;

  private:
    using QuestionList = std::vector<const Question*>;

    // Slot of an operation other than None in the tables below.
    static size_t SlotOf(MathType type) { return static_cast<size_t>(type) - 1; }
    static bool IsOperation(MathType type) {
        return type >= MathType::Add && type <= MathType::Divide;
    }
    QuestionList* PoolFor(MathType type, PoolKind kind) {
        return _pools[SlotOf(type)][static_cast<size_t>(kind)];
    }
    // The pool a question belongs in.
    static PoolKind PoolKindOf(const Question& question);
    // Writes the enabled operations into `out`; returns how many.
    int EnabledOperations(int64_t score, std::array<MathType, 4>& out) const;
    // A uniformly random index below `size` (size >= 1); no draw for a single element.
    int PickIndex(size_t size);

    void GenerateAdditionOrSubtraction(MathType type, int32_t min, int32_t max);
    void GenerateMultiplication(int32_t min, int32_t max);
    void GenerateDivision(int32_t min, int32_t max);

    QuestionsSettings _settings;
    engine::Random& _random;
    bool _built = false;

    // Owns every question; never resized once the pools hold pointers into it.
    std::vector<Question> _questions;

    QuestionList _easyAdditionQuestions;
    QuestionList _mediumEasyAdditionQuestions;
    QuestionList _mediumAdditionQuestions;
    QuestionList _hardAdditionQuestions;
    QuestionList _easySubtractionQuestions;
    QuestionList _mediumEasySubtractionQuestions;
    QuestionList _mediumSubtractionQuestions;
    QuestionList _hardSubtractionQuestions;
    QuestionList _easyMultiplicationQuestions;
    QuestionList _mediumMultiplicationQuestions;
    QuestionList _hardMultiplicationQuestions;
    QuestionList _easyDivisionQuestions;
    QuestionList _mediumDivisionQuestions;
    QuestionList _hardDivisionQuestions;

    QuestionList _additionQuestionsUsed;
    QuestionList _subtractionQuestionsUsed;
    QuestionList _multiplicationQuestionsUsed;
    QuestionList _divisionQuestionsUsed;

    int32_t _additionAsked = 0;
    int32_t _subtractionAsked = 0;
    int32_t _multiplicationAsked = 0;
    int32_t _divisionAsked = 0;

    // The lists and counters above by operation slot (and PoolKind); null for a pool that an
    // operation does not have. They point into this object, which never moves.
    std::array<std::array<QuestionList*, 4>, 4> _pools;
    std::array<QuestionList*, 4> _used;
    std::array<int32_t*, 4> _asked;
};

}  // namespace Numbrawl
