// One frame (Engine::Step(1/60)) of a level while its vehicle drives: the environment, the level
// and the HUD, every behaviour, the vehicle and the physics step. Reported also as a share of a
// 16.7 ms frame.
// - BM_CarLevelFrame: car level 1, its tutorial read through, with 0, 1,000 or 10,000 extra
//   solid static boxes in the scene.
// - BM_HeaviestLevelFrame: a short sweep over every registered level (each launched once, the
//   heaviest few again) finds the one whose frame takes longest; that level is then measured,
//   its name and environment as the label.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchProfile.h"
#include "content/scenes/HudScene.h"
#include "game/Scripts/LevelRules.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using namespace engine;
using bench_support::BenchProfile;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameBudget = 1.0 / 60.0;
// The level is rebuilt (untimed) before car level 1's car reaches its bay; a run whose vehicle
// stopped before the rebuild or the end fails, so every timed frame drives.
constexpr int kFramesPerRun = 240;
// Untimed frames once the vehicle got going.
constexpr int kWarmUpFrames = 30;
// Batches of frames timed per level in the sweep, each holding the same number of fixed steps.
constexpr int kSweepBatches = 3;
constexpr int kSweepFrames = 30;
// Levels launched again after the first pass, and how many times each.
constexpr size_t kSweepCandidates = 12;
constexpr int kSweepRounds = 3;

// A level as the menu launches it.
struct Level {
    std::string scene;  // "Level_<mode>_<n>"
    int mode = 1;
    int number = 1;
    int enviro = 1;
    bool survival = false;
};

// The environment and record mode of a level scene's mode and number, as the menu picks them.
Level LevelOf(const std::string& scene, int sceneMode, int n) {
    Level l{scene, sceneMode, n, 0, false};
    if (sceneMode == 5) {
        l.enviro = n;  // a free-drive level is its environment
    } else if (sceneMode == 6) {
        const velbrook::SurvivalLevelPlace place = velbrook::SurvivalLevelOf(n);
        l.mode = place.mode;
        l.enviro = place.enviro;
        l.survival = true;
    } else {
        l.enviro = velbrook::EnvironmentOfLevel(sceneMode, n);
    }
    return l;
}

// Every registered level scene, in registration order.
std::vector<Level> EveryLevel() {
    std::vector<Level> levels;
    for (const auto& [name, builder] : Engine::Get().buildSettings) {
        int mode = 0, n = 0, used = 0;
        if (std::sscanf(name.c_str(), "Level_%d_%d%n", &mode, &n, &used) == 2 &&
            used == static_cast<int>(name.size()))
            levels.push_back(LevelOf(name, mode, n));
    }
    return levels;
}

template <class F>
bool StepUntil(F&& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Engine::Get().Step(kFrame);
    return done();
}

bool Shown(const Ref<GameObject>& go) {
    return go && go->activeSelf();
}

bool Driving() {
    const VehicleController* car = VehicleController::ActiveVehicle();
    return car && car->speed() > 0.5f;
}

// Solid static boxes on the ground away from the lot, one per square metre.
void AddStaticBoxes(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("ExtraStaticBox");
        go->transform()->SetPosition(
            {100.0f + static_cast<float>(i % 100), 0.25f, 100.0f + static_cast<float>(i / 100)});
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    }
}

// A new launch into `level`'s environment, from a fresh profile or the last launch's, its
// tutorial (if any) read through, in D with the throttle held. Empty when the vehicle got going,
// else what went wrong.
std::string StartDriving(const Level& level, int extraBoxes = 0, bool freshProfile = true) {
    BenchProfile::FreshEngine(freshProfile);
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    if (!record) return "no player record";
    record->_currentMode = level.mode;
    record->_currentLevel = level.number;
    record->_currentEnviro = level.enviro;
    record->_survivalMode = level.survival;
    SceneManager::LoadSceneAsync(std::to_string(level.enviro), LoadSceneMode::Single);
    velbrook::UIManager* ui = nullptr;
    // Loaded, and the HUD holds its vehicle.
    auto ready = [&ui] {
        GameObject* hud = GameObject::Find(velbrook::content::HudScene::UI_MANAGER);
        ui = hud ? hud->GetComponent<velbrook::UIManager>() : nullptr;
        return velbrook::LoadingScreenState::isReady && ui && ui->_currentVehicleController;
    };
    if (!StepUntil(ready, 900)) return level.scene + ": no HUD with its vehicle";
    Engine::Get().Step(kFrame);  // the HUD started
    for (int i = 0; i < 20 && Shown(ui->_backdropOverlay); ++i) {
        if (Shown(ui->_tutorialNextButton))
            ui->_tutorialNextButton->GetComponent<Button>()->Press();
        Engine::Get().Step(kFrame);
    }
    GameObject* pedal = GameObject::Find("Canvas/IngameControls/Pedals/ThrottlePedal");
    if (Shown(ui->_backdropOverlay) || !ui->_gearChangeSlider || !pedal ||
        !pedal->activeInHierarchy())
        return level.scene + ": the pedals are not shown";
    AddStaticBoxes(extraBoxes);
    ui->_gearChangeSlider->SetValue(velbrook::content::HudScene::SLIDER_DRIVE);
    pedal->GetComponent<velbrook::SliderPedals>()->SetValue(0.4f);
    if (!StepUntil(Driving, 180)) return level.scene + ": the vehicle is not driving";
    // Past the first frames of the drive, which settle the new boxes and the vehicle.
    for (int i = 0; i < kWarmUpFrames; ++i) Engine::Get().Step(kFrame);
    if (!Driving()) return level.scene + ": the vehicle stopped";
    return {};
}

