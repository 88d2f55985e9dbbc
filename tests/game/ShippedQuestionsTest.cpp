// The settings the game ships with must keep every operation that may be asked supplied with
// fresh questions, at every score a player can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/QuestionsManager.h"

namespace Numbrawl {
namespace {

using PoolKind = QuestionsManager::PoolKind;

constexpr int64_t kLastScore = 500;

QuestionsSettings Shipped() {
    return QuestionsSettings::LoadFile(std::string(NUMBRAWL_ASSET_DIR) + "/" +
                                       std::string(QuestionsSettings::kFileName));
}

std::string Describe(MathType type, PoolKind kind) {
    static const char* const kTypes[] = {"none", "addition", "subtraction", "multiplication",
                                         "division"};
    static const char* const kKinds[] = {"easy", "medium-easy", "medium", "hard"};
    return std::string(kKinds[static_cast<int>(kind)]) + " " + kTypes[static_cast<int>(type)];
}

class ShippedQuestions : public testing::Test {
  protected:
    ShippedQuestions() : manager_(Shipped(), random_) { manager_.BuildPools(); }

    engine::Random random_;
    QuestionsManager manager_;
};

// Plays whole games up to score 500 with many random sequences. A question is asked once per
// score, and twice at some scores, as happens when a pause and a resume replace the question.
// Before each question every enabled operation must still have a fresh question at the level,
// and the question asked must be a fresh one of an enabled operation at that level.
TEST_F(ShippedQuestions, EveryEnabledOperationIsSuppliedAtEveryScoreUpTo500) {
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        random_.Seed(seed);
        manager_.CleanUp();
        for (int64_t score = 0; score <= kLastScore; ++score) {
            int questions = score % 7 == 3 ? 2 : 1;
            for (int i = 0; i < questions; ++i) {
                std::vector<MathType> enabled = manager_.EnabledOperationsAtScore(score);
                MathLevel level = manager_.LevelAtScore(score);
                ASSERT_FALSE(enabled.empty()) << "score " << score;
                for (MathType type : enabled) {
                    PoolKind kind = manager_.PoolKindAt(type, level, score);
                    ASSERT_FALSE(manager_.Pool(type, kind).empty())
                        << Describe(type, kind) << " ran out at score " << score << ", seed "
                        << seed;
                }
                const Question* q = manager_.GetQuestionAtScore(score);
                ASSERT_NE(q, nullptr) << "score " << score << ", seed " << seed;
                const auto& used = manager_.UsedQuestions(q->MathType());
                ASSERT_EQ(std::count(used.begin(), used.end(), q), 1);
                ASSERT_EQ(used.size(), static_cast<size_t>(manager_.AskedCount(q->MathType())))
                    << "a question was repeated at score " << score << ", seed " << seed;
                ASSERT_NE(std::find(enabled.begin(), enabled.end(), q->MathType()), enabled.end());
                ASSERT_EQ(q->MathLevel(), level);
                ASSERT_EQ(q->GetWrongAnswers(score).size(), 5u);
            }
        }
    }
    // By then every operation is asked.
    EXPECT_EQ(manager_.EnabledOperationsAtScore(kLastScore).size(), 4u);
}

// Whatever the random sequence, each pool holds at least twice what its operation can expect
// to draw from it through score 500 when each enabled operation has an equal chance, and every
// introduction is covered in full.
TEST_F(ShippedQuestions, EveryPoolHoldsTwiceItsShareOfAGameTo500) {
    std::map<std::pair<MathType, PoolKind>, double> share;
    std::map<std::pair<MathType, PoolKind>, int> alone;
    std::map<std::pair<MathType, PoolKind>, size_t> size;
    for (MathType type :
         {MathType::Add, MathType::Subtract, MathType::Multiply, MathType::Divide}) {
        for (PoolKind kind :
             {PoolKind::Easy, PoolKind::MediumEasy, PoolKind::Medium, PoolKind::Hard}) {
            size[{type, kind}] = manager_.Pool(type, kind).size();
        }
    }
    manager_.CleanUp();
    for (int64_t score = 0; score <= kLastScore; ++score) {
        std::vector<MathType> enabled = manager_.EnabledOperationsAtScore(score);
        MathLevel level = manager_.LevelAtScore(score);
        for (MathType type : enabled) {
            auto key = std::make_pair(type, manager_.PoolKindAt(type, level, score));
            share[key] += 1.0 / static_cast<double>(enabled.size());
            if (enabled.size() == 1)
                ++alone[key];
        }
        ASSERT_NE(manager_.GetQuestionAtScore(score), nullptr);
    }
    for (const auto& [key, expected] : share) {
        EXPECT_GE(static_cast<double>(size[key]), 2.0 * (expected + alone[key]))
            << Describe(key.first, key.second);
    }
}

}  // namespace
}  // namespace Numbrawl
