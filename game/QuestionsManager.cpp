/*
 * Builds a fixed stock of arithmetic questions from the ranges in the settings and deals them out
 * by score. _questions owns the questions, while the pools and used lists hold pointers into it,
 * so it must not grow once the pools are filled. BuildPools has to run first, through Awake; until
 * then there is nothing to ask. GetQuestionAtScore then moves one question at a time from a pool
 * to its operation's used list and counts it, and CleanUp returns the used ones for another game.
 */
#include "game/QuestionsManager.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace Numbrawl {
namespace {

// An operation's position here is also its index in the per-operation tables: EnabledOperations
// reads kOperations, _asked and its two local arrays with the same i, so all of them must keep
// this order.
constexpr std::array<MathType, 4> kOperations{MathType::Add, MathType::Subtract, MathType::Multiply,
                                              MathType::Divide};

// Beyond these operands no multiplication or division question exists at any level, so the
// generating loops stop there whatever the ranges say.
constexpr int64_t kLargestFactor = 99;
constexpr int64_t kLargestMultiplier = 20;
// Equal to kLargestFactor * kLargestMultiplier, 99 * 20.
constexpr int64_t kLargestDividend = 1980;
constexpr int64_t kLargestDivisor = 20;

// At least as many questions as the generators below make from these ranges, worked out
// without making them: the storage is sized once instead of growing (and copying) a dozen
// times through half a megabyte.
size_t QuestionCountAtMost(const QuestionsSettings& s) {
    // Counts the pairs with min <= b <= a <= max: the range 1 to 4 has n = 4 and gives 4 * 5 / 2 =
    // 10. An inverted range counts as 0.
    auto pairs = [](int64_t min, int64_t max) {
        const int64_t n = max >= min ? max - min + 1 : 0;
        return static_cast<size_t>(n * (n + 1) / 2);
    };
    size_t count =
        pairs(s.minAdditionNum, s.maxAdditionNum) + pairs(s.minSubtractionNum, s.maxSubtractionNum);
    const int64_t lastFactor = std::min<int64_t>(s.maxMultiplicationNum, kLargestFactor);
    // With a = 30 and a minimum of 1, the second operand runs from 1 to 20, so 20 is added.
    for (int64_t a = s.minMultiplicationNum; a <= lastFactor; ++a)
        count += static_cast<size_t>(
            std::max<int64_t>(0, std::min(a, kLargestMultiplier) - s.minMultiplicationNum + 1));
    const int64_t lastDividend = std::min<int64_t>(s.maxDivisionNum, kLargestDividend);
    // A run of dividends may begin on a multiple, hence the extra 1: 7 to 14 is 8 dividends and 8
    // / 7 is 1, yet both 7 and 14 divide by 7. Pairs that GenerateDivision drops, such as 7 / 7,
    // are counted too, which only errs upwards.
    if (lastDividend >= s.minDivisionNum) {
        // Multiples of each divisor among the dividends.
        for (int64_t b = std::max<int64_t>(s.minDivisionNum, 1); b <= kLargestDivisor; ++b)
            count += static_cast<size_t>((lastDividend - s.minDivisionNum + 1) / b + 1);
    }
    return count;
}

// The generator passes b <= a, so a settles Easy and b settles Hard: 10 and 3 are Easy, 60 and 20
// Medium, 51 and 51 Hard.
MathLevel AdditionOrSubtractionLevel(int64_t a, int64_t b) {
    if (a <= 10 && b <= 10)
        return MathLevel::Easy;
    if (a >= 51 && b >= 51)
        return MathLevel::Hard;
    return MathLevel::Medium;
}

// The first match wins, from the narrowest bounds outwards: 12 x 12 is Easy, 13 x 10 Medium, and
// 13 x 11 Hard because 11 is over the Medium limit.
MathLevel MultiplicationLevel(int64_t a, int64_t b) {
    if (a <= 12 && b <= 12)
        return MathLevel::Easy;
    if (a <= 40 && b <= 10)
        return MathLevel::Medium;
    if (a <= kLargestFactor && b <= kLargestMultiplier)
        return MathLevel::Hard;
    return MathLevel::None;
}

// Both operands must fit: 144 / 12 is Easy and 150 / 10 Medium, but 32 / 16 is Hard despite its
// small dividend, as 16 exceeds the first two divisor limits.
MathLevel DivisionLevel(int64_t dividend, int64_t divisor) {
    if (dividend <= 144 && divisor <= 12)
        return MathLevel::Easy;
    if (dividend <= 400 && divisor <= 10)
        return MathLevel::Medium;
    if (dividend <= kLargestDividend && divisor <= kLargestDivisor)
        return MathLevel::Hard;
    return MathLevel::None;
}

// Shared empty list that lets the accessors return a reference even where no list exists.
const std::vector<const Question*> kNoQuestions;

}  // namespace

