/*
 * Converts the player record to save bytes and back. Export serializes a freshly built SaveData;
 * validation, import and the comparison read deserialize and then run the same repair step, while
 * the metadata read skips it. Of these, import alone applies the result to the record; the others
 * work on a local copy. A std::exception thrown by bad bytes ends as a false return, so callers
 * test the result rather than catch.
 */
#include "game/Scripts/PlayerDataManager.h"

namespace velbrook {

namespace {

// The exception arrives by base reference, so typeid yields its dynamic type and the log names the
// derived class in front of the message.
std::string FullDescription(const std::exception& e) {
    return engine::PlainTypeName(typeid(e)) + ": " + e.what();
}

// One positive counter is enough: a save with no finished levels and 50 money counts as progress,
// while one holding nothing but unlocks or settings does not.
bool HasProgress(const PlayerDataManager::SaveData& data) {
    return data.levelsFinished > 0 || data.levelsFinishedTrailer > 0 ||
           data.levelsFinishedTruck > 0 || data.levelsFinishedBus > 0 ||
           data.levelsFinishedSurvival > 0 || data.levelsFinishedKorvan > 0 || data.money > 0;
}

}  // namespace

PlayerDataManager::SaveBytes PlayerDataManager::ExportCurrentSaveBytes() {
    return SerializeSaveDataToBytes(BuildSaveData());
}

bool PlayerDataManager::IsSaveBytesValid(std::span<const std::uint8_t> bytes,
                                         std::string& reason) const {
    reason.clear();
    if (bytes.empty()) {
        reason = "Save bytes are null or empty.";
        return false;
    }
    try {
        SaveData data = DeserializeSaveDataFromBytes(bytes);
        // Validity means that reading and repair both ran without throwing; text the repair leaves
        // in reason does not turn the result into false.
        ValidateAndRepairLoadedSaveData(data, reason);
        return true;
    } catch (const std::exception& e) {
        reason = std::string("Exception during save validation: ") + e.what();
        return false;
    }
}

bool PlayerDataManager::ImportSaveBytes(std::span<const std::uint8_t> bytes,
                                        bool saveLocallyAfterImport) {
    if (bytes.empty()) return false;
    // Declared outside the try because the progress test below still needs the data after it has
    // been applied.
    SaveData data;
    try {
        data = DeserializeSaveDataFromBytes(bytes);
        std::string reason;
        ValidateAndRepairLoadedSaveData(data, reason);
        ApplySaveData(data);
    } catch (const std::exception& e) {
        engine::Log::Error("ImportSaveBytes failed: " + FullDescription(e));
        return false;
    }
    // An import with progress marks the player as a returning one. A blank save leaves these
    // startup flags as they were.
    if (HasProgress(data)) {
        _firstTimePlay = false;
        thisIsFirstSession = false;
        _hadPhysicalSaveAtStartup = true;
        _startupCreatedDefaultSave = false;
    }
    if (saveLocallyAfterImport) SavePlayerData();
    return true;
}

bool PlayerDataManager::TryReadSaveComparisonData(std::span<const std::uint8_t> bytes,
                                                  std::int32_t& saveVersion, std::int64_t& utcTicks,
                                                  std::int32_t& totalLevelsCompleted) const {
    // Zeroed before the first early return, so a failed read never leaves a caller with stale
    // numbers.
    saveVersion = 0;
    utcTicks = 0;
    totalLevelsCompleted = 0;
    if (bytes.empty()) return false;
    SaveData data;
    try {
        data = DeserializeSaveDataFromBytes(bytes);
        std::string reason;
        ValidateAndRepairLoadedSaveData(data, reason);
    } catch (const std::exception&) {
        return false;
    }
    saveVersion = data.save_version;
    utcTicks = data.save_utc_ticks;
    // The first operand widens the sum to 64 bits. The Korvan levels count as one level once
    // complete: with a total of 10, 9 finished add 0 and 10 add 1, as in TotalLevelsFinished.
    const std::int64_t total = std::int64_t{data.levelsFinished} + data.levelsFinishedTrailer +
                               data.levelsFinishedTruck + data.levelsFinishedBus +
                               data.levelsFinishedSurvival +
                               (data.levelsFinishedKorvan >= _totalKorvanLevels ? 1 : 0);
    totalLevelsCompleted = total < 0 ? 0 : static_cast<std::int32_t>(total);
    return true;
}

bool PlayerDataManager::TryReadSaveMetadata(std::span<const std::uint8_t> bytes,
                                            std::int32_t& saveVersion,
                                            std::int64_t& utcTicks) const {
    saveVersion = 0;
    utcTicks = 0;
    if (bytes.empty()) return false;
    try {
        // Without the repair step, both values come out just as the bytes hold them.
        const SaveData data = DeserializeSaveDataFromBytes(bytes);
        saveVersion = data.save_version;
        utcTicks = data.save_utc_ticks;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void PlayerDataManager::NotifyPlayerDataReloaded() {
    if (OnPlayerDataReloaded.HasListeners()) OnPlayerDataReloaded.Invoke();
}

}  // namespace velbrook
