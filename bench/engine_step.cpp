// Cost of the frame loop: Engine::Step over 1,000 objects with two behaviours each, beside a
// bare loop making the same virtual calls (FixedUpdate, Update, LateUpdate, OnGUI per frame).
// Both count the calls they made; a side whose count per frame differs reports an error, so the
// two always time the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Core.h"

namespace {

struct Counting : engine::Behaviour {
    long n = 0;
    void FixedUpdate() override { ++n; }
    void Update() override { ++n; }
    void LateUpdate() override { ++n; }
    void OnGUI() override { ++n; }
};
struct Other : Counting {
    void Update() override { n += 2; }
};

constexpr int kObjects = 1000;
constexpr float kFrame = 0.02f;  // one fixed step per frame
// Counting adds 1 in each of the four passes, Other 2 in Update and 1 in the other three.
constexpr long kWorkPerFrame = kObjects * (4 + 5);

long Work(const std::vector<Counting*>& all) {
    long sum = 0;
    for (const Counting* b : all) sum += b->n;
    return sum;
}

// Reports the work done per frame and fails the run when it is not the expected work.
void CheckWork(benchmark::State& state, long before, long after) {
    if (state.iterations() == 0) return;
    const long perFrame = (after - before) / static_cast<long>(state.iterations());
    state.counters["work_per_frame"] = static_cast<double>(perFrame);
    if (perFrame != kWorkPerFrame || (after - before) % static_cast<long>(state.iterations()) != 0)
        state.SkipWithError("the frames did not make one call of each pass per behaviour");
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}

void BM_EngineStep(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Log::SetConsoleEnabled(false);
    std::vector<Counting*> all;
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Object");
        all.push_back(go->AddComponent<Counting>());
        all.push_back(go->AddComponent<Other>());
    }
    // Everything started, and the fixed-step clock settled into one step per frame.
    for (int i = 0; i < 4; ++i) engine::Engine::Get().Step(kFrame);
    const long before = Work(all);
    for (auto _ : state) engine::Engine::Get().Step(kFrame);
    CheckWork(state, before, Work(all));
    engine::Engine::Reset();
}
BENCHMARK(BM_EngineStep);

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Counting>> owned;
    std::vector<Counting*> counted;
    for (int i = 0; i < kObjects; ++i) {
        owned.push_back(std::make_unique<Counting>());
        owned.push_back(std::make_unique<Other>());
    }
    for (auto& b : owned) counted.push_back(b.get());
    const std::vector<engine::Behaviour*> all(counted.begin(), counted.end());
    const long before = Work(counted);
    for (auto _ : state) {
        for (auto* b : all) b->FixedUpdate();
        for (auto* b : all) b->Update();
        for (auto* b : all) b->LateUpdate();
        for (auto* b : all) b->OnGUI();
        benchmark::ClobberMemory();
    }
    CheckWork(state, before, Work(counted));
}
BENCHMARK(BM_BareVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
