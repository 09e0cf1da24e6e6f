// A launch's start-up to the menu's main screen: content registration, the first scene, the
// loading scene and the menu scene "MainMenu" (the showroom's 15 vehicles, 369 level buttons, the
// screens), stepped frame by frame until the main screen shows.
// - savedProfile:1 a returning player's launch: the save is read, checked and applied on the way.
// - savedProfile:0 an empty profile folder. The menu shows its main screen to a returning player
//   only (a first session goes straight into car level 1), so the record is made from nothing
//   before the timing and told it is a later session.
// The engine is reset untimed; the time is the process's CPU time.
#include <benchmark/benchmark.h>

#include "bench/support/BenchProfile.h"
#include "content/Content.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/core/Core.h"

namespace {

using namespace engine;
using bench_support::BenchProfile;

constexpr float kFrame = 1.0f / 60.0f;
// Far more frames than a start-up takes (a few); a launch that needs them has gone wrong.
constexpr int kMaxFrames = 600;

bool MainScreenShown() {
    auto* menu = FindObjectOfType<velbrook::MainMenuManager>();
    return menu && menu->_mainMenuScreen && menu->_mainMenuScreen->activeInHierarchy();
}

// A profile holding a save, as a returning player's folder does.
bool MakeSavedProfile() {
    BenchProfile::FreshLaunch(/*emptyFolder=*/true);
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    if (!record) return false;
    record->SetCurrentMoney(true, 12'345);
    record->SetLevelsFinished(20);
    record->SavePlayerData();
    return Log::Count(LogLevel::Error) == 0;
}

void BM_StartupToMainScreen(benchmark::State& state) {
    const bool saved = state.range(0) != 0;
    if (saved && !MakeSavedProfile()) {
        state.SkipWithError("the profile's save could not be written");
        BenchProfile::EndLaunch();
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchProfile::FreshLaunch(/*emptyFolder=*/!saved);
        if (!saved) {
            auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
            if (record) record->thisIsFirstSession = false;
        }
        state.ResumeTiming();
        velbrook::content::RegisterAll();
        velbrook::content::Boot();
        for (frames = 0; frames < kMaxFrames && !MainScreenShown(); ++frames)
            Engine::Get().Step(kFrame);
        if (!MainScreenShown()) {
            state.SkipWithError("the main screen did not open");
            break;
        }
    }
    state.counters["frames"] = frames;
    BenchProfile::EndLaunch();
    BenchProfile::RemoveProfile();
}
BENCHMARK(BM_StartupToMainScreen)
    ->ArgName("savedProfile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
