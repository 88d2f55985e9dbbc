// How long the scene takes to build every question, and what one question costs a game.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Random.h"
#include "game/QuestionsManager.h"

namespace {

Numbrawl::QuestionsSettings Shipped() {
    return Numbrawl::QuestionsSettings::LoadFile(
        std::string(NUMBRAWL_ASSET_DIR) + "/" +
        std::string(Numbrawl::QuestionsSettings::kFileName));
}

// Every pool for the shipped settings, from nothing.
void BuildEveryPool(benchmark::State& state) {
    const Numbrawl::QuestionsSettings settings = Shipped();
    engine::Random random(1);
    size_t questions = 0;
    for (auto _ : state) {
        Numbrawl::QuestionsManager manager(settings, random);
        manager.BuildPools();
        questions = manager.AllQuestions().size();
        benchmark::DoNotOptimize(questions);
    }
    state.counters["questions"] = static_cast<double>(questions);
}
BENCHMARK(BuildEveryPool)->Unit(benchmark::kMillisecond);

// One question of a game and its wrong answers. Games run from score 0 to the given score and
// end with CleanUp, whose cost is shared out over the game's questions.
void AskQuestion(benchmark::State& state) {
    const int64_t lastScore = state.range(0);
    engine::Random random(1);
    Numbrawl::QuestionsManager manager(Shipped(), random);
    manager.BuildPools();
    int64_t score = 0;
    for (auto _ : state) {
        const Numbrawl::Question* question = manager.GetQuestionAtScore(score);
        auto wrong = question->GetWrongAnswers(score);
        benchmark::DoNotOptimize(wrong.data());
        if (++score > lastScore) {
            manager.CleanUp();
            score = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AskQuestion)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kNanosecond);

}  // namespace
