/*
 * Checks how questions are sorted into pools and how one is picked for a score. Asking moves a
 * question from its pool to its operation's used list and counts it; CleanUp ends a game by moving
 * the used questions back and clearing the counts. The operation and level come from the score,
 * the settings and those counts, so the tests raise the score step by step or hold it still to
 * reach a rule. A wrapper builds the pools without a scene, and a shared check makes sure that no
 * question is lost or held twice.
 */
#include "game/QuestionsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Numbrawl {
namespace {

using PoolKind = QuestionsManager::PoolKind;

constexpr std::array<MathType, 4> kOperations{MathType::Add, MathType::Subtract, MathType::Multiply,
                                              MathType::Divide};
// PoolKind is finer than MathLevel: MediumEasy and Medium both hold questions of the Medium level.
constexpr std::array<PoolKind, 4> kPoolKinds{PoolKind::Easy, PoolKind::MediumEasy, PoolKind::Medium,
                                             PoolKind::Hard};

// Small ranges, every operation asked from the start, no introductions, Easy throughout.
QuestionsSettings SmallSettings() {
    QuestionsSettings s;
    s.minAdditionNum = 1;
    s.maxAdditionNum = 20;
    s.minSubtractionNum = 1;
    s.maxSubtractionNum = 20;
    s.minMultiplicationNum = 2;
    s.maxMultiplicationNum = 20;
    s.minDivisionNum = 2;
    s.maxDivisionNum = 200;
    // Both levels start at 1000, far above the scores used with these settings, so the level stays
    // Easy unless a test lowers one.
    s.startMediumQuestionsAt = 1000;
    s.startHardQuestionsAt = 1000;
    return s;
}

// Only addition is ever asked.
QuestionsSettings AdditionOnly(int32_t min, int32_t max) {
    QuestionsSettings s = SmallSettings();
    s.minAdditionNum = min;
    s.maxAdditionNum = max;
    // The other operations still have their pools built; they are kept out by starting at a score
    // that no test here reaches.
    s.startSubtractionQuestionsAt = 1'000'000;
    s.startMultiplicationQuestionsAt = 1'000'000;
    s.startDivisionQuestionsAt = 1'000'000;
    return s;
}

using Pair = std::pair<int32_t, int32_t>;

// Turns questions into their operands in the same order, so a failed comparison prints numbers and
// not addresses.
std::vector<Pair> Pairs(const std::vector<const Question*>& list) {
    std::vector<Pair> pairs;
    for (const Question* q : list)
        pairs.emplace_back(q->Number1(), q->Number2());
    return pairs;
}

// A manager with its pools built, as the scene has it once the component awoke.
class Manager {
  public:
    explicit Manager(const QuestionsSettings& settings, uint64_t seed = 1)
        : random_(seed), manager_(settings, random_) {
        // No scene wakes the component here, so the pools are built by hand; until then there is
        // nothing to ask.
        manager_.BuildPools();
    }
    // Lets tests write m->Pool(...) for the manager's own methods and m.PoolOf(...) for the
    // helpers of this class.
    QuestionsManager* operator->() { return &manager_; }
    QuestionsManager& operator*() { return manager_; }

    // Where a question a op b lives among the operation's pools, if it exists at all.
    std::optional<PoolKind> PoolOf(MathType type, int32_t a, int32_t b) const {
        for (PoolKind kind : kPoolKinds) {
            for (const Question* q : manager_.Pool(type, kind)) {
                if (q->Number1() == a && q->Number2() == b)
                    return kind;
            }
        }
        return std::nullopt;
    }
    const Question* Find(MathType type, int32_t a, int32_t b) const {
        // Searches all the questions and not the pools, so it also finds one that has been asked
        // and sits in a used list.
        for (const Question& q : manager_.AllQuestions()) {
            if (q.MathType() == type && q.Number1() == a && q.Number2() == b)
                return &q;
        }
        return nullptr;
    }

