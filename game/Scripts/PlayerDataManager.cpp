/*
 * Builds the player record in memory before the save file is loaded over it. Awake fills the fixed
 * unlock requirements, sizes and zeroes the cell tables, writes the starting values and only then
 * loads, so saved data replaces defaults and not the other way round. The starting language is
 * guessed from the system language and handed to the localisation table at once. The texts needed
 * for signing and labelling saves come from settings, with built-in defaults.
 */
#include "game/Scripts/PlayerDataManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/services/LocalizationTable.h"
#include "platform/services/Settings.h"

namespace velbrook {

namespace {

// System languages the defaults map to the language table, by index.
constexpr std::array<std::string_view, 17> kSystemLanguages{
    "English", "French",     "Italian",           "German", "Spanish",   "Polish",   "Portuguese",
    "Russian", "Japanese",   "ChineseSimplified", "Dutch",  "Hungarian", "Romanian", "Czech",
    "Turkish", "Indonesian", "Ukrainian"};

// Accepts exactly 32 bytes from space to tilde. The size counts bytes, so 32 letters of which one
// is accented in UTF-8 make 33 and fail.
bool IsSalt(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

std::string_view PlayerDataManager::SaveValidationStatusName(SaveValidationStatus status) {
    switch (status) {
        case SaveValidationStatus::Valid:
            return "Valid";
        case SaveValidationStatus::LegacyUnsigned:
            return "LegacyUnsigned";
        case SaveValidationStatus::RepairedFromInvalidSignature:
            return "RepairedFromInvalidSignature";
        case SaveValidationStatus::RepairedFromSanityIssues:
            return "RepairedFromSanityIssues";
        case SaveValidationStatus::Unrecoverable:
            return "Unrecoverable";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "Unrecoverable";
}

std::string PlayerDataManager::SAVE_SECRET() {
    std::string salt = engine::Settings::GetString("save_signature_salt", SAVE_SECRET_DEFAULT);
    if (IsSalt(salt)) return salt;
    // The setting is read on each call, but a bad one is reported once per process.
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine::Log::Warning(
            "Setting 'save_signature_salt' is not 32 ASCII characters; using the default.");
    }
    return std::string(SAVE_SECRET_DEFAULT);
}

std::string PlayerDataManager::SAVE_LIBRARY_NAME() {
    return engine::Settings::GetString("save_library_name", SAVE_LIBRARY_NAME_DEFAULT);
}

void PlayerDataManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    FillRequirementTables();
    // Must come before SetDefaults, whose at() calls throw on tables that have no cells yet.
    AllocateTables();
    SetDefaults();
    LoadPlayerData();
}

void PlayerDataManager::FillRequirementTables() {
    _vehicleUnlockRequirement = {0, 0, 30, 50, 70, 90, 100, 120, 130, 140, 150, 160, 180, 200, 999};
    _colorUnlockRequirement = {0,   0,   5,   5,   10,  10,  15,  15,  20,  20,  35,  35,
                               45,  45,  55,  55,  65,  65,  75,  75,  85,  85,  100, 100,
                               115, 125, 125, 135, 135, 135, 145, 145, 145, 150, 150};
    _wheelsUnlockRequirement = {0, 0, 25, 35, 45, 55, 65, 100, 125, 150};
    _platesUnlockRequirement = {0,  0,   10,  20,  30,  40,  50,  60,  70,  80,
                                90, 100, 110, 120, 130, 140, 150, 175, 200, 300};
    _sensorsUnlockRequirement = {0, 50, 100, 200};
}

void PlayerDataManager::AllocateTables() {
    unlocksDataTable.assign(UNLOCKS_TABLE_SIZE, 0);
    _levelsFinishedStarsDataTable.assign(CAR_STARS_TABLE_SIZE, 0);
    _levelsFinishedTrailerStarsDataTable.assign(TRAILER_STARS_TABLE_SIZE, 0);
    _levelsFinishedTruckStarsDataTable.assign(TRUCK_STARS_TABLE_SIZE, 0);
    gameSettingsDataTable.assign(SETTINGS_TABLE_SIZE, 0);
    vehicleCustomizationDataTable.assign(CUSTOMIZATION_TABLE_SIZE, 0);
    vehicleCustomizations.assign(CUSTOMIZATION_RECORD_COUNT, VehicleCustomizationData{});
    _newItemsInGaragePaint.clear();
    _newItemsInGaragePlates.clear();
}

void PlayerDataManager::SetDefaults() {
    // Only cells with a non-zero default are written here; the others rely on the zeros from
    // AllocateTables.
    gameSettingsDataTable.at(2) = 3;
    gameSettingsDataTable.at(4) = 5;
    gameSettingsDataTable.at(5) = 5;

    for (int cell : {0, 50, 100, 150, 200, 250}) unlocksDataTable.at(cell) = 2;
    // The second vehicle, paint, wheels and plates start unlocked but not owned, matching their
    // requirement of 0. The second sensor set requires 50, so cell 251 stays locked.
    for (int cell : {1, 51, 101, 151}) unlocksDataTable.at(cell) = 1;

    // Vehicles 0 to 13 each start with the paint of their own number; records 15 to 29 are not
    // touched.
    for (int v = 0; v <= 13; ++v) vehicleCustomizations.at(v)._color_0 = v;
    vehicleCustomizations.at(14)._color_0 = 2;

    _levelsFinished = 0;
    _levelsFinishedTrailer = 0;
    _levelsFinishedTruck = 0;
    _levelsFinishedBus = 0;

    const std::string& system = engine::Application::systemLanguage();
    // The index found is used directly in _localizationLanguages, so both lists must keep the same
    // order: "German" is 3 here and "Deutsch" is 3 there. An unlisted system language leaves the
    // cell alone, which after AllocateTables means 0, English.
    const auto known = std::find(kSystemLanguages.begin(), kSystemLanguages.end(), system);
    if (known != kSystemLanguages.end())
        gameSettingsDataTable.at(1) = static_cast<std::int32_t>(known - kSystemLanguages.begin());
    // A language cell from a damaged record may point past the table; the language then stays.
    const std::int32_t language = gameSettingsDataTable.at(1);
    if (language >= 0 && static_cast<std::size_t>(language) < _localizationLanguages.size())
        engine::LocalizationTable::Get().SetCurrentLanguage(_localizationLanguages[language]);
}

}  // namespace velbrook
