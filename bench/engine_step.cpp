// Cost of the frame loop: Engine::Step over 1,000 objects with two behaviours each, beside a
// bare loop making the same virtual calls (FixedUpdate, Update, LateUpdate, OnGUI per frame).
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

void BM_EngineStep(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Log::SetConsoleEnabled(false);
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Object");
        go->AddComponent<Counting>();
        go->AddComponent<Other>();
    }
    engine::Engine::Get().Step(kFrame);  // everything started
    for (auto _ : state) engine::Engine::Get().Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
    engine::Engine::Reset();
}
BENCHMARK(BM_EngineStep);

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<engine::Behaviour>> owned;
    std::vector<engine::Behaviour*> all;
    for (int i = 0; i < kObjects; ++i) {
        owned.push_back(std::make_unique<Counting>());
        owned.push_back(std::make_unique<Other>());
    }
    for (auto& b : owned) all.push_back(b.get());
    for (auto _ : state) {
        for (auto* b : all) b->FixedUpdate();
        for (auto* b : all) b->Update();
        for (auto* b : all) b->LateUpdate();
        for (auto* b : all) b->OnGUI();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}
BENCHMARK(BM_BareVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