// The tables hold addresses of this object's own lists and counters, with rows in kOperations
// order and columns in PoolKind order. Multiplication and division have no MediumEasy list;
// PoolKindOf and PoolKindAt give that kind to addition and subtraction only, so the null slots are
// not chosen.
QuestionsManager::QuestionsManager(const QuestionsSettings& settings, engine::Random& random)
    : _settings(settings),
      _random(random),
      _pools{
          {{&_easyAdditionQuestions, &_mediumEasyAdditionQuestions, &_mediumAdditionQuestions,
            &_hardAdditionQuestions},
           {&_easySubtractionQuestions, &_mediumEasySubtractionQuestions,
            &_mediumSubtractionQuestions, &_hardSubtractionQuestions},
           {&_easyMultiplicationQuestions, nullptr, &_mediumMultiplicationQuestions,
            &_hardMultiplicationQuestions},
           {&_easyDivisionQuestions, nullptr, &_mediumDivisionQuestions, &_hardDivisionQuestions}}},
      _used{&_additionQuestionsUsed, &_subtractionQuestionsUsed, &_multiplicationQuestionsUsed,
            &_divisionQuestionsUsed},
      _asked{&_additionAsked, &_subtractionAsked, &_multiplicationAsked, &_divisionAsked} {
    // Bad settings stop construction here, before a question is generated from them.
    if (std::string problem = settings.Problem(); !problem.empty()) {
        throw std::invalid_argument("questions settings: " + problem);
    }
}

void QuestionsManager::Awake() {
    BuildPools();
}

void QuestionsManager::BuildPools() {
    // A second run would add the questions again and could move _questions, leaving pointers
    // already handed out dangling.
    if (_built)
        return;
    _built = true;

    // The pools are filled after generation, so too low an estimate would cost copying but not
    // break their pointers.
    _questions.reserve(QuestionCountAtMost(_settings));
    GenerateAdditionOrSubtraction(MathType::Add, _settings.minAdditionNum,
                                  _settings.maxAdditionNum);
    GenerateAdditionOrSubtraction(MathType::Subtract, _settings.minSubtractionNum,
                                  _settings.maxSubtractionNum);
    GenerateMultiplication(_settings.minMultiplicationNum, _settings.maxMultiplicationNum);
    GenerateDivision(_settings.minDivisionNum, _settings.maxDivisionNum);

    // Only now that the storage has its final size may the pools point into it. Walking it in
    // generation order leaves every pool in generation order.
    std::map<QuestionList*, size_t> sizes;
    // One pass counts and a later one fills, so each pool is reserved at its exact size. Questions
    // only ever return to the pool they came from, so that size is not outgrown.
    for (const Question& question : _questions)
        ++sizes[PoolFor(question.MathType(), PoolKindOf(question))];
    for (const auto& [pool, size] : sizes)
        pool->reserve(size);
    for (const Question& question : _questions) {
        PoolFor(question.MathType(), PoolKindOf(question))->push_back(&question);
    }
}

// Operands 7 and 3 give 7 + 3 = 10 or 7 - 3 = 4. The 64-bit counters let the loops end even when
// max is the largest int32_t, where a 32-bit counter would overflow.
void QuestionsManager::GenerateAdditionOrSubtraction(MathType type, int32_t min, int32_t max) {
    bool add = type == MathType::Add;
    for (int64_t a = min; a <= max; ++a) {
        // The larger operand comes first: no negative differences, and each sum once.
        for (int64_t b = min; b <= a; ++b) {
            _questions.emplace_back(static_cast<int32_t>(a), static_cast<int32_t>(b),
                                    static_cast<int32_t>(add ? a + b : a - b), type,
                                    AdditionOrSubtractionLevel(a, b));
        }
    }
}

// As b never exceeds a, 7 x 3 is made and 3 x 7 is not. From a = 20 upwards, b stops at 20.
void QuestionsManager::GenerateMultiplication(int32_t min, int32_t max) {
    int64_t last = std::min<int64_t>(max, kLargestFactor);
    for (int64_t a = min; a <= last; ++a) {
        int64_t lastB = std::min(a, kLargestMultiplier);
        for (int64_t b = min; b <= lastB; ++b) {
            MathLevel level = MultiplicationLevel(a, b);
            if (level == MathLevel::None)
                continue;
            _questions.emplace_back(static_cast<int32_t>(a), static_cast<int32_t>(b),
                                    static_cast<int32_t>(a * b), MathType::Multiply, level);
        }
    }
}

