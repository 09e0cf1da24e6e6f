// Cost of the save path: building and signing the record, encoding, decoding and verifying,
// and a whole save to disk (backup copy, preferred file, legacy copy) beside the same bytes
// written durably with bare system calls to the same three files, the floor a durable save
// cannot go below. The two disk benchmarks run in repetitions interleaved at random, so that
// both meet the same load on the disk.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// Each timed save replaces all three files: the first save, which has no file to back up yet,
// is made before the timing.
BENCHMARK_DEFINE_F(RecordFixture, SavePlayerData)(benchmark::State& state) {
    record_->SavePlayerData();
    for (auto _ : state) record_->SavePlayerData();
    if (engine::Log::Count(engine::LogLevel::Error) +
            engine::Log::Count(engine::LogLevel::Warning) >
        0)
        state.SkipWithError("a save failed");
}
BENCHMARK_REGISTER_F(RecordFixture, SavePlayerData)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One durable replacement: write a temporary, flush it, rename it over the target, flush the
// folder. False when a step failed.
bool WriteDurably(const std::string& path, const PlayerDataManager::SaveBytes& bytes) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) return false;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool synced = ::fsync(dir) == 0;
    return ::close(dir) == 0 && synced;
}

// The files a save replaces, in its order: the backup, the preferred file, the legacy copy.
BENCHMARK_DEFINE_F(RecordFixture, BareDurableWrites)(benchmark::State& state) {
    const PlayerDataManager::SaveBytes bytes = Access::Encode(Access::Build(*record_));
    const std::string preferred = record_->GetPreferredSaveFilePath();
    const std::string files[] = {preferred + ".bak", preferred, record_->GetLegacySaveFilePath()};
    for (auto _ : state)
        for (const std::string& file : files)
            if (!WriteDurably(file, bytes)) {
                state.SkipWithError("a durable write failed");
                return;
            }
}
BENCHMARK_REGISTER_F(RecordFixture, BareDurableWrites)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

// Interleaving is on unless the command line turns it off.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