  private:
    // Declared before the manager, which is constructed with it, and so destroyed after it.
    engine::Random random_;
    QuestionsManager manager_;
};

// Every question is in exactly one place: one pool, or the used list of its operation.
void ExpectEachQuestionInOnePlace(const QuestionsManager& manager) {
    // Keyed by address, so it counts the question objects themselves and not questions that look
    // alike.
    std::map<const Question*, int> places;
    for (MathType type : kOperations) {
        for (PoolKind kind : kPoolKinds) {
            for (const Question* q : manager.Pool(type, kind))
                ++places[q];
        }
        for (const Question* q : manager.UsedQuestions(type)) {
            EXPECT_EQ(q->MathType(), type);
            ++places[q];
        }
    }
    // The two checks need each other: this one finds a question that is in no place, and the loop
    // below one that is in two.
    EXPECT_EQ(places.size(), manager.AllQuestions().size());
    for (const auto& [question, count] : places) {
        EXPECT_EQ(count, 1) << question->GetQuestionString();
    }
}

// --- Building the pools ---------------------------------------------------------------------

TEST(QuestionPools, AdditionIsSortedIntoLevelsInGenerationOrder) {
    // The range 9 to 12 straddles the limit of 10. Pairs with both operands up to 10 are Easy,
    // those with just the left one above it go to MediumEasy, and those with both above it to
    // Medium. The right operand is at most the left, so 9 + 10 is missing.
    Manager m(AdditionOnly(9, 12));
    EXPECT_EQ(Pairs(m->Pool(MathType::Add, PoolKind::Easy)),
              (std::vector<Pair>{{9, 9}, {10, 9}, {10, 10}}));
    EXPECT_EQ(Pairs(m->Pool(MathType::Add, PoolKind::MediumEasy)),
              (std::vector<Pair>{{11, 9}, {11, 10}, {12, 9}, {12, 10}}));
    EXPECT_EQ(Pairs(m->Pool(MathType::Add, PoolKind::Medium)),
              (std::vector<Pair>{{11, 11}, {12, 11}, {12, 12}}));
    EXPECT_TRUE(m->Pool(MathType::Add, PoolKind::Hard).empty());
    for (const Question* q : m->Pool(MathType::Add, PoolKind::MediumEasy)) {
        EXPECT_EQ(q->CorrectAnswer(), q->Number1() + q->Number2());
        EXPECT_EQ(q->MathLevel(), MathLevel::Medium);
    }
}

TEST(QuestionPools, HardNeedsBothOperandsFromFiftyOne) {
    QuestionsSettings s = SmallSettings();
    // The range 50 to 52 straddles the limit for Hard: 52 - 50 stays Medium because its right
    // operand is 50. Equal operands are kept, so an answer of 0 is possible.
    s.minSubtractionNum = 50;
    s.maxSubtractionNum = 52;
    Manager m(s);
    EXPECT_EQ(Pairs(m->Pool(MathType::Subtract, PoolKind::Hard)),
              (std::vector<Pair>{{51, 51}, {52, 51}, {52, 52}}));
    EXPECT_EQ(Pairs(m->Pool(MathType::Subtract, PoolKind::Medium)),
              (std::vector<Pair>{{50, 50}, {51, 50}, {52, 50}}));
    for (const Question* q : m->Pool(MathType::Subtract, PoolKind::Hard)) {
        EXPECT_EQ(q->CorrectAnswer(), q->Number1() - q->Number2());
        EXPECT_EQ(q->MathLevel(), MathLevel::Hard);
    }
}

struct Membership {
    MathType type;
    int32_t a;
    int32_t b;
    std::optional<PoolKind> pool;  // nullopt: never generated
};

TEST(QuestionPools, MultiplicationAndDivisionKeepOnlyTheListedPairs) {
    QuestionsSettings s = SmallSettings();
    // These ranges are wider than what is kept, so the missing pairs are left out by the manager's
    // own rules and not by the settings.
    s.minMultiplicationNum = 0;
    s.maxMultiplicationNum = 120;
    s.minDivisionNum = 0;
    s.maxDivisionNum = 2100;
    Manager m(s);
    // Products up to 12 x 12 are Easy. Beyond that, 40 x 10 is Medium, but 41 x 10 and 13 x 11 are
    // Hard. Division follows the quotient and the divisor: 150 by 10 is 15 and Medium, 156 by 12
    // is 13 and Hard, and 2000 by 20 is 100 and left out, while 1980 by 20 is 99 and kept.
    const std::vector<Membership> cases{
        {MathType::Multiply, 7, 7, PoolKind::Easy},
        {MathType::Multiply, 3, 7, std::nullopt},  // the larger factor comes first
        {MathType::Multiply, 7, 3, PoolKind::Easy},
        {MathType::Multiply, 12, 12, PoolKind::Easy},
        {MathType::Multiply, 13, 10, PoolKind::Medium},
        {MathType::Multiply, 40, 10, PoolKind::Medium},
        {MathType::Multiply, 13, 11, PoolKind::Hard},
        {MathType::Multiply, 41, 10, PoolKind::Hard},
        {MathType::Multiply, 99, 20, PoolKind::Hard},
        {MathType::Multiply, 100, 2, std::nullopt},
        {MathType::Multiply, 21, 21, std::nullopt},
        {MathType::Divide, 12, 12, std::nullopt},  // quotient 1
        {MathType::Divide, 13, 4, std::nullopt},   // not exact
        {MathType::Divide, 4, 12, std::nullopt},   // divisor above the dividend
        {MathType::Divide, 0, 5, std::nullopt},
        {MathType::Divide, 12, 4, PoolKind::Easy},
        {MathType::Divide, 144, 12, PoolKind::Easy},
        {MathType::Divide, 150, 10, PoolKind::Medium},
        {MathType::Divide, 400, 10, PoolKind::Medium},
        {MathType::Divide, 156, 12, PoolKind::Hard},
        {MathType::Divide, 1980, 20, PoolKind::Hard},
        {MathType::Divide, 2000, 20, std::nullopt},
        {MathType::Divide, 2000, 2, std::nullopt},
    };
    for (const Membership& c : cases) {
        EXPECT_EQ(m.PoolOf(c.type, c.a, c.b), c.pool)
            << static_cast<int>(c.type) << ": " << c.a << ", " << c.b;
    }
    const Question* division = m.Find(MathType::Divide, 1980, 20);
    ASSERT_NE(division, nullptr);
    EXPECT_EQ(division->CorrectAnswer(), 99);
    EXPECT_EQ(division->GetQuestionString(), "1980 \xC3\xB7 20 =");
    // Goes through every division that was generated, where the table above picks samples: the
    // divisor is positive, the division is exact and the quotient is not 1.
    for (const Question& q : m->AllQuestions()) {
        if (q.MathType() != MathType::Divide)
            continue;
        ASSERT_GT(q.Number2(), 0) << q.GetQuestionString();
        EXPECT_EQ(q.CorrectAnswer() * q.Number2(), q.Number1()) << q.GetQuestionString();
        EXPECT_NE(q.CorrectAnswer(), 1) << q.GetQuestionString();
    }
}

TEST(QuestionPools, DivisionStartsWithTheSmallestDividends) {
    Manager m(SmallSettings());
    std::vector<Pair> head = Pairs(m->Pool(MathType::Divide, PoolKind::Easy));
    // Keeps the first six. If there were fewer, resize would add pairs of zeros and the comparison
    // would fail.
    head.resize(6);
    // The order is by dividend, then by divisor. 4 by 4 is missing because its quotient is 1, and
    // 5 and 7 have no divisor that is allowed.
    EXPECT_EQ(head, (std::vector<Pair>{{4, 2}, {6, 2}, {6, 3}, {8, 2}, {8, 4}, {9, 3}}));
}

TEST(QuestionPools, ARangeWithMinAboveMaxHoldsNothing) {
    QuestionsSettings s = SmallSettings();
    // An empty range is accepted, not refused: multiplication gets no questions, and the other
    // operations are built as usual.
    s.minMultiplicationNum = 10;
    s.maxMultiplicationNum = 9;
    Manager m(s);
    for (PoolKind kind : kPoolKinds)
        EXPECT_TRUE(m->Pool(MathType::Multiply, kind).empty());
    EXPECT_FALSE(m->Pool(MathType::Add, PoolKind::Easy).empty());
}

TEST(QuestionPools, AreBuiltWhenTheComponentAwakesAndNeverAgain) {
    engine::GameTime time;
    engine::Scene scene(time);
    engine::Random random(7);
    auto& manager =
        scene.CreateObject("Questions").AddComponent<QuestionsManager>(SmallSettings(), random);
    size_t built = manager.AllQuestions().size();
    EXPECT_GT(built, 0u);
    // With the right operand at most the left, the numbers 1 to 10 give 10 x 11 / 2 = 55 pairs.
    // BuildPools is called again below; building twice would make this 110.
    EXPECT_EQ(manager.Pool(MathType::Add, PoolKind::Easy).size(), 55u);
    manager.BuildPools();
    EXPECT_EQ(manager.AllQuestions().size(), built);
    EXPECT_EQ(manager.Pool(MathType::Add, PoolKind::Easy).size(), 55u);
    ExpectEachQuestionInOnePlace(manager);
}

TEST(QuestionPools, RefuseSettingsThatCannotBeBuilt) {
    engine::Random random;
    QuestionsSettings s = SmallSettings();
    s.maxAdditionNum = 5000;
    // The constructor itself throws, so a manager with such settings never exists and BuildPools
    // is not reached.
    EXPECT_THROW({ QuestionsManager manager(s, random); }, std::invalid_argument);
}

// --- Choosing the question ------------------------------------------------------------------

TEST(QuestionChoice, EachGameAtScoreZeroOpensWithTheNextEasyAddition) {
    Manager m(AdditionOnly(1, 10));
    std::vector<Pair> generation = Pairs(m->Pool(MathType::Add, PoolKind::Easy));
    ASSERT_EQ(generation.size(), 55u);
    // One question per game walks the whole pool, then starts over.
    for (size_t game = 0; game < generation.size() + 3; ++game) {
        // Nothing has been asked at this point. Clearing up an unused game must leave the order
        // alone, or the walk would skip questions.
        m->CleanUp();
        const Question* q = m->GetQuestionAtScore(0);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(Pair(q->Number1(), q->Number2()), generation[game % generation.size()])
            << "game " << game;
        m->CleanUp();
    }
}

TEST(QuestionChoice, CleanUpPutsAGameBackAtTheEndOfThePoolLastAskedFirst) {
    Manager m(AdditionOnly(1, 10), 3);
    std::vector<const Question*> before = m->Pool(MathType::Add, PoolKind::Easy);
    std::vector<const Question*> asked;
    for (int score = 0; score < 4; ++score)
        asked.push_back(m->GetQuestionAtScore(score));
    // The opening question is the front of the pool; the test does not say which ones the later
    // scores pick.
    EXPECT_EQ(asked[0], before[0]);
    EXPECT_EQ(m->UsedQuestions(MathType::Add), asked);
    EXPECT_EQ(m->AskedCount(MathType::Add), 4);

    m->CleanUp();
    std::vector<const Question*> expected;
    // Builds the expected pool: the questions not asked, in their old order, then the asked ones
    // in reverse. If q1, q2, q3 and q4 were asked, the pool ends with q4, q3, q2, q1.
    for (const Question* q : before) {
        if (std::find(asked.begin(), asked.end(), q) == asked.end())
            expected.push_back(q);
    }
    expected.insert(expected.end(), asked.rbegin(), asked.rend());
    EXPECT_EQ(m->Pool(MathType::Add, PoolKind::Easy), expected);
    EXPECT_TRUE(m->UsedQuestions(MathType::Add).empty());
    EXPECT_EQ(m->AskedCount(MathType::Add), 0);
    // The next game opens with the first question the last one did not ask.
    EXPECT_EQ(m->GetQuestionAtScore(0), expected.front());
}

TEST(QuestionChoice, MediumAdditionAndSubtractionMoveToLargeRightOperandsAfter75) {
    for (MathType type : {MathType::Add, MathType::Subtract}) {
        QuestionsSettings s = SmallSettings();
        s.startMediumQuestionsAt = 0;
        // Leaves just the operation under test switched on, so every question asked comes from its
        // pools.
        s.startAdditionQuestionsAt = type == MathType::Add ? 0 : 1'000'000;
        s.startSubtractionQuestionsAt = type == MathType::Subtract ? 0 : 1'000'000;
        s.startMultiplicationQuestionsAt = 1'000'000;
        s.startDivisionQuestionsAt = 1'000'000;
        Manager m(s);
        size_t mediumEasy = m->Pool(type, PoolKind::MediumEasy).size();
        size_t medium = m->Pool(type, PoolKind::Medium).size();
        // Scores 75 and 76 take turns, which shows that the choice follows the score of each call
        // and not what was asked before.
        for (int i = 0; i < 20; ++i) {
            const Question* at75 = m->GetQuestionAtScore(75);
            ASSERT_NE(at75, nullptr);
            EXPECT_EQ(at75->MathLevel(), MathLevel::Medium);
            EXPECT_LE(at75->Number2(), 10) << at75->GetQuestionString();
            const Question* at76 = m->GetQuestionAtScore(76);
            ASSERT_NE(at76, nullptr);
            EXPECT_EQ(at76->MathLevel(), MathLevel::Medium);
            EXPECT_GT(at76->Number2(), 10) << at76->GetQuestionString();
        }
        // With numbers 1 to 20 the pools hold 100 and 55 questions. Twenty taken from each leave
        // 80 and 35, so neither runs dry and no question is repeated.
        EXPECT_EQ(m->Pool(type, PoolKind::MediumEasy).size(), mediumEasy - 20);
        EXPECT_EQ(m->Pool(type, PoolKind::Medium).size(), medium - 20);
        // Both kinds go home to the right pool.
        m->CleanUp();
        // Both kinds carry the Medium level, so the level alone cannot tell CleanUp where a
        // question belongs; sizes that match again show it found the right pool.
        EXPECT_EQ(m->Pool(type, PoolKind::MediumEasy).size(), mediumEasy);
        EXPECT_EQ(m->Pool(type, PoolKind::Medium).size(), medium);
    }
}

TEST(QuestionChoice, MediumTakesPrecedenceOverHard) {
    struct Case {
        int32_t medium;
        int32_t hard;
        int64_t score;
        MathLevel level;
    };
    // With Medium from 60 and Hard from 30, scores 30 to 59 are Hard and 60 turns back to Medium.
    // With Medium from 30 and Hard from 60, even 200 stays Medium.
    const std::vector<Case> cases{
        {60, 60, 59, MathLevel::Easy},   {60, 60, 60, MathLevel::Medium},
        {60, 30, 29, MathLevel::Easy},   {60, 30, 30, MathLevel::Hard},
        {60, 30, 59, MathLevel::Hard},   {60, 30, 60, MathLevel::Medium},
        {30, 60, 45, MathLevel::Medium}, {30, 60, 200, MathLevel::Medium},
    };
    for (const Case& c : cases) {
        // The numbers go up to 99 so that Hard additions, which need both operands from 51, exist
        // at all.
        QuestionsSettings s = AdditionOnly(1, 99);
        s.startMediumQuestionsAt = c.medium;
        s.startHardQuestionsAt = c.hard;
        Manager m(s);
        EXPECT_EQ(m->LevelAtScore(c.score), c.level)
            << "medium " << c.medium << ", hard " << c.hard << ", score " << c.score;
        const Question* q = m->GetQuestionAtScore(c.score);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->MathLevel(), c.level);
    }
}