// The minimum bounds the divisor as well as the dividend. For a = 12 and min = 1 the divisors 1,
// 2, 3, 4 and 6 give questions; with min = 5 only 6 does.
void QuestionsManager::GenerateDivision(int32_t min, int32_t max) {
    int64_t last = std::min<int64_t>(max, kLargestDividend);
    for (int64_t a = min; a <= last; ++a) {
        int64_t lastB = std::min(a, kLargestDivisor);
        // A divisor of 0 asks nothing.
        for (int64_t b = std::max<int64_t>(min, 1); b <= lastB; ++b) {
            // Only exact quotients, and no number divided by itself.
            if (a % b != 0 || a / b == 1)
                continue;
            MathLevel level = DivisionLevel(a, b);
            if (level == MathLevel::None)
                continue;
            _questions.emplace_back(static_cast<int32_t>(a), static_cast<int32_t>(b),
                                    static_cast<int32_t>(a / b), MathType::Divide, level);
        }
    }
}

// Collects up to one candidate per enabled operation, then picks among them. The result points
// into _questions and is not the caller's to delete; it is null when neither pools nor used lists
// offer anything.
const Question* QuestionsManager::GetQuestionAtScore(int64_t playersScore) {
    std::array<MathType, 4> enabled{};
    int enabledCount = EnabledOperations(playersScore, enabled);
    MathLevel level = LevelAtScore(playersScore);

    struct Candidate {
        const Question* question;
        QuestionList* pool;  // null when the candidate is a repeat from the used list
        size_t index;
    };
    // Four entries suffice: each loop below adds at most one per enabled operation, and the second
    // runs only if the first added none.
    std::array<Candidate, 4> candidates{};
    int count = 0;

    // At most one fresh candidate per enabled operation, so that every operation has the same
    // chance however large its pool.
    for (int i = 0; i < enabledCount; ++i) {
        MathType type = enabled[static_cast<size_t>(i)];
        QuestionList* pool = PoolFor(type, PoolKindAt(type, level, playersScore));
        if (pool == nullptr || pool->empty())
            continue;
        // The very first addition of a game at score 0 is the head of the pool; as CleanUp
        // puts asked questions at the end, each new game opens with a different question.
        bool first = type == MathType::Add && level == MathLevel::Easy && playersScore == 0;
        size_t index = first ? 0 : static_cast<size_t>(PickIndex(pool->size()));
        candidates[static_cast<size_t>(count++)] = {(*pool)[index], pool, index};
    }

    // Nothing fresh is left: ask again a question the enabled operations already asked.
    if (count == 0) {
        // Used lists mix levels, so a repeat need not match the level of the current score.
        for (int i = 0; i < enabledCount; ++i) {
            const QuestionList& used = *_used[SlotOf(enabled[static_cast<size_t>(i)])];
            if (used.empty())
                continue;
            size_t index = static_cast<size_t>(PickIndex(used.size()));
            candidates[static_cast<size_t>(count++)] = {used[index], nullptr, index};
        }
    }
    // This also happens when an operation in its introduction has nothing to ask, since the other
    // operations are not tried then.
    if (count == 0) {
        engine::Log::Error("QuestionsManager: no question can be asked at score " +
                           std::to_string(playersScore));
        return nullptr;
    }

    const Candidate& chosen =
        candidates[static_cast<size_t>(PickIndex(static_cast<size_t>(count)))];
    MathType type = chosen.question->MathType();
    // A repeat is already in the used list; adding it again would make CleanUp put it into its
    // pool twice. Erasing keeps the order of the rest, which the choice of the pool's head at
    // score 0 relies on.
    if (chosen.pool != nullptr) {
        chosen.pool->erase(chosen.pool->begin() + static_cast<std::ptrdiff_t>(chosen.index));
        _used[SlotOf(type)]->push_back(chosen.question);
    }
    // Repeats count as well, so an introduction can finish even after its pool has run dry.
    ++*_asked[SlotOf(type)];
    return chosen.question;
}

// If A and then B were asked from a pool of A, B, C, the pool holds C and the used list A, B;
// afterwards the pool reads C, B, A.
void QuestionsManager::CleanUp() {
    for (MathType type : kOperations) {
        QuestionList& used = *_used[SlotOf(type)];
        // Last asked first, so that the first question of this game ends up last in its pool.
        for (auto it = used.rbegin(); it != used.rend(); ++it) {
            // The used list does not record the pool, so it is worked out again from the question,
            // with the same result as in BuildPools.
            PoolFor(type, PoolKindOf(**it))->push_back(*it);
        }
        // Together with the count set to 0 below, this makes the introductions start over in the
        // next game.
        used.clear();
        *_asked[SlotOf(type)] = 0;
    }
}