// Times frames of `level` while it drives, rebuilding it every kFramesPerRun frames.
void MeasureFrames(benchmark::State& state, const Level& level, int extraBoxes) {
    if (std::string error = StartDriving(level, extraBoxes); !error.empty()) {
        state.SkipWithError(error.c_str());
        BenchProfile::EndLaunch();
        return;
    }
    int frames = 0;
    Clock::duration stepping{};
    for (auto _ : state) {
        if (++frames == kFramesPerRun) {
            state.PauseTiming();
            const std::string error =
                Driving() ? StartDriving(level, extraBoxes) : level.scene + ": the vehicle stopped";
            frames = 0;
            state.ResumeTiming();
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
        const auto begin = Clock::now();
        Engine::Get().Step(kFrame);
        stepping += Clock::now() - begin;
    }
    if (!state.error_occurred() && !Driving())
        state.SkipWithError((level.scene + ": the vehicle stopped").c_str());
    // Per cent of the 16.7 ms frame budget one frame takes.
    if (state.iterations() > 0)
        state.counters["budget_pct"] = 100.0 * std::chrono::duration<double>(stepping).count() /
                                       static_cast<double>(state.iterations()) / kFrameBudget;
    BenchProfile::EndLaunch();
}

void BM_CarLevelFrame(benchmark::State& state) {
    MeasureFrames(state, LevelOf("Level_1_1", 1, 1), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CarLevelFrame)
    ->ArgName("extraStaticBoxes")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

struct SweepResult {
    Level heaviest;
    double seconds = 0;  // its frame in the sweep
    int levels = 0;
    std::string error;
};

// One launch of `level` driven for a few batches of frames: its quickest batch's frame, so that a
// stall of the machine does not count. Negative (with `error` set) when the level did not drive.
double QuickestFrame(const Level& level, bool freshProfile, std::string& error) {
    error = StartDriving(level, 0, freshProfile);
    double quickest = -1;
    for (int batch = 0; error.empty() && batch < kSweepBatches; ++batch) {
        const auto begin = Clock::now();
        for (int i = 0; i < kSweepFrames; ++i) Engine::Get().Step(kFrame);
        const double seconds =
            std::chrono::duration<double>(Clock::now() - begin).count() / kSweepFrames;
        if (quickest < 0 || seconds < quickest) quickest = seconds;
    }
    if (error.empty() && !Driving()) error = level.scene + ": the vehicle stopped";
    return error.empty() ? quickest : -1;
}

// Every level once, then the heaviest few again in rounds, so that a launch that ran slow on a
// busy machine does not make its level the heaviest: each level counts with its quickest launch.
// Later launches read the first one's save instead of writing one. Run once.
const SweepResult& Sweep() {
    static const SweepResult result = [] {
        SweepResult r;
        BenchProfile::FreshEngine();
        std::vector<std::pair<double, Level>> timed;
        for (const Level& level : EveryLevel()) {
            const double seconds = QuickestFrame(level, timed.empty(), r.error);
            if (!r.error.empty()) break;
            timed.emplace_back(seconds, level);
        }
        r.levels = static_cast<int>(timed.size());
        if (r.error.empty() && timed.empty()) r.error = "no level scene is registered";
        std::sort(timed.begin(), timed.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        timed.resize(std::min<size_t>(timed.size(), kSweepCandidates));
        for (int round = 0; r.error.empty() && round < kSweepRounds; ++round)
            for (auto& [seconds, level] : timed) {
                const double again = QuickestFrame(level, false, r.error);
                if (!r.error.empty()) break;
                seconds = std::min(seconds, again);
            }
        for (const auto& [seconds, level] : timed)
            if (seconds > r.seconds) {
                r.seconds = seconds;
                r.heaviest = level;
            }
        BenchProfile::EndLaunch();
        return r;
    }();
    return result;
}

void BM_HeaviestLevelFrame(benchmark::State& state) {
    const SweepResult& sweep = Sweep();
    if (!sweep.error.empty()) {
        state.SkipWithError(sweep.error.c_str());
        return;
    }
    state.SetLabel(sweep.heaviest.scene + " (environment " + std::to_string(sweep.heaviest.enviro) +
                   ")");
    MeasureFrames(state, sweep.heaviest, 0);
    state.counters["levels_swept"] = sweep.levels;
    state.counters["sweep_frame_us"] = sweep.seconds * 1e6;
}
BENCHMARK(BM_HeaviestLevelFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
