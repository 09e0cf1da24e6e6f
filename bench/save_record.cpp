// Cost of the save path: building and signing the record, encoding, decoding and verifying,
// and a whole save to disk (backup copy, preferred file, legacy copy).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/Scripts/PlayerDataManager.h"
#include "platform/core/Core.h"

namespace velbrook {

// Each function passes straight through to one stage of the save path, so a benchmark can time
// building, encoding, decoding or verifying alone, without the file writing in SavePlayerData.
class PlayerDataManagerTestAccess {
public:
    static PlayerDataManager::SaveData Build(PlayerDataManager& r) { return r.BuildSaveData(); }
    static PlayerDataManager::SaveBytes Encode(const PlayerDataManager::SaveData& d) {
        return PlayerDataManager::SerializeSaveDataToBytes(d);
    }
    static PlayerDataManager::SaveData Decode(const PlayerDataManager::SaveBytes& b) {
        return PlayerDataManager::DeserializeSaveDataFromBytes(b);
    }
    static bool Verify(const PlayerDataManager::SaveData& d) {
        return PlayerDataManager::IsSaveSignatureValidVersioned(d);
    }
};

}  // namespace velbrook

namespace {

using velbrook::PlayerDataManager;
using Access = velbrook::PlayerDataManagerTestAccess;

// A record with a played-in look: progress, coins and non-zero tables.
class RecordFixture : public benchmark::Fixture {
public:
    // Runs before each benchmark run, so every run starts from a fresh engine and an empty folder.
    // The data path is set before Instance() is asked for, so whatever the record reads or writes
    // from then on stays in this folder.
    void SetUp(benchmark::State&) override {
        engine::Engine::Reset();
        engine::Log::SetConsoleEnabled(false);
        engine::Log::ClearCapture();
        // The process id keeps two bench programs running at once apart, and remove_all clears
        // what an earlier process with the same id left. The data path is the "profile" subfolder,
        // so a file written beside it is still inside folder_.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velbrook-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "profile");
        engine::Application::SetPersistentDataPath((folder_ / "profile").string());
        record_ = velbrook::Singleton<PlayerDataManager>::Instance();
        record_->SetCurrentMoney(true, 1'234'567);
        record_->SetLevelsFinished(180);
        record_->SetLevelsFinishedTrailer(60);
        // Stars cycle 1, 2, 3 over the 180 finished levels: level 0 gets 1, level 2 gets 3, level
        // 3 gets 1 again.
        for (int i = 0; i < 180; ++i) record_->_levelsFinishedStarsDataTable[i] = 1 + i % 3;
        for (int i = 0; i < 60; ++i) record_->ChangeUnlocksData(i, 2);
        for (int v = 0; v < 15; ++v) record_->SetVehicleWheels(v, v % 4);
    }
    // The engine is reset first, so that it is done with the folder before the folder goes.
    void TearDown(benchmark::State&) override {
        engine::Engine::Reset();
        std::filesystem::remove_all(folder_);
    }

protected:
    PlayerDataManager* record_ = nullptr;
    std::filesystem::path folder_;
};

BENCHMARK_F(RecordFixture, BuildAndSign)(benchmark::State& state) {
    // DoNotOptimize keeps the compiler from dropping work whose result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(Access::Build(*record_));
}

BENCHMARK_F(RecordFixture, Encode)(benchmark::State& state) {
    const PlayerDataManager::SaveData data = Access::Build(*record_);
    for (auto _ : state) benchmark::DoNotOptimize(Access::Encode(data));
    // This extra encode runs after the timed loop, so reporting the size does not add to the time.
    state.counters["bytes"] = static_cast<double>(Access::Encode(data).size());
}

BENCHMARK_F(RecordFixture, DecodeAndVerify)(benchmark::State& state) {
    // The bytes are made once, outside the loop; each pass then times one decode and one signature
    // check together.
    const PlayerDataManager::SaveBytes bytes = Access::Encode(Access::Build(*record_));
    for (auto _ : state) {
        const PlayerDataManager::SaveData data = Access::Decode(bytes);
        benchmark::DoNotOptimize(Access::Verify(data));
    }
}

BENCHMARK_F(RecordFixture, SavePlayerData)(benchmark::State& state) {
    for (auto _ : state) record_->SavePlayerData();
}

}  // namespace

BENCHMARK_MAIN();
