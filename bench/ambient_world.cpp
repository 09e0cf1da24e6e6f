// The world around the player: one frame (Engine::Step(1/60)) of the free-drive yard, which
// carries every ambient kind (traffic light, interaction gate, roadblocks, service van, beacon,
// decoration) inside environment 1 with its outer road (three riders, two decorations), while
// the car drives; and one rebuild of a decoration of 1,000 copies, the frame that frees the
// old copies included. Run with repetitions for the median.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/support/BenchProfile.h"
#include "content/Content.h"
#include "content/levels/AmbientObjects.h"
#include "content/scenes/HudScene.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/SplineCustomInstantiate.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/core/Core.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using namespace engine;
using bench_support::BenchProfile;

constexpr float kFrame = 1.0f / 60.0f;
// The timed loop rebuilds the yard when its count reaches 300. The first run times 299 steps
// before that, later ones 300, as the step right after a rebuild is not counted.
constexpr int kFramesPerRun = 300;

// Rebuilds everything and gets the car moving: 120 frames (2 s) for the scene to load and start,
// then gear and throttle, then 30 frames (0.5 s) to pick up speed. Returns false if a needed
// object is absent or the speed is 0.2 or less, so that an idle scene is not timed.
bool StartDrivingInTheYard() {
    BenchProfile::FreshEngine();
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    if (!record) return false;
    // These are set before the load, so they are in place when the scene is built.
    record->_currentMode = 5;
    record->_currentLevel = 1;
    record->_currentEnviro = 1;
    SceneManager::LoadScene("1");
    for (int i = 0; i < 120; ++i) Engine::Get().Step(kFrame);
    GameObject* hud = GameObject::Find(velbrook::content::HudScene::UI_MANAGER);
    auto* ui = hud ? hud->GetComponent<velbrook::UIManager>() : nullptr;
    GameObject* pedal = GameObject::Find("Canvas/IngameControls/Pedals/ThrottlePedal");
    // The traffic light stands for the ambient objects: without this test a bare yard could be
    // timed unnoticed.
    if (!ui || !ui->_gearChangeSlider || !pedal || !GameObject::Find("YardTrafficLight")) return false;
    ui->_gearChangeSlider->SetValue(velbrook::content::HudScene::SLIDER_DRIVE);
    pedal->GetComponent<velbrook::SliderPedals>()->SetValue(0.3f);
    for (int i = 0; i < 30; ++i) Engine::Get().Step(kFrame);
    VehicleController* car = VehicleController::ActiveVehicle();
    return car && car->speed() > 0.2f;
}

void BM_YardFrameWithAmbientObjects(benchmark::State& state) {
    if (!StartDrivingInTheYard()) {
        state.SkipWithError("the free-drive yard is not driving");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (++frames == kFramesPerRun) {
            // The pause keeps the 150 set-up frames out of the result.
            state.PauseTiming();
            if (!StartDrivingInTheYard()) state.SkipWithError("restart failed");
            frames = 0;
            state.ResumeTiming();
        }
        Engine::Get().Step(kFrame);
    }
    Engine::Reset();
}
BENCHMARK(BM_YardFrameWithAmbientObjects)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_DecorationRebuild1000(benchmark::State& state) {
    BenchProfile::FreshEngine();
    GameObject* go = GameObject::Create("Decoration");
    auto* container = go->AddComponent<SplineContainer>();
    container->AddSpline({{0, 0, 0}, {500, 0, 0}, {500, 0, 500}});
    auto* deco = go->AddComponent<velbrook::SplineCustomInstantiate>();
    deco->container = container;
    deco->method = SplineInstantiateSettings::Method::InstanceCount;
    // With InstanceCount the spacing is a number of copies, and equal ends leave no range, so
    // 1,000 are placed.
    deco->spacingMin = deco->spacingMax = 1000.0f;
    for (const char* item : {"Tree", "Bush", "LampPost"})
        deco->items.push_back({Resources::Load(std::string(velbrook::content::AmbientObjects::DECORATION_PREFIX) + item), 1.0f});
    // One frame lets the component build its first copies. Their number is then checked, because
    // the rate below assumes 1,000.
    Engine::Get().Step(kFrame);
    if (deco->instances().size() != 1000) {
        state.SkipWithError("the decoration did not place 1,000 copies");
        return;
    }
    for (auto _ : state) {
        deco->UpdateInstances();
        // Without a step in each round, the replaced copies would pile up by 1,000 at a time.
        Engine::Get().Step(kFrame);  // frees the last build's copies
    }
    // Ten rounds count as 10,000 items, so the rate is in copies, not rebuilds.
    state.SetItemsProcessed(state.iterations() * 1000);
    Engine::Reset();
}
BENCHMARK(BM_DecorationRebuild1000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