TEST(QuestionChoice, IntroductionsAskOneOperationAtATimeInOrder) {
    QuestionsSettings s = SmallSettings();
    s.startAdditionQuestionsAt = 0;
    s.startSubtractionQuestionsAt = 0;
    s.startMultiplicationQuestionsAt = 0;
    // The three introductions before it take 3 + 2 + 1 = 6 questions, so division becomes due
    // exactly when they are over.
    s.startDivisionQuestionsAt = 6;
    s.numAddQuestionsToAsk = 3;
    s.numSubtractQuestionsToAsk = 2;
    s.numMultiplyQuestionsToAsk = 1;
    s.numDivisionQuestionsToAsk = 2;
    Manager m(s);
    std::vector<MathType> expected{MathType::Add,      MathType::Add,      MathType::Add,
                                   MathType::Subtract, MathType::Subtract, MathType::Multiply,
                                   MathType::Divide,   MathType::Divide};
    for (size_t score = 0; score < expected.size(); ++score) {
        // Read before the question is asked, because asking raises the count that decides which
        // introduction is still running.
        EXPECT_EQ(m->EnabledOperationsAtScore(static_cast<int64_t>(score)),
                  std::vector<MathType>{expected[score]});
        const Question* q = m->GetQuestionAtScore(static_cast<int64_t>(score));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->MathType(), expected[score]) << "score " << score;
    }
    EXPECT_EQ(m->EnabledOperationsAtScore(8),
              (std::vector<MathType>{MathType::Add, MathType::Subtract, MathType::Multiply,
                                     MathType::Divide}));
    // A new game introduces everything again.
    m->CleanUp();
    // The score is still 8, but CleanUp has set the counts to zero. An introduction therefore ends
    // by the number of questions asked, not by the score.
    EXPECT_EQ(m->EnabledOperationsAtScore(8), std::vector<MathType>{MathType::Add});
}

