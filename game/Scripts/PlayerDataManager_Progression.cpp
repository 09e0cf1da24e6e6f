/*
 * Holds the rules for progress, unlocks, money, settings and vehicle customization. The unlock
 * checks compare the finished total plus one with requirement values; the item checks also need an
 * unlock cell of 0, and note what they find in the fields that NewItemsInGarage reads. They do not
 * unlock anything themselves: ChangeUnlocksData writes the cells. The setters change memory only,
 * so a caller must save afterwards, whereas ClearPlayerData saves by itself.
 */
#include "game/Scripts/PlayerDataManager.h"

#include <algorithm>
#include <limits>

namespace velbrook {

namespace {

// Expects a value computed in 64 bits and pins it to the 32-bit range: 2147483647 + 100 gives
// 2147483647 instead of wrapping to a negative number.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Adds the five level counters one for one, but the Korvan levels give a single point, and only
// when all are done. Counters of 10, 5, 3, 2 and 4 with Korvan complete make 25.
int PlayerDataManager::TotalLevelsFinished() const {
    const std::int64_t total = std::int64_t{_levelsFinished} + _levelsFinishedTrailer +
                               _levelsFinishedTruck + _levelsFinishedBus + _levelsFinishedSurvival +
                               (_levelsFinishedKorvan >= _totalKorvanLevels ? 1 : 0);
    return Saturate(total);
}

// The summary asks before it raises the counters for the level just won, so every test looks
// one level ahead.
bool PlayerDataManager::CheckIfUnlockingTrailerModeNow() const {
    // Equality makes this true at one total only: with a requirement of 20 it holds at 19 finished
    // levels and no longer at 20. The 64-bit one keeps the addition from overflowing when the
    // total is saturated.
    return TotalLevelsFinished() + std::int64_t{1} == _trailerUnlockRequirement;
}
bool PlayerDataManager::CheckIfUnlockingTruckModeNow() const {
    return TotalLevelsFinished() + std::int64_t{1} == _truckUnlockRequirement;
}
bool PlayerDataManager::CheckIfUnlockingBusModeNow() const {
    return TotalLevelsFinished() + std::int64_t{1} == _busUnlockRequirement;
}
bool PlayerDataManager::CheckIfUnlockingSurvivalModeNow() const {
    return TotalLevelsFinished() + std::int64_t{1} == _survivalUnlockRequirement;
}
bool PlayerDataManager::CheckIfUnlockingKorvanModeNow() const {
    return TotalLevelsFinished() + std::int64_t{1} == _korvanUnlockRequirement;
}

// Returns the lowest matching id and records it for the garage. When nothing matches it returns 0
// and leaves the recorded id as it was.
int PlayerDataManager::CheckIfUnlockingCarNow() {
    const std::int64_t next = TotalLevelsFinished() + std::int64_t{1};
    constexpr int kChallengePrize = 14;
    for (int id = 0; id < static_cast<int>(_vehicleUnlockRequirement.size()); ++id) {
        // One table holds the unlock cells of all item kinds, and the correction is the offset
        // where the vehicles begin. A nonzero cell means already unlocked, so the car is not
        // announced twice.
        if (next == _vehicleUnlockRequirement[id] &&
            unlocksDataTable.at(id + _vehiclesCorrection) == 0) {
            _newItemsInGarageCar = id;
            return id;
        }
        // The prize car has a second way in, whatever the level total: winning the last Korvan
        // level while in that mode. With 10 levels in all, it matches when 9 are finished. Since
        // the test sits inside the loop, a lower id that matches by total is returned first, and
        // the requirement table must reach past id 14.
        if (id == kChallengePrize && _korvanMode &&
            std::int64_t{_levelsFinishedKorvan} + 1 == _totalKorvanLevels &&
            unlocksDataTable.at(kChallengePrize + _vehiclesCorrection) == 0) {
            _newItemsInGarageCar = kChallengePrize;
            return kChallengePrize;
        }
    }
    return 0;
}

// Follows the car check without the prize rule: first match wins, and 0 comes back when there is
// none.
int PlayerDataManager::CheckIfUnlockingWheelsNow() {
    const std::int64_t next = TotalLevelsFinished() + std::int64_t{1};
    for (int i = 0; i < static_cast<int>(_wheelsUnlockRequirement.size()); ++i) {
        if (next == _wheelsUnlockRequirement[i] &&
            unlocksDataTable.at(i + _wheelsCorrection) == 0) {
            _newItemsInGarageWheels = i;
            return i;
        }
    }
    return 0;
}

int PlayerDataManager::CheckIfUnlockingSensorNow() {
    const std::int64_t next = TotalLevelsFinished() + std::int64_t{1};
    for (int i = 0; i < static_cast<int>(_sensorsUnlockRequirement.size()); ++i) {
        // Same pairing as for wheels: index i in the requirement table belongs to cell i plus the
        // sensors' own offset.
        if (next == _sensorsUnlockRequirement[i] &&
            unlocksDataTable.at(i + _sensorsCorrection) == 0) {
            _newItemsInGarageSensors = i;
            return i;
        }
    }
    return 0;
}

// Unlike cars, wheels and sensors, several colors can open at the same level, so the loop collects
// every match. Requirements of 5, 8 and 5 with the fifth level just won give ids 0 and 2.
std::vector<std::int32_t> PlayerDataManager::CheckIfUnlockingColorNow() {
    const std::int64_t next = TotalLevelsFinished() + std::int64_t{1};
    std::vector<std::int32_t> found;
    for (int i = 0; i < static_cast<int>(_colorUnlockRequirement.size()); ++i)
        if (next == _colorUnlockRequirement[i] && unlocksDataTable.at(i + _colorsCorrection) == 0)
            found.push_back(i);
    // Stored even when empty, so a check without a match clears the colors noted by an earlier
    // one.
    _newItemsInGaragePaint = found;
    return found;
}

// Works like the color check, including the overwrite of the noted list by an empty result.
std::vector<std::int32_t> PlayerDataManager::CheckIfUnlockingPlatesNow() {
    const std::int64_t next = TotalLevelsFinished() + std::int64_t{1};
    std::vector<std::int32_t> found;
    for (int i = 0; i < static_cast<int>(_platesUnlockRequirement.size()); ++i)
        if (next == _platesUnlockRequirement[i] && unlocksDataTable.at(i + _platesCorrection) == 0)
            found.push_back(i);
    _newItemsInGaragePlates = found;
    return found;
}

// For the single-id fields 0 stands for nothing new; the paint and plate lists say the same by
// being empty.
bool PlayerDataManager::NewItemsInGarage() const {
    return _newItemsInGarageCar != 0 || !_newItemsInGaragePaint.empty() ||
           !_newItemsInGaragePlates.empty() || _newItemsInGarageWheels != 0 ||
           _newItemsInGarageSensors != 0;
}

int PlayerDataManager::GetUnlocksData(int _id) const {
    return unlocksDataTable.at(_id);
}

// A cell can only rise: writing 1 over 2 leaves 2, so a late or repeated call cannot take an
// unlock back. ClearPlayerData is what resets the table.
void PlayerDataManager::ChangeUnlocksData(int _id, int _value) {
    std::int32_t& cell = unlocksDataTable.at(_id);
    if (_value > cell) cell = _value;
}

int PlayerDataManager::GetVehicleUnlockRequirement(int _id) const {
    return _vehicleUnlockRequirement.at(_id);
}
int PlayerDataManager::GetColorUnlockRequirement(int _id) const {
    return _colorUnlockRequirement.at(_id);
}
int PlayerDataManager::GetWheelsUnlockRequirement(int _id) const {
    return _wheelsUnlockRequirement.at(_id);
}
int PlayerDataManager::GetPlatesUnlockRequirement(int _id) const {
    return _platesUnlockRequirement.at(_id);
}
int PlayerDataManager::GetSensorsUnlockRequirement(int _id) const {
    return _sensorsUnlockRequirement.at(_id);
}
float PlayerDataManager::GetVehicleMoneyMultiplier(int _id) const {
    return _vehicleMoneyMultiplier.at(_id);
}
float PlayerDataManager::GetVehicleDifficulty(int _id) const {
    return _vehicleDifficulty.at(_id);
}
std::string PlayerDataManager::GetVehicleName(int _ID) const {
    return _vehicleNames.at(_ID);
}

// The value is an amount to add or take off, not a new balance. Spending stops at zero, so 100
// minus 250 gives 0, and nothing tells the caller about the shortfall; check the balance first
// where the full price matters.
void PlayerDataManager::SetCurrentMoney(bool _add, int _value) {
    if (_add) {
        _money = Saturate(std::int64_t{_money} + _value);
    } else {
        _money = Saturate(std::max<std::int64_t>(0, std::int64_t{_money} - _value));
    }
}

// Keeps the highest value seen: after 12, passing 9 changes nothing. Replaying an early level
// therefore cannot lower progress, and the four setters below keep the same rule.
void PlayerDataManager::SetLevelsFinished(int value) {
    if (value > _levelsFinished) _levelsFinished = value;
}
void PlayerDataManager::SetLevelsFinishedTrailer(int value) {
    if (value > _levelsFinishedTrailer) _levelsFinishedTrailer = value;
}
void PlayerDataManager::SetLevelsFinishedTruck(int value) {
    if (value > _levelsFinishedTruck) _levelsFinishedTruck = value;
}
void PlayerDataManager::SetLevelsFinishedBus(int value) {
    if (value > _levelsFinishedBus) _levelsFinishedBus = value;
}
void PlayerDataManager::SetLevelsFinishedSurvival(int value) {
    if (value > _levelsFinishedSurvival) _levelsFinishedSurvival = value;
}

int PlayerDataManager::GetGameSettings(int _setting) const {
    return gameSettingsDataTable.at(_setting);
}
// Overwrites in both directions, unlike ChangeUnlocksData, because a setting may go down as well
// as up.
void PlayerDataManager::ChangeGameSettings(int _setting, int _value) {
    gameSettingsDataTable.at(_setting) = _value;
}

// Slot 0 reads the first color and any other slot number reads the second.
int PlayerDataManager::GetVehicleColor(int _vehicleID, int _colorSlotID) const {
    const VehicleCustomizationData& c = vehicleCustomizations.at(_vehicleID);
    return _colorSlotID == 0 ? c._color_0 : c._color_1;
}
// Slots other than 0 and 1 are ignored here, but the vehicle id is still checked by at(), which
// throws when it is out of range.
void PlayerDataManager::SetVehicleColor(int _vehicleID, int _colorSlotID, int _colorID) {
    VehicleCustomizationData& c = vehicleCustomizations.at(_vehicleID);
    if (_colorSlotID == 0)
        c._color_0 = _colorID;
    else if (_colorSlotID == 1)
        c._color_1 = _colorID;
}
int PlayerDataManager::GetVehicleWheels(int _vehicleID) const {
    return vehicleCustomizations.at(_vehicleID)._wheels;
}
void PlayerDataManager::SetVehicleWheels(int _vehicleID, int _wheelsID) {
    vehicleCustomizations.at(_vehicleID)._wheels = _wheelsID;
}
int PlayerDataManager::GetVehiclePlates(int _vehicleID) const {
    return vehicleCustomizations.at(_vehicleID)._plates;
}
void PlayerDataManager::SetVehiclePlates(int _vehicleID, int _platesID) {
    vehicleCustomizations.at(_vehicleID)._plates = _platesID;
}
int PlayerDataManager::GetVehicleSensors(int _vehicleID) const {
    return vehicleCustomizations.at(_vehicleID)._sensors;
}
void PlayerDataManager::SetVehicleSensors(int _vehicleID, int _sensorsID) {
    vehicleCustomizations.at(_vehicleID)._sensors = _sensorsID;
}
int PlayerDataManager::GetVehicleOther(int _vehicleID) const {
    return vehicleCustomizations.at(_vehicleID)._other;
}
void PlayerDataManager::SetVehicleOther(int _vehicleID, int _decalsID) {
    vehicleCustomizations.at(_vehicleID)._other = _decalsID;
}

void PlayerDataManager::ClearPlayerData() {
    _currentTestVehicle = 0;
    _levelsFinished = 0;
    _money = 0;
    _currentVehicle = 0;
    _levelsFinishedTrailer = 0;
    _levelsFinishedTruck = 0;

    // Assigning the full size, rather than zeroing cell by cell, also restores the expected length
    // of each table whatever it was before.
    _levelsFinishedStarsDataTable.assign(CAR_STARS_TABLE_SIZE, 0);
    _levelsFinishedTrailerStarsDataTable.assign(TRAILER_STARS_TABLE_SIZE, 0);
    _levelsFinishedTruckStarsDataTable.assign(TRUCK_STARS_TABLE_SIZE, 0);
    unlocksDataTable.assign(UNLOCKS_TABLE_SIZE, 0);
    gameSettingsDataTable.assign(SETTINGS_TABLE_SIZE, 0);
    vehicleCustomizationDataTable.assign(CUSTOMIZATION_TABLE_SIZE, 0);
    vehicleCustomizations.assign(CUSTOMIZATION_RECORD_COUNT, VehicleCustomizationData{});

    // Has to come after the assign above, which would set this cell back to 0.
    gameSettingsDataTable.at(2) = 3;
    // Defaults go in once the tables are cleared and before the save, so the stored file already
    // contains them.
    SetDefaults();
    SavePlayerData();
}

}  // namespace velbrook