// Fills `out` from the front and returns how many entries are valid; the caller must not read past
// that count.
int QuestionsManager::EnabledOperations(int64_t score, std::array<MathType, 4>& out) const {
    const std::array<int32_t, 4> startAt{
        _settings.startAdditionQuestionsAt, _settings.startSubtractionQuestionsAt,
        _settings.startMultiplicationQuestionsAt, _settings.startDivisionQuestionsAt};
    const std::array<int32_t, 4> introLength{
        _settings.numAddQuestionsToAsk, _settings.numSubtractQuestionsToAsk,
        _settings.numMultiplyQuestionsToAsk, _settings.numDivisionQuestionsToAsk};

    // An operation in its introduction is asked alone, even when its pools are empty.
    for (size_t i = 0; i < kOperations.size(); ++i) {
        // With a start of 10 and a length of 3, score 12 and 2 already asked return this operation
        // alone; after the third it joins the others. If several introductions are open, the
        // earliest in kOperations goes first.
        if (score >= startAt[i] && *_asked[i] < introLength[i]) {
            out[0] = kOperations[i];
            return 1;
        }
    }
    int count = 0;
    for (size_t i = 0; i < kOperations.size(); ++i) {
        if (score >= startAt[i])
            out[static_cast<size_t>(count++)] = kOperations[i];
    }
    return count;
}

// Copies only the valid entries, as the rest of the array holds default values rather than enabled
// operations. No counter changes, so asking is free of side effects.
std::vector<MathType> QuestionsManager::EnabledOperationsAtScore(int64_t playersScore) const {
    std::array<MathType, 4> enabled{};
    int count = EnabledOperations(playersScore, enabled);
    return {enabled.begin(), enabled.begin() + count};
}

MathLevel QuestionsManager::LevelAtScore(int64_t playersScore) const {
    if (playersScore >= _settings.startMediumQuestionsAt)
        return MathLevel::Medium;
    if (playersScore >= _settings.startHardQuestionsAt)
        return MathLevel::Hard;
    return MathLevel::Easy;
}

// Chooses by score, where PoolKindOf chooses by operands. The MediumEasy limit is inclusive:
// addition and subtraction move on to Medium one point after kLastMediumEasyScore.
QuestionsManager::PoolKind QuestionsManager::PoolKindAt(MathType type, MathLevel level,
                                                        int64_t playersScore) const {
    switch (level) {
        case MathLevel::Medium: {
            bool split = type == MathType::Add || type == MathType::Subtract;
            if (split && playersScore <= kLastMediumEasyScore)
                return PoolKind::MediumEasy;
            return PoolKind::Medium;
        }
        case MathLevel::Hard:
            return PoolKind::Hard;
        case MathLevel::Easy:
        case MathLevel::None:
            break;
    }
    return PoolKind::Easy;
}

// Depends only on the question's fixed values, so the answer never changes. Number2 is the smaller
// operand: 60 + 8 is MediumEasy, 60 + 20 is Medium.
QuestionsManager::PoolKind QuestionsManager::PoolKindOf(const Question& question) {
    switch (question.MathLevel()) {
        case MathLevel::Medium: {
            MathType type = question.MathType();
            bool split = type == MathType::Add || type == MathType::Subtract;
            if (split && question.Number2() <= 10)
                return PoolKind::MediumEasy;
            return PoolKind::Medium;
        }
        case MathLevel::Hard:
            return PoolKind::Hard;
        case MathLevel::Easy:
        case MathLevel::None:
            break;
    }
    return PoolKind::Easy;
}

// The reference is to the live list, which shrinks as questions are asked and grows again in
// CleanUp. The operation check comes before the slot is used as an index.
const std::vector<const Question*>& QuestionsManager::Pool(MathType type, PoolKind kind) const {
    if (!IsOperation(type))
        return kNoQuestions;
    const QuestionList* pool = _pools[SlotOf(type)][static_cast<size_t>(kind)];
    return pool != nullptr ? *pool : kNoQuestions;
}

const std::vector<const Question*>& QuestionsManager::UsedQuestions(MathType type) const {
    return IsOperation(type) ? *_used[SlotOf(type)] : kNoQuestions;
}

int32_t QuestionsManager::AskedCount(MathType type) const {
    return IsOperation(type) ? *_asked[SlotOf(type)] : 0;
}

// A size of 0 also yields 0, so callers must rule out empty lists before indexing, as
// GetQuestionAtScore does. A single entry is chosen without drawing a random number.
int QuestionsManager::PickIndex(size_t size) {
    if (size <= 1)
        return 0;
    return _random.Range(0, static_cast<int>(size));
}

}  // namespace Numbrawl