TEST(QuestionChoice, AnOperationInItsIntroductionRepeatsItselfRatherThanGiveWay) {
    QuestionsSettings s = AdditionOnly(1, 2);  // three easy additions only
    s.startSubtractionQuestionsAt = 0;
    // Six questions are due, but the range holds three: 1 + 1, 2 + 1 and 2 + 2. The other three
    // have to be repeats.
    s.numAddQuestionsToAsk = 6;
    Manager m(s);
    std::set<const Question*> seen;
    for (int score = 0; score < 6; ++score) {
        const Question* q = m->GetQuestionAtScore(score);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->MathType(), MathType::Add) << "score " << score;
        seen.insert(q);
    }
    EXPECT_EQ(seen.size(), 3u);
    // A repeat is not listed twice.
    EXPECT_EQ(m->UsedQuestions(MathType::Add).size(), 3u);
    // The count rises with every question asked, repeats included, while the used list holds each
    // question once. The introduction goes by the count; by the list it would never reach six.
    EXPECT_EQ(m->AskedCount(MathType::Add), 6);
    ExpectEachQuestionInOnePlace(*m);
    // The introduction is over: subtraction joins, and being fresh it is the only candidate.
    EXPECT_EQ(m->GetQuestionAtScore(6)->MathType(), MathType::Subtract);
}

