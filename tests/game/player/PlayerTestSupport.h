/*
 * Sets up a player record on real files in a temporary folder, so tests can write a save, start a
 * launch and inspect what the record leaves on disk. PlayerDataManagerTestAccess forwards to the
 * record's private encoding and signing, and PlayerFixture supplies the folder, a fixed clock and
 * the launches. A launch is lazy: files have to be in place before the first Record() call, which
 * loads them, and Relaunch() ends that record's life, so earlier references must not be used after
 * it. SignedRecord and Resign build saves whose signature holds.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/Scripts/PlayerDataManager.h"
#include "platform/services/SystemClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FolderEntries.h"

namespace velbrook {

/// Reaches the record's private encoding steps.
class PlayerDataManagerTestAccess {
public:
    using SaveData = PlayerDataManager::SaveData;
    using SaveBytes = PlayerDataManager::SaveBytes;

    static SaveData Build(PlayerDataManager& record) { return record.BuildSaveData(); }
    static std::string TableText(const std::vector<std::int32_t>& table) {
        return PlayerDataManager::CreateStringFromTable(table);
    }
    static void FillTable(const std::optional<std::string>& text,
                          std::vector<std::int32_t>& table) {
        // The text is optional because a save may lack the member altogether, which is not the
        // same as an empty text.
        PlayerDataManager::CreateTableFromString(text, table);
    }
    static void CustomizationUpdate(PlayerDataManager& record, bool load) {
        record.VehicleCustomizationStructUpdate(load);
    }
    static std::string Signature(const SaveData& data) {
        return PlayerDataManager::ComputeSaveSignatureV1(data);
    }
    static bool SignatureValid(const SaveData& data) {
        return PlayerDataManager::IsSaveSignatureValidVersioned(data);
    }
    static SaveBytes Encode(const SaveData& data) {
        return PlayerDataManager::SerializeSaveDataToBytes(data);
    }
    static SaveData Decode(std::span<const std::uint8_t> bytes) {
        return PlayerDataManager::DeserializeSaveDataFromBytes(bytes);
    }
    static std::int64_t Ticks(const PlayerDataManager& record) {
        return record._currentSaveUtcTicks;
    }
};

}  // namespace velbrook

namespace player_test {

namespace fs = std::filesystem;
using velbrook::PlayerDataManager;
using Access = velbrook::PlayerDataManagerTestAccess;
using SaveData = PlayerDataManager::SaveData;
using Bytes = PlayerDataManager::SaveBytes;

/// A fresh engine whose persistent folder is dataDir/"profile", so the legacy file beside it
/// ("profile.dat") stays inside the test's temporary folder; UTC time is fixed at `now`.
class PlayerFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseProfile();
        // The source reads the field at each call, so a test moves the clock simply by changing
        // `now`. It stays in place across Relaunch.
        engine::SystemClock::SetUtcNowSource([this] { return now; });
    }
    void TearDown() override {
        // The clock's source captures this fixture, so it is taken out before the fixture goes.
        engine::SystemClock::SetUtcNowSource({});
        EngineFixture::TearDown();
    }

    /// A new launch: fresh engine, same folders.
    void Relaunch() {
        // The reset drops the persistent path along with the record, so UseProfile has to run
        // again before anything asks for a save path.
        engine::Engine::Reset();
        UseProfile();
    }
    void UseProfile() {
        // The folder is created here because a save does not create it: saving into a missing
        // folder fails.
        fs::create_directories(profileDir());
        engine::Application::SetPersistentDataPath(profileDir().string());
    }

    /// The record of this launch (the first call creates and loads it).
    static PlayerDataManager& Record() {
        return *velbrook::Singleton<PlayerDataManager>::Instance();
    }

    fs::path profileDir() const { return dataDir / "profile"; }
    fs::path preferredPath() const { return profileDir() / "qv.dat"; }
    fs::path backupPath() const { return profileDir() / "qv.dat.bak"; }
    fs::path legacyPath() const { return dataDir / "profile.dat"; }

    static Bytes ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // A missing file reads as no bytes, so two missing files compare equal; tests check that a
        // file exists, or is not empty, where that matters.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const fs::path& path, const Bytes& bytes) {
        // This writes straight to the path and not through AtomicFile, so an installed fault hook
        // does not affect it. The folder must exist already.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static SaveData ReadRecord(const fs::path& path) { return Access::Decode(ReadFile(path)); }
    /// Temporary files left in the profile or beside it.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        // Both folders are searched because a replacement is written next to its target: the save
        // and its backup in the profile, the legacy copy beside it.
        for (const fs::path& folder : {profileDir(), dataDir})
            for (const std::string& name : testing_support::EntryNames(folder))
                if (name.find(".tmp") != std::string::npos) found.push_back(name);
        return found;
    }

    static int InfoCount(std::string_view fragment = {}) {
        return engine::Log::Count(engine::LogLevel::Info, fragment);
    }
    static int WarningCount(std::string_view fragment = {}) {
        return engine::Log::Count(engine::LogLevel::Warning, fragment);
    }
    static int ErrorCount(std::string_view fragment = {}) {
        return engine::Log::Count(engine::LogLevel::Error, fragment);
    }

    // The value is later than the stamp in SignedRecord, so a save made by the launch can be told
    // from a loaded one by its ticks.
    std::int64_t now = 638'400'000'000'000'000;  // early 2024
};

/// A signed record with some progress, as a save of the current format holds it.
inline SaveData SignedRecord(std::int32_t money = 1500, std::int32_t levels = 12) {
    // The counters differ from one another, so a mix-up of two members shows. The texts are
    // shorter than the tables they fill, which tests what happens to the remaining entries.
    SaveData d;
    d.money = money;
    d.currentVehicle = 3;
    d.levelsFinished = levels;
    d.levelsFinishedTrailer = 4;
    d.levelsFinishedTruck = 2;
    d.levelsFinishedBus = 1;
    d.carefulDriverCount = 5;
    d.levelsFinishedStars = "3,2,1";
    d.levelsFinishedStarsTrailer = "1";
    d.levelsFinishedStarsTruck = "";
    d.unlocksData = "2,2,0,1";
    d.gameSettingsData = "0,3,2,1,4,3,1,1,0,0,0,0,0,1";
    d.vehiclesCustomizationData = "5,1,2,3,1,6,0,0,0,0,7";
    d.levelsFinishedSurvival = 6;
    d.levelsFinishedKorvan = 7;
    d.save_version = 1;
    d.save_utc_ticks = 637'000'000'000'000'000;
    d.sig_v = 1;
    d.sig = "";
    // The signature comes last, over the finished record with a blank sig; a member changed after
    // this line makes the signature invalid.
    d.sig = Access::Signature(d);
    return d;
}

// Use this after editing a record when the signature should hold, so that the load's range checks
// act and not its signature check. The argument is a copy, and the caller's record stays as it
// was.
inline SaveData Resign(SaveData d) {
    d.sig = "";
    d.sig = Access::Signature(d);
    return d;
}

}  // namespace player_test
