// Building the menu scene "MainMenu" (the showroom's 15 vehicles, 369 level buttons, the
// screens) and its start-up to the main screen, as a later visit of a launch does: the scene
// load and the two frames in which it is built and started. The engine, the content and the
// player record are set up untimed.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/core/Core.h"
#include "platform/feedback/SceneTransition.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

std::string DataDir() {
    static std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "velbrook_bench_XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return std::string(made ? made : std::filesystem::temp_directory_path().c_str());
    }();
    return dir;
}

void FreshEngine() {
    SceneTransition::ClearHooks();
    Engine::Reset();
    Log::SetConsoleEnabled(false);
    Log::ClearCapture();
    Application::SetPersistentDataPath(DataDir());
    velbrook::content::RegisterAll();
    // A later session: the menu opens its main screen instead of jumping into a level.
    if (auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance())
        record->thisIsFirstSession = false;
}

bool MainScreenShown() {
    auto* menu = FindObjectOfType<velbrook::MainMenuManager>();
    return menu && menu->_mainMenuScreen && menu->_mainMenuScreen->activeInHierarchy();
}

void BM_MainMenuStartup(benchmark::State& state) {
    std::filesystem::create_directories(DataDir());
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
    std::filesystem::remove_all(DataDir());
    std::filesystem::remove(DataDir() + ".dat");
}
BENCHMARK(BM_MainMenuStartup)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