TEST(QuestionChoice, WithNothingFreshLeftTheEnabledOperationsRepeatTheirQuestions) {
    QuestionsSettings s = SmallSettings();
    s.minAdditionNum = 1;
    s.maxAdditionNum = 2;
    s.minSubtractionNum = 1;
    s.maxSubtractionNum = 2;
    s.startMultiplicationQuestionsAt = 1'000'000;
    s.startDivisionQuestionsAt = 1'000'000;
    Manager m(s);
    std::set<const Question*> fresh;
    // Additions and subtractions have three questions each, so six calls use up both. Six
    // different ones show that nothing is repeated while something fresh is left.
    for (int i = 0; i < 6; ++i)
        fresh.insert(m->GetQuestionAtScore(5));
    EXPECT_EQ(fresh.size(), 6u);
    std::map<MathType, int> repeats;
    // From here on every question is a repeat. An even choice gives about 100 for each operation,
    // so the limit of 50 below leaves wide room for chance.
    for (int i = 0; i < 200; ++i) {
        const Question* q = m->GetQuestionAtScore(5);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(fresh.count(q), 1u);
        ++repeats[q->MathType()];
    }
    EXPECT_GT(repeats[MathType::Add], 50);
    EXPECT_GT(repeats[MathType::Subtract], 50);
    EXPECT_EQ(m->UsedQuestions(MathType::Add).size(), 3u);
    EXPECT_EQ(m->UsedQuestions(MathType::Subtract).size(), 3u);
    // The 6 fresh questions and 200 repeats are all counted, although the used lists still hold
    // three each.
    EXPECT_EQ(m->AskedCount(MathType::Add) + m->AskedCount(MathType::Subtract), 206);
    ExpectEachQuestionInOnePlace(*m);
    m->CleanUp();
    ExpectEachQuestionInOnePlace(*m);
    EXPECT_EQ(m->Pool(MathType::Add, PoolKind::Easy).size(), 3u);
}

