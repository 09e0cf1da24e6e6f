// Building the menu scene "MainMenu" (the showroom's 15 vehicles, 369 level buttons, the
// screens) and its start-up to the main screen, as a later visit of a launch does: the scene
// load and the two frames in which it is built and started. The engine, the content and the
// player record are set up untimed.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/support/BenchProfile.h"
#include "content/Content.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/core/Core.h"
#include "platform/feedback/SceneTransition.h"

namespace {

using namespace engine;
using bench_support::BenchProfile;

constexpr float kFrame = 1.0f / 60.0f;

void FreshEngine() {
    SceneTransition::ClearHooks();
    BenchProfile::FreshEngine(/*emptyFolder=*/false);
    // A later session: the menu opens its main screen instead of jumping into a level.
    if (auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance())
        record->thisIsFirstSession = false;
}

bool MainScreenShown() {
    auto* menu = FindObjectOfType<velbrook::MainMenuManager>();
    return menu && menu->_mainMenuScreen && menu->_mainMenuScreen->activeInHierarchy();
}

void BM_MainMenuStartup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshEngine();
        state.ResumeTiming();
        SceneManager::LoadScene("MainMenu");
        Engine::Get().Step(kFrame);
        Engine::Get().Step(kFrame);
        state.PauseTiming();
        if (!MainScreenShown()) state.SkipWithError("the main screen did not open");
        state.ResumeTiming();
    }
    SceneTransition::ClearHooks();
    Engine::Reset();
}
BENCHMARK(BM_MainMenuStartup)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
