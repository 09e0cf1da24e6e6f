/*
 * Writes the player's record to a preferred file and a legacy copy, and loads it back through a
 * chain of fallbacks. A load tries the preferred file, its ".bak", then the legacy copy, and
 * starts a fresh record only when none of them can be used. Each record read passes signature and
 * range checks before it is copied into the members, and one that was not fully valid is saved
 * again at once. The load and save paths share _refusedPreferredFile, which keeps a preferred file
 * that failed to load from being copied over the backup.
 */
#include "game/Scripts/PlayerDataManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "game/Scripts/FEAnalytics.h"
#include "platform/core/AtomicFile.h"
#include "platform/services/SystemClock.h"

namespace velbrook {

namespace {

namespace fs = std::filesystem;

// A save is a few kilobytes; anything far larger is not one and is not read into memory.
constexpr std::uintmax_t kMaxSaveFileBytes = 16u * 1024u * 1024u;

// typeid on a reference to a polymorphic type gives the thrown type, so the log names the derived
// exception even though the handlers catch std::exception.
std::string FullDescription(const std::exception& e) {
    return engine::PlainTypeName(typeid(e)) + ": " + e.what();
}

// The error_code overload makes a missing path or a failed query answer false instead of throwing.
// A directory of that name also answers false.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Returns the whole file or throws, so callers never see a partial record. The size is checked
// before the buffer is allocated; a file of exactly 16,777,216 bytes is still read.
PlayerDataManager::SaveBytes ReadAllBytes(const std::string& path) {
    const std::uintmax_t size = fs::file_size(path);  // throws filesystem_error
    if (size > kMaxSaveFileBytes)
        throw PlayerDataManager::SaveFormatError("Save file '" + path + "' is too large (" +
                                                 std::to_string(size) + " bytes).");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Could not open '" + path + "' for reading.");
    PlayerDataManager::SaveBytes bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives a short read, which is treated as a
    // failure.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        throw std::runtime_error("Could not read '" + path + "'.");
    return bytes;
}

}  // namespace

std::string PlayerDataManager::GetPreferredSaveFilePath() const {
    return (fs::path(engine::Application::persistentDataPath()) / SAVE_FILENAME).string();
}

// The legacy file sits beside the data folder and carries its name: "/data/game/" gives
// "/data/game.dat".
std::string PlayerDataManager::GetLegacySaveFilePath() {
    std::string folder = engine::Application::persistentDataPath();
    // A trailing separator would put the file inside the folder instead of beside it.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + ".dat";
}

// The preferred file wins whenever it exists; the two files' ages are not compared.
std::optional<std::string> PlayerDataManager::GetExistingSaveFilePath() const {
    if (std::string preferred = GetPreferredSaveFilePath(); IsFile(preferred)) return preferred;
    if (std::string legacy = GetLegacySaveFilePath(); IsFile(legacy)) return legacy;
    return std::nullopt;
}

// Backs up the old preferred file, replaces it, then writes the same bytes to the legacy path.
// Exceptions are logged and not passed on, so callers get no sign of a failed save.
void PlayerDataManager::SavePlayerData() {
    SaveBytes bytes;
    try {
        _currentSaveUtcTicks = engine::SystemClock::UtcNowTicks();
        bytes = SerializeSaveDataToBytes(BuildSaveData());
        const std::string preferred = GetPreferredSaveFilePath();
        // The record is already serialized here, so a failure to build it leaves both the file and
        // its backup untouched. The copy must come before the write, or the backup would hold the
        // new record instead of the previous one.
        if (_refusedPreferredFile == RefusedPreferredFile::None) {
            if (IsFile(preferred))
                engine::AtomicFile::CopyReplacing(preferred, preferred + ".bak",
                                                  kMaxSaveFileBytes);
        } else if (_refusedPreferredFile == RefusedPreferredFile::Held) {
            engine::Log::Warning("Kept the Velbrook save backup: '" + preferred +
                                 "' was refused by the load and is not copied over it.");
            // If the write below fails, later saves still skip the backup copy but do not repeat
            // the warning.
            _refusedPreferredFile = RefusedPreferredFile::HeldAndReported;
        }
        engine::AtomicFile::WriteReplacing(preferred, bytes);
        // Reached only when the write did not throw: the preferred file now holds a good record
        // and may be backed up again.
        _refusedPreferredFile = RefusedPreferredFile::None;
    } catch (const std::exception& e) {
        engine::Log::Error("SavePlayerData failed: " + FullDescription(e));
        return;
    }
    const std::string legacy = GetLegacySaveFilePath();
    if (legacy == GetPreferredSaveFilePath()) return;
    try {
        // Has its own handler because the preferred file is already written; a failure here costs
        // only the second copy.
        engine::AtomicFile::WriteReplacing(legacy, bytes);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Failed writing legacy Velbrook save path: ") + e.what());
    }
}

void PlayerDataManager::LoadPlayerData() {
    const std::optional<std::string> path = GetExistingSaveFilePath();
    _startupCreatedDefaultSave = false;
    _hadPhysicalSaveAtStartup = path.has_value();

    if (!path) {
        SetDefaults();
        _firstTimePlay = true;
        thisIsFirstSession = true;
        _currentSaveUtcTicks = engine::SystemClock::UtcNowTicks();
        _startupCreatedDefaultSave = true;
        SavePlayerData();
        FEAnalytics::Log("new_player_start");
        return;
    }

    // This call also tries the file's own ".bak", so the legacy copy is reached only after both
    // have failed.
    if (TryLoadSaveFile(*path)) return;
    // The legacy copy is written with every save, so it may still hold the player's progress;
    // the fresh save below would overwrite it.
    if (const std::string legacy = GetLegacySaveFilePath();
        *path != legacy && IsFile(legacy) && TryLoadSaveFile(legacy))
        return;

    engine::Log::Warning("Creating fresh Velbrook save after load failure.");
    SetDefaults();
    _firstTimePlay = true;
    // _hadPhysicalSaveAtStartup stays true and _startupCreatedDefaultSave false, which tells this
    // fresh record from that of a first launch.
    _currentSaveUtcTicks = engine::SystemClock::UtcNowTicks();
    SavePlayerData();
}

// Returns true once a record from the file or its ".bak" has been applied, even if saving it again
// fails. False means neither could be used and the caller must find another source.
bool PlayerDataManager::TryLoadSaveFile(const std::string& path) {
    try {
        SaveData record = DeserializeSaveDataFromBytes(ReadAllBytes(path));
        std::string reason;
        const SaveValidationStatus status = ValidateAndRepairLoadedSaveData(record, reason);
        engine::Log::Info("Loaded Velbrook save status: " +
                          std::string(SaveValidationStatusName(status)) + " | " + reason);
        ApplySaveData(record);
        if (status != SaveValidationStatus::Valid) {
            engine::Log::Warning("Velbrook save was repaired or migrated. Re-saving.");
            SavePlayerData();
        }
        if (const std::string preferred = GetPreferredSaveFilePath(); path != preferred) {
            // Like a failed legacy write: the record is loaded and its file stays, so the
            // next save still carries the progress.
            try {
                // Writes directly rather than through SavePlayerData, so an existing ".bak" is not
                // touched and _currentSaveUtcTicks is not set anew.
                engine::AtomicFile::WriteReplacing(preferred,
                                                   SerializeSaveDataToBytes(BuildSaveData()));
                _refusedPreferredFile = RefusedPreferredFile::None;
                engine::Log::Info("Migrated Velbrook save to preferred path: " + preferred);
            } catch (const std::exception& e) {
                engine::Log::Warning(
                    std::string("Failed migrating Velbrook save to preferred path: ") + e.what());
            }
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("LoadPlayerData failed: " + FullDescription(e));
        // Must be set before the backup is tried: the SavePlayerData call after a recovery would
        // otherwise copy the unreadable file over the backup just used.
        if (path == GetPreferredSaveFilePath()) _refusedPreferredFile = RefusedPreferredFile::Held;
    }

    try {
        const std::string backup = path + ".bak";
        if (IsFile(backup)) {
            SaveData record = DeserializeSaveDataFromBytes(ReadAllBytes(backup));
            std::string reason;
            ValidateAndRepairLoadedSaveData(record, reason);
            engine::Log::Warning("Recovered Velbrook save from backup after exception: " + reason);
            ApplySaveData(record);
            SavePlayerData();
            return true;
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Backup load after exception failed: " + FullDescription(e));
    }
    return false;
}

PlayerDataManager::SaveValidationStatus PlayerDataManager::ValidateAndRepairLoadedSaveData(
    SaveData& data, std::string& reason) const {
    reason.clear();
    if (data.sig_v <= 0 || !data.sig || data.sig->empty()) {
        std::string ignored;
        TryRepairSanity(data, ignored);
        reason = "Legacy unsigned save accepted and repaired if needed.";
        return SaveValidationStatus::LegacyUnsigned;
    }
    // The signature is checked on the record as it was read; clamping first could change the
    // values being checked.
    if (IsSaveSignatureValidVersioned(data)) {
        TryRepairSanity(data, reason);
        if (!reason.empty()) return SaveValidationStatus::RepairedFromSanityIssues;
        reason = "Signed save valid.";
        return SaveValidationStatus::Valid;
    }
    // Only the money is reset. Progress, unlocks and settings are kept, with the numbers still
    // clamped below.
    data.money = 0;
    std::string ignored;
    TryRepairSanity(data, ignored);
    reason = "Invalid signature detected. Sensitive economy was repaired.";
    return SaveValidationStatus::RepairedFromInvalidSignature;
}

// Clamps the numeric fields in place. Whether something changed shows in reason, which stays empty
// when nothing did; the result is true either way.
bool PlayerDataManager::TryRepairSanity(SaveData& data, std::string& reason) const {
    reason.clear();
    bool changed = false;
    // A value over the limit becomes "above", which need not be the limit: money of 100,000,001
    // becomes 100,000,000, but vehicle 30 becomes 0, not 29.
    auto clamp = [&changed](std::int32_t& value, std::int32_t highest, std::int32_t above) {
        if (value < 0) {
            value = 0;
            changed = true;
        } else if (value > highest) {
            value = above;
            changed = true;
        }
    };
    // As both limit and replacement this leaves large values alone, so only a negative
    // carefulDriverCount is changed.
    constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();
    clamp(data.money, 100'000'000, 100'000'000);
    clamp(data.currentVehicle, 29, 0);
    clamp(data.levelsFinished, 250, 250);
    clamp(data.levelsFinishedTrailer, 100, 100);
    clamp(data.levelsFinishedTruck, 100, 100);
    clamp(data.levelsFinishedBus, 100, 100);
    clamp(data.carefulDriverCount, kNoLimit, kNoLimit);
    clamp(data.levelsFinishedSurvival, 1000, 1000);
    clamp(data.levelsFinishedKorvan, 1000, 1000);
    if (changed) reason = "Some invalid values were clamped.";
    return true;
}

void PlayerDataManager::ApplySaveData(const SaveData& loadedData) {
    auto notNegative = [](std::int32_t value) { return std::max<std::int32_t>(value, 0); };
    _currentSaveUtcTicks = loadedData.save_utc_ticks;
    _money = notNegative(loadedData.money);
    // An id with no vehicle behind it would leave a level waiting for a vehicle that never
    // spawns; like any other out-of-range id it falls back to vehicle 0.
    const auto vehicleCount = static_cast<std::int32_t>(_vehicleNames.size());
    // The earlier clamp allows ids up to 29 without knowing the list: with 12 vehicle names, id 20
    // passes it and becomes 0 here.
    _currentVehicle = loadedData.currentVehicle >= 0 && loadedData.currentVehicle < vehicleCount
                          ? loadedData.currentVehicle
                          : 0;
    _levelsFinished = notNegative(loadedData.levelsFinished);
    _levelsFinishedTrailer = notNegative(loadedData.levelsFinishedTrailer);
    _levelsFinishedTruck = notNegative(loadedData.levelsFinishedTruck);
    _levelsFinishedBus = notNegative(loadedData.levelsFinishedBus);
    _carefulDriverCount = notNegative(loadedData.carefulDriverCount);
    _levelsFinishedSurvival = notNegative(loadedData.levelsFinishedSurvival);
    _levelsFinishedKorvan = notNegative(loadedData.levelsFinishedKorvan);

    CreateTableFromString(loadedData.levelsFinishedStars, _levelsFinishedStarsDataTable);
    CreateTableFromString(loadedData.levelsFinishedStarsTrailer,
                          _levelsFinishedTrailerStarsDataTable);
    CreateTableFromString(loadedData.levelsFinishedStarsTruck, _levelsFinishedTruckStarsDataTable);
    CreateTableFromString(loadedData.unlocksData, unlocksDataTable);
    CreateTableFromString(loadedData.gameSettingsData, gameSettingsDataTable);
    CreateTableFromString(loadedData.vehiclesCustomizationData, vehicleCustomizationDataTable);
    // Runs last, once vehicleCustomizationDataTable has been filled from the loaded record.
    VehicleCustomizationStructUpdate(true);
}

void PlayerDataManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    SavePlayerData();
    // The local save comes first, and the upload is requested even if that save failed. For the
    // AppPause reason RequestCloudUpload uses neither the description nor the throttle flag.
    RequestCloudUpload(CloudUploadReason::AppPause, "AppPause", false);
}

void PlayerDataManager::OnApplicationQuit() {
    SavePlayerData();
    RequestCloudUpload(CloudUploadReason::AppPause, "AppQuit", false);
}

}  // namespace velbrook