TEST(QuestionChoice, IsNoneWhenNothingAtAllCanBeAsked) {
    // The errors are expected here, so they are kept off the console; the listener still gets
    // them. The echo is a global setting and is switched on again below for the tests that follow.
    engine::Log::SetConsoleEcho(false);
    std::vector<std::string> errors;
    engine::ScopedLogListener listener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            errors.emplace_back(line);
    });
    QuestionsSettings s = AdditionOnly(1, 10);
    s.startAdditionQuestionsAt = 1;  // nothing starts before score 1
    Manager m(s);
    EXPECT_EQ(m->GetQuestionAtScore(0), nullptr);
    // Medium additions do not exist in this range, and none was asked yet.
    QuestionsSettings medium = AdditionOnly(1, 10);
    // The level is Medium from the start, but with numbers up to 10 there are just Easy additions.
    // The manager neither falls back to another level nor has a used question to repeat.
    medium.startMediumQuestionsAt = 0;
    Manager n(medium);
    EXPECT_EQ(n->GetQuestionAtScore(3), nullptr);
    engine::Log::SetConsoleEcho(true);
    // One error for each of the two failed calls. The size is asserted because the next line reads
    // the first entry.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("score 0"), std::string::npos);
}

TEST(QuestionChoice, EveryEnabledOperationHasTheSameChanceWhateverItsPoolSize) {
    // Easy pools of 55 additions, 55 subtractions, 3 products and 290 divisions.
    QuestionsSettings s = SmallSettings();
    // Multiplication keeps just 2 x 2, 3 x 2 and 3 x 3, the smallest pool by far.
    s.maxMultiplicationNum = 3;
    Manager m(s, 11);
    std::map<MathType, int> counts;
    for (int i = 0; i < 4000; ++i) {
        ++counts[m->GetQuestionAtScore(1)->MathType()];
        // Every question goes back at once, so the three products do not run out and no count
        // builds up.
        m->CleanUp();
    }
    for (MathType type : kOperations) {
        // An even choice gives 4000 / 4 = 1000 for each, and 10 percent either way is allowed.
        // Choosing by pool size would give multiplication about 4000 x 3 / 403, or 30. The fixed
        // seed keeps the result the same in every run.
        EXPECT_GT(counts[type], 900) << static_cast<int>(type);
        EXPECT_LT(counts[type], 1100) << static_cast<int>(type);
    }
}

