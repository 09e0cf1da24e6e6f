// One frame (Engine::Step(1/60)) of car level 1 while the car drives toward its bay: the whole
// level and HUD, every behaviour, the vehicle and the physics step. Reported also as a share of
// a 16.7 ms frame. Run with repetitions for the median.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support/BenchProfile.h"
#include "content/Content.h"
#include "content/scenes/HudScene.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/core/Core.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using namespace engine;
using bench_support::BenchProfile;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameBudget = 1.0 / 60.0;
// The level is rebuilt (untimed) before the car reaches the bay, so every timed frame drives.
constexpr int kFramesPerRun = 300;

bool StartDriving() {
    BenchProfile::FreshEngine();
    // Into car level 1 the way the menu's first-session jump goes: no menu, no loading screen.
    if (auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance()) {
        record->_currentLevel = 1;
        record->_currentMode = 1;
    }
    SceneManager::LoadSceneAsync("1", LoadSceneMode::Single);
    for (int i = 0; i < 120; ++i) Engine::Get().Step(kFrame);
    GameObject* hud = GameObject::Find(velbrook::content::HudScene::UI_MANAGER);
    auto* ui = hud ? hud->GetComponent<velbrook::UIManager>() : nullptr;
    GameObject* pedal = GameObject::Find("Canvas/IngameControls/Pedals/ThrottlePedal");
    if (!ui || !ui->_gearChangeSlider || !pedal) return false;
    ui->_gearChangeSlider->SetValue(velbrook::content::HudScene::SLIDER_DRIVE);
    pedal->GetComponent<velbrook::SliderPedals>()->SetValue(0.4f);
    for (int i = 0; i < 30; ++i) Engine::Get().Step(kFrame);
    VehicleController* car = VehicleController::ActiveVehicle();
    return car && car->speed() > 0.2f;
}

void BM_CarLevelFrame(benchmark::State& state) {
    if (!StartDriving()) {
        state.SkipWithError("car level 1 is not driving");
        return;
    }
    int frames = 0;
    std::chrono::steady_clock::duration stepping{};
    for (auto _ : state) {
        if (++frames == kFramesPerRun) {
            state.PauseTiming();
            if (!StartDriving()) state.SkipWithError("restart failed");
            frames = 0;
            state.ResumeTiming();
        }
        const auto begin = std::chrono::steady_clock::now();
        Engine::Get().Step(kFrame);
        stepping += std::chrono::steady_clock::now() - begin;
    }
    // Per cent of the 16.7 ms frame budget one frame takes.
    if (state.iterations() > 0)
        state.counters["budget_pct"] = 100.0 * std::chrono::duration<double>(stepping).count() /
                                       static_cast<double>(state.iterations()) / kFrameBudget;
    Engine::Reset();
}
BENCHMARK(BM_CarLevelFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
