// Cost of one sync decision on two full saves: both sides validated, compared and the local
// one uploaded, with the platform answering inside the call.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/core/Core.h"
#include "platform/services/ScriptedGameServices.h"

namespace {

using velbrook::CloudSaveManager;
using velbrook::PlayerDataManager;

// Prepares a local save one level ahead of the cloud's, so each sync has one expected outcome: the
// upload.
class SyncFixture : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override {
        engine::Engine::Reset();
        engine::Log::SetConsoleEnabled(false);
        engine::Log::ClearCapture();
        // The process id keeps runs at the same time apart; leftovers under a reused id are
        // removed next.
        folder_ = std::filesystem::temp_directory_path() / ("velbrook-bench-sync-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "profile");
        // Set before the record is fetched, so that it works in this folder and not in the user's.
        engine::Application::SetPersistentDataPath((folder_ / "profile").string());
        services_ = &engine::GameServices::Use<engine::ScriptedGameServices>();
        // With no delay the answer arrives inside the call, which the benchmark needs to read its
        // flag straight afterwards.
        services_->savedGames().SetAnswerDelayFrames(0);
        PlayerDataManager* record = velbrook::Singleton<PlayerDataManager>::Instance();
        record->SetCurrentMoney(true, 1'234'567);
        record->SetLevelsFinished(140);
        for (int i = 0; i < 140; ++i) record->_levelsFinishedStarsDataTable[i] = 1 + i % 3;
        for (int v = 0; v < 15; ++v) record->SetVehicleWheels(v, v % 4);
        // Exported at 140 levels, before the local record goes on to 141. Exporting after that
        // change would leave the local save no lead.
        cloudBytes_ = record->ExportCurrentSaveBytes();  // the same progress, one level less below
        record->SetLevelsFinished(141);
        record->SetStartupCreatedDefaultSave(false);
        cloud_ = velbrook::Singleton<CloudSaveManager>::Instance();
        cloud_->InitializeAndAuthenticate({});
        engine::Engine::Get().Step(1.0f / 60.0f);
        engine::Engine::Get().Step(1.0f / 60.0f);
    }
    void TearDown(benchmark::State&) override {
        engine::Engine::Reset();
        velbrook::Singleton<CloudSaveManager>::ResetForTesting();
        std::filesystem::remove_all(folder_);
    }

protected:
    std::filesystem::path folder_;
    engine::ScriptedGameServices* services_ = nullptr;
    CloudSaveManager* cloud_ = nullptr;
    PlayerDataManager::SaveBytes cloudBytes_;
};

BENCHMARK_F(SyncFixture, DecisionOnTwoFullSaves)(benchmark::State& state) {
    for (auto _ : state) {
        // An upload replaces the cloud copy, so it is put back to 140 levels every round;
        // otherwise the next round would compare equal progress.
        services_->savedGames().Seed("main_save", cloudBytes_);
        bool uploaded = false;
        cloud_->SyncLocalAndCloud(
            [&](const CloudSaveManager::CloudSyncResult& r) {
                uploaded = r.Action == CloudSaveManager::CloudSyncAction::UploadedLocalToCloud;
            },
            {});
        if (!uploaded) state.SkipWithError("the local save did not win");
        // Log lines are dropped each round so the capture doesn't grow with the iterations.
        engine::Log::ClearCapture();
    }
}

}  // namespace

BENCHMARK_MAIN();