TEST(QuestionChoice, KeepsEveryQuestionInOnePlaceThroughManyGames) {
    QuestionsSettings s = SmallSettings();
    s.startSubtractionQuestionsAt = 3;
    s.startMultiplicationQuestionsAt = 6;
    s.startDivisionQuestionsAt = 9;
    s.numAddQuestionsToAsk = 3;
    s.numSubtractQuestionsToAsk = 3;
    s.numMultiplyQuestionsToAsk = 3;
    s.numDivisionQuestionsToAsk = 3;
    // Hard comes before Medium here, so a long game goes through Easy, Hard from 20 and Medium
    // from 40, after the four introductions. Additions up to 20 have no Hard questions, so pools
    // that are empty at a level are met as well.
    s.startHardQuestionsAt = 20;
    s.startMediumQuestionsAt = 40;
    Manager m(s, 5);
    size_t total = m->AllQuestions().size();
    for (int game = 0; game < 30; ++game) {
        m->CleanUp();
        // The lengths run from 5 to 90: game 0 asks 5, game 12 asks 5 + 84 = 89, and game 13 wraps
        // round to 5 + 1 = 6. Some games therefore stop within the introductions, while others go
        // past score 75.
        int length = 5 + game * 7 % 90;
        for (int score = 0; score < length; ++score)
            ASSERT_NE(m->GetQuestionAtScore(score), nullptr);
        // Checked before CleanUp, while the used lists are filled, since that is when a question
        // could be in a pool and a list at once.
        ExpectEachQuestionInOnePlace(*m);
        m->CleanUp();
        for (MathType type : kOperations)
            EXPECT_EQ(m->AskedCount(type), 0);
    }
    // Thirty games move questions about, but none is created or dropped.
    EXPECT_EQ(m->AllQuestions().size(), total);
}

}  // namespace
}  // namespace Numbrawl
