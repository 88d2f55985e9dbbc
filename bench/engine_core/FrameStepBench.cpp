// One frame of a busy scene: 2,000 objects, 5,000 components and 1,000 routines waiting on a
// mix of next-frame, seconds, condition and end-of-frame waits. Reports the heap allocations
// made per frame in steady state (the goal is none).
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// The replaced global operators pair malloc with free, which the warning cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace engine;

class Mover final : public Component {
  public:
    float x = 0.0f;

  protected:
    void Update() override { x += static_cast<float>(Time().deltaTime); }
};

class Watcher final : public Component {
  public:
    int late = 0;

  protected:
    void LateUpdate() override { ++late; }
};

Routine Looping(Component& host, int kind) {
    int counter = 0;
    for (;;) {
        switch (kind % 4) {
            case 0:
                co_await NextFrame();
                break;
            case 1:
                co_await WaitSeconds(0.05 + 0.01 * (kind % 7));
                break;
            case 2:
                co_await WaitUntil(
                    [&counter, &host] { return ++counter % 3 == 0 && host.enabled(); });
                break;
            default:
                co_await EndOfFrame();
                break;
        }
    }
}

void BM_FrameStep(benchmark::State& state) {
    FakeClock clock;
    Engine engine(clock);
    Scene& scene = engine.GetScene();
    std::vector<Component*> hosts;
    // 200 roots with 9 children each: 2,000 objects; 2 or 3 components each: 5,000.
    for (int r = 0; r < 200; ++r) {
        GameObject& root = scene.CreateObject("Root");
        for (int c = 0; c < 10; ++c) {
            GameObject& o = c == 0 ? root : scene.CreateObject("Child", &root);
            hosts.push_back(&o.AddComponent<Mover>());
            o.AddComponent<Watcher>();
            if (c % 2 == 0)
                o.AddComponent<Mover>();
        }
    }
    for (size_t i = 0; i < 1000; ++i)
        hosts[i]->StartRoutine(Looping(*hosts[i], static_cast<int>(i)));
    for (int i = 0; i < 10; ++i)
        engine.StepFrame(1.0 / 60.0);  // reach the steady state

    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.StepFrame(1.0 / 60.0);
        ++frames;
    }
    long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(scene.ObjectCount());
    state.counters["routines"] = static_cast<double>(scene.Routines().Count());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
