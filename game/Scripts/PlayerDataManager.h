#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/Scripts/GameEvent.h"
#include "game/Scripts/Small/Singleton.h"
#include "platform/services/ConsentService.h"
#include "platform/services/StoreReview.h"

namespace velbrook {

/// The one live player record of the process: saved progress (money, current vehicle, finished
/// levels per kind, unlock, settings and customisation tables), the session state the menu, the
/// level loader and the HUD hand to each other, and the game's fixed tables. Created on first
/// use of Instance(), which loads the save file before it returns; kept for the whole process.
///
/// Implementation by area: PlayerDataManager.cpp (creation, defaults, tables),
/// _Progression.cpp (progress, economy, customisation), _SaveData.cpp (record, table texts,
/// signature, byte encoding), _Save.cpp (save file lifecycle), _Bytes.cpp (byte interface),
/// _Cloud.cpp (cloud upload requests), _Consent.cpp (consent flow and the advertising SDK's
/// start), _Review.cpp (store review prompt), _Achievements.cpp (achievement reports).
class PlayerDataManager : public Singleton<PlayerDataManager> {
public:
    // ---- nested types ----

    /// Per-vehicle customisation.
    struct VehicleCustomizationData {
        std::int32_t _color_0 = 0;  ///< paint: index into the paint palette
        std::int32_t _color_1 = 0;  ///< finish: 0 metallic, any other value matte
        std::int32_t _wheels = 0;
        std::int32_t _plates = 0;
        std::int32_t _sensors = 0;  ///< 0 none, k the k-th sensor set
        std::int32_t _other = 0;    ///< spare
        bool operator==(const VehicleCustomizationData&) const = default;
    };

    /// The persisted record, members in stored order. An absent text is nullopt.
    struct SaveData {
        std::int32_t money = 0;
        std::int32_t currentVehicle = 0;
        std::int32_t levelsFinished = 0;
        std::int32_t levelsFinishedTrailer = 0;
        std::int32_t levelsFinishedTruck = 0;
        std::int32_t levelsFinishedBus = 0;
        std::int32_t carefulDriverCount = 0;
        std::optional<std::string> levelsFinishedStars;
        std::optional<std::string> levelsFinishedStarsTrailer;
        std::optional<std::string> levelsFinishedStarsTruck;
        std::optional<std::string> unlocksData;
        std::optional<std::string> gameSettingsData;
        std::optional<std::string> vehiclesCustomizationData;
        std::int32_t levelsFinishedSurvival = 0;
        std::int32_t levelsFinishedKorvan = 0;
        std::int32_t save_version = 0;
        std::int64_t save_utc_ticks = 0;
        std::int32_t sig_v = 0;
        std::optional<std::string> sig;
        bool operator==(const SaveData&) const = default;
    };

    enum class SaveValidationStatus {
        Valid = 0,
        LegacyUnsigned = 1,
        RepairedFromInvalidSignature = 2,
        RepairedFromSanityIssues = 3,
        Unrecoverable = 4,
    };
    static std::string_view SaveValidationStatusName(SaveValidationStatus status);

    /// Bytes that are not a save record.
    class SaveFormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    using SaveBytes = std::vector<std::uint8_t>;

    // ---- constants ----

    static constexpr std::int32_t CURRENT_SAVE_VERSION = 1;
    static constexpr std::int32_t SAVE_SIGNATURE_VERSION = 1;
    static constexpr std::string_view SAVE_FILENAME = "qv.dat";
    static constexpr std::string_view SAVE_CLASS_NAME = "PlayerDataManager+SaveData";
    /// Defaults of the settings "save_signature_salt" and "save_library_name".
    static constexpr std::string_view SAVE_SECRET_DEFAULT = "Vb7qL2mZ9xRt4Kp1Wn6Hc3Jd8Ys5Fg0U";
    static constexpr std::string_view SAVE_LIBRARY_NAME_DEFAULT =
        "Velbrook, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    /// The 32-character salt of the save signature (a setting; the default when the setting is
    /// missing or not 32 ASCII characters).
    static std::string SAVE_SECRET();
    /// The library name written into save records (a setting).
    static std::string SAVE_LIBRARY_NAME();

    static constexpr int UNLOCKS_TABLE_SIZE = 300;
    static constexpr int CAR_STARS_TABLE_SIZE = 250;
    static constexpr int TRAILER_STARS_TABLE_SIZE = 100;
    static constexpr int TRUCK_STARS_TABLE_SIZE = 100;
    static constexpr int SETTINGS_TABLE_SIZE = 30;
    static constexpr int CUSTOMIZATION_TABLE_SIZE = 180;
    static constexpr int CUSTOMIZATION_RECORD_COUNT = 30;
    /// Cells per record in the flat customisation table. Records hold six values, so each
    /// record's last value shares its cell with the next record's paint; this is the stored
    /// format and both directions keep it.
    static constexpr int CUSTOMIZATION_STRIDE = 5;

    // ---- fields, in declaration order ----

    /// Raised after cloud data replaced the record (NotifyPlayerDataReloaded).
    GameEvent<> OnPlayerDataReloaded;
    bool thisIsFirstSession = false;

    std::int32_t _currentLevel = 1;
    std::int32_t _currentEnviro = 1;
    std::int32_t _currentMode = 1;  ///< 1 car, 2 trailer, 3 truck, 4 bus, 5 free drive
    bool _goingToLevelSelection = false;
    std::int32_t _totalCarLevels = 0;
    std::int32_t _totalTrailerLevels = 0;
    std::int32_t _totalTruckLevels = 0;
    std::int32_t _totalBusLevels = 0;
    std::int32_t _totalSurvivalLevels = 0;
    std::int32_t _totalKorvanLevels = 100;
    bool _survivalMode = false;
    bool _korvanMode = false;
    std::int32_t _currentKorvanLevel = 1;
    std::int32_t _reward_1_Level = 25;
    std::int32_t _reward_2_Level = 75;
    std::int32_t _reward_3_Level = 100;
    std::int32_t _reward_1 = 25000;
    std::int32_t _reward_2 = 100000;
    std::int32_t _reward_3 = 250000;

    std::vector<std::int32_t> _levelsFinishedStarsDataTable;
    std::string _levelsFinishedStarsString;
    std::vector<std::int32_t> _levelsFinishedTrailerStarsDataTable;
    std::string _levelsFinishedTrailerStarsString;
    std::vector<std::int32_t> _levelsFinishedTruckStarsDataTable;
    std::string _levelsFinishedTruckStarsString;
    /// 0 locked, 1 unlocked and for sale, 2 owned; blocks at the *Correction offsets.
    std::vector<std::int32_t> unlocksDataTable;
    std::string unlocksDataString;
    std::vector<std::int32_t> gameSettingsDataTable;
    std::string gameSettingsDataString;
    std::vector<std::int32_t> vehicleCustomizationDataTable;
    std::string vehicleCustomizationDataString;
    std::vector<VehicleCustomizationData> vehicleCustomizations;

    bool _canShowRearMirror = true;
    bool _canShowSideMirrors = false;
    bool _showingRearMirror = false;
    bool _showingSideMirrors = false;
    bool _survivalTutorialDisplayedThisSession = false;
    bool _korvanTutorialDisplayedThisSession = false;

    static inline std::vector<std::int32_t> _vehicleUnlockRequirement;
    static inline std::vector<std::int32_t> _colorUnlockRequirement;
    static inline std::vector<std::int32_t> _wheelsUnlockRequirement;
    static inline std::vector<std::int32_t> _platesUnlockRequirement;
    static inline std::vector<std::int32_t> _sensorsUnlockRequirement;

    std::vector<std::string> _vehicleNames{
        "COMPACT", "NOVA", "BOLT",       "SPARKSTER", "AVALANCHE", "GRIZZLY", "HAULER", "SURGE",
        "METEOR",  "APEX", "NIGHTSHADE", "MONOLITH",  "TEMPEST",   "RAPTOR",  "ATV"};
    std::vector<float> _vehicleMoneyMultiplier{0.5f,  0.6f, 0.7f,  0.8f,  0.9f,  1.0f,
                                               1.1f,  1.2f, 1.25f, 1.3f,  1.35f, 1.4f,
                                               1.45f, 1.5f, 1.5f,  10.0f, 10.0f};
    std::vector<float> _vehicleDifficulty{1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 1, 4, 1};

    std::int32_t _trailerUnlockRequirement = 50;
    std::int32_t _truckUnlockRequirement = 100;
    std::int32_t _busUnlockRequirement = 150;
    std::int32_t _survivalUnlockRequirement = 200;
    std::int32_t _korvanUnlockRequirement = 250;
    std::int32_t _vehiclesCorrection = 0;
    std::int32_t _colorsCorrection = 50;
    std::int32_t _wheelsCorrection = 100;
    std::int32_t _platesCorrection = 150;
    std::int32_t _sensorsCorrection = 250;

    bool _playingLastCarLevel = false;
    bool _playingLastTrailerLevel = false;
    bool _playingLastTruckLevel = false;
    bool _playingLastBusLevel = false;
    std::int32_t _carefulDriverCount = 0;

    std::vector<std::string> _localizationLanguages{
        "English",   "Français", "Italiano", "Deutsch",   "Español",     "Polski",
        "Português", "Русский",  "日本語",   "简体中文",  "Nederlandse", "Magyar",
        "Română",    "Český",    "Türk",     "Indonesia", "Українець"};
    bool _firstTimePlay = false;
    float _sessionStartTime = 0.0f;

    std::int32_t _newItemsInGarageCar = 0;
    std::vector<std::int32_t> _newItemsInGaragePaint;
    std::int32_t _newItemsInGarageWheels = 0;
    std::vector<std::int32_t> _newItemsInGaragePlates;
    std::int32_t _newItemsInGarageSensors = 0;

    bool _initializedConsent = false;
    bool _levelsUnlocked = false;  ///< debug: every level of the lists open
    bool _isInternetAvailable = false;
    bool _adsInitializationStarted = false;
    bool _mobileAdsInitialized = false;
    bool AdsSdkReady = false;
    bool ConsentFlowFinished = false;
    std::int32_t _levelsCompletedThisSession = 0;
    std::int32_t _lastQuestionShownAtLevel = 0;
    bool _reviewShownAtStartOfApp = false;

    // ---- properties ----

    std::int32_t CurrentVehicle() const { return _currentVehicle; }
    void SetCurrentVehicle(std::int32_t id) { _currentVehicle = id; }
    std::int32_t TestVehicle() const { return _currentTestVehicle; }
    void SetTestVehicle(std::int32_t id) { _currentTestVehicle = id; }
    std::int32_t CurrentMusicTrack() const { return currentMusicTrack; }
    void SetCurrentMusicTrack(std::int32_t track) { currentMusicTrack = track; }
    float CurrentUserCameraZoom() const { return _currentUserCameraZoom; }
    void SetCurrentUserCameraZoom(float zoom) { _currentUserCameraZoom = zoom; }
    float CurrentUserCameraZoomTrailer() const { return _currentUserCameraZoomTrailer; }
    void SetCurrentUserCameraZoomTrailer(float zoom) { _currentUserCameraZoomTrailer = zoom; }
    float CurrentUserCameraZoomTruck() const { return _currentUserCameraZoomTruck; }
    void SetCurrentUserCameraZoomTruck(float zoom) { _currentUserCameraZoomTruck = zoom; }
    float CurrentUserCameraZoomBus() const { return _currentUserCameraZoomBus; }
    void SetCurrentUserCameraZoomBus(float zoom) { _currentUserCameraZoomBus = zoom; }
    /// A save file existed when this launch started, or a cloud save with progress was imported.
    bool HadPhysicalSaveAtStartup() const { return _hadPhysicalSaveAtStartup; }
    void SetHadPhysicalSaveAtStartup(bool value) { _hadPhysicalSaveAtStartup = value; }
    /// This launch created the default save because none existed.
    bool StartupCreatedDefaultSave() const { return _startupCreatedDefaultSave; }
    void SetStartupCreatedDefaultSave(bool value) { _startupCreatedDefaultSave = value; }

    // ---- creation and defaults ----

    /// Creation steps: kept across scene loads, requirement tables, zeroed tables, defaults,
    /// then the save file load.
    void Awake() override;
    void Start() override {}
    /// Default cells and counters; money, the current vehicle, the survival and challenge
    /// counters and the careful-driver streak are left alone.
    void SetDefaults();

    // ---- progression, economy, customisation (none of them saves) ----

    int TotalLevelsFinished() const;
    bool CheckIfUnlockingTrailerModeNow() const;
    bool CheckIfUnlockingTruckModeNow() const;
    bool CheckIfUnlockingBusModeNow() const;
    bool CheckIfUnlockingSurvivalModeNow() const;
    bool CheckIfUnlockingKorvanModeNow() const;
    /// The vehicle the coming level unlocks (0 for none); sets _newItemsInGarageCar.
    int CheckIfUnlockingCarNow();
    int CheckIfUnlockingWheelsNow();
    int CheckIfUnlockingSensorNow();
    /// Every paint the coming level unlocks; replaces _newItemsInGaragePaint.
    std::vector<std::int32_t> CheckIfUnlockingColorNow();
    std::vector<std::int32_t> CheckIfUnlockingPlatesNow();
    bool NewItemsInGarage() const;

    int GetUnlocksData(int _id) const;
    /// Raises the cell; a cell never falls.
    void ChangeUnlocksData(int _id, int _value);
    int GetVehicleUnlockRequirement(int _id) const;
    int GetColorUnlockRequirement(int _id) const;
    int GetWheelsUnlockRequirement(int _id) const;
    int GetPlatesUnlockRequirement(int _id) const;
    int GetSensorsUnlockRequirement(int _id) const;
    float GetVehicleMoneyMultiplier(int _id) const;
    float GetVehicleDifficulty(int _id) const;
    std::string GetVehicleName(int _ID) const;

    int GetCurrentMoney() const { return _money; }
    /// Adds, or subtracts down to 0. Saturates at the int32 limits instead of wrapping.
    void SetCurrentMoney(bool _add, int _value);

    /// Raise-only setters: a lower value leaves the counter as it is.
    int LevelsFinished() const { return _levelsFinished; }
    void SetLevelsFinished(int value);
    int LevelsFinishedTrailer() const { return _levelsFinishedTrailer; }
    void SetLevelsFinishedTrailer(int value);
    int LevelsFinishedTruck() const { return _levelsFinishedTruck; }
    void SetLevelsFinishedTruck(int value);
    int LevelsFinishedBus() const { return _levelsFinishedBus; }
    void SetLevelsFinishedBus(int value);
    int LevelsFinishedSurvival() const { return _levelsFinishedSurvival; }
    void SetLevelsFinishedSurvival(int value);
    /// Levels reached in the current challenge run; set freely.
    int LevelsFinishedKorvan() const { return _levelsFinishedKorvan; }
    void SetLevelsFinishedKorvan(int value) { _levelsFinishedKorvan = value; }

    int GetGameSettings(int _setting) const;
    void ChangeGameSettings(int _setting, int _value);

    /// Slot 0 the paint, any other slot the finish.
    int GetVehicleColor(int _vehicleID, int _colorSlotID) const;
    /// Slot 0 the paint, slot 1 the finish, other slots nothing.
    void SetVehicleColor(int _vehicleID, int _colorSlotID, int _colorID);
    int GetVehicleWheels(int _vehicleID) const;
    void SetVehicleWheels(int _vehicleID, int _wheelsID);
    int GetVehiclePlates(int _vehicleID) const;
    void SetVehiclePlates(int _vehicleID, int _platesID);
    int GetVehicleSensors(int _vehicleID) const;
    void SetVehicleSensors(int _vehicleID, int _sensorsID);
    int GetVehicleOther(int _vehicleID) const;
    void SetVehicleOther(int _vehicleID, int _decalsID);

    /// Debug reset: progress, coins, tables and settings back to a fresh record, then saved.
    /// The survival and challenge counters, the careful-driver streak and the new-item marks
    /// survive it.
    void ClearPlayerData();

    // ---- save file ----

    /// Stamps, builds, encodes and writes the save (backup of the previous file, then the
    /// preferred file, then the legacy copy). Never fails to its caller: failures are logged.
    void SavePlayerData();
    std::string GetPreferredSaveFilePath() const;
    /// The persistent folder's path with ".dat" appended: a file beside the folder. Known
    /// before the record exists, so the start can tidy its leftovers.
    static std::string GetLegacySaveFilePath();
    /// The preferred file if it exists, else the legacy file if it exists, else nothing.
    std::optional<std::string> GetExistingSaveFilePath() const;
    /// Classifies a loaded record and repairs it in place.
    SaveValidationStatus ValidateAndRepairLoadedSaveData(SaveData& data, std::string& reason) const;
    /// Clamps the record's numbers; reason is empty when nothing changed. Always true.
    bool TryRepairSanity(SaveData& data, std::string& reason) const;
    /// Copies a record into the live fields, with clamps.
    void ApplySaveData(const SaveData& loadedData);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    /// Replaces the base's shut-down handling: the record answers for the whole process.
    void OnDestroy() override {}

    // ---- byte interface for the cloud save ----

    /// The live record, signed and encoded; its time stamp is the last save's, load's or
    /// import's. Touches no file.
    SaveBytes ExportCurrentSaveBytes();
    /// True when the bytes hold a save record (signed, unsigned, or needing repair); reason
    /// tells them apart. The live record is not touched.
    bool IsSaveBytesValid(std::span<const std::uint8_t> bytes, std::string& reason) const;
    /// Replaces the live record with the bytes' record; false (live record unchanged) when they
    /// do not decode.
    bool ImportSaveBytes(std::span<const std::uint8_t> bytes, bool saveLocallyAfterImport);
    bool TryReadSaveComparisonData(std::span<const std::uint8_t> bytes, std::int32_t& saveVersion,
                                   std::int64_t& utcTicks,
                                   std::int32_t& totalLevelsCompleted) const;
    /// save_version and save_utc_ticks without validation.
    bool TryReadSaveMetadata(std::span<const std::uint8_t> bytes, std::int32_t& saveVersion,
                             std::int64_t& utcTicks) const;
    void NotifyPlayerDataReloaded();
    /// Asks for a throttled cloud upload after a milestone (unthrottled with ignoreThrottle).
    void TryCloudSaveAfterMilestone(const std::string& description, bool ignoreThrottle);

    // ---- consent, review prompt and achievements ----

    /// The menu's start-up step: the test-drive vehicle back to 0, then the consent flow.
    void Initialize();
    /// Starts the consent flow unless it is already under way.
    void InitializeAdsAndConsentIfNeeded();
    /// Whether to ask for a store review now.
    bool ShowReviewQuestion();
    /// Starts the store's review flow (a routine on the record) and returns at once.
    void StartReviewProcess();
    /// The same as StartReviewProcess.
    void RateAndReview();
    /// Reports an achievement as complete while the player is signed in.
    void UnlockAchievement(const std::string& _id);

private:
    friend class PlayerDataManagerTestAccess;

    enum class CloudUploadReason { Milestone, AppPause };

    // Record, table texts, signature and byte encoding.
    SaveData BuildSaveData();
    static std::string CreateStringFromTable(const std::vector<std::int32_t>& _table);
    static void CreateTableFromString(const std::optional<std::string>& _string,
                                      std::vector<std::int32_t>& _table);
    void VehicleCustomizationStructUpdate(bool _load);
    static std::string ComputeSaveSignatureV1(const SaveData& data);
    static std::string ComputeHash(std::string_view raw);
    static bool IsSaveSignatureValidVersioned(const SaveData& data);
    static SaveBytes SerializeSaveDataToBytes(const SaveData& data);
    /// Throws SaveFormatError for bytes that are not a save record.
    static SaveData DeserializeSaveDataFromBytes(std::span<const std::uint8_t> bytes);

    void LoadPlayerData();
    /// Loads, repairs and applies the save at `path`, else its ".bak"; false when neither
    /// could be applied (each failure is logged).
    bool TryLoadSaveFile(const std::string& path);
    void FillRequirementTables();
    void AllocateTables();
    /// Every cloud upload the record asks for passes through here.
    void RequestCloudUpload(CloudUploadReason reason, const std::string& description,
                            bool ignoreThrottle);

    // Consent flow steps, each an answer of the consent service or the advertising SDK.
    void OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error);
    void OnConsentFormDismissed(const std::optional<engine::ConsentError>& error);
    /// Clears the started flag and asks for the flow again in 10 s of game time.
    void ScheduleConsentRetry();
    void InitializeMobileAds();
    void OnMobileAdsInitialized();

    // Review flow.
    engine::Routine ReviewFlow();
    void OpenStorePage();
    /// The last successful request's answer, held for one launch of the flow.
    std::optional<engine::ReviewInfo> _playReviewInfo;

    std::int64_t _currentSaveUtcTicks = 0;
    std::int32_t _money = 0;
    std::int32_t _currentVehicle = 0;
    std::int32_t _currentTestVehicle = 0;
    std::int32_t _levelsFinished = 0;
    std::int32_t _levelsFinishedTrailer = 0;
    std::int32_t _levelsFinishedTruck = 0;
    std::int32_t _levelsFinishedBus = 0;
    std::int32_t _levelsFinishedSurvival = 0;
    std::int32_t _levelsFinishedKorvan = 0;
    float _currentUserCameraZoom = 0.0f;
    float _currentUserCameraZoomTrailer = 0.0f;
    float _currentUserCameraZoomTruck = 0.0f;
    float _currentUserCameraZoomBus = 0.0f;
    std::int32_t currentMusicTrack = -1;
    bool _hadPhysicalSaveAtStartup = false;
    bool _startupCreatedDefaultSave = false;
    /// Whether the preferred file on disk is one this launch's load refused. Such a file is
    /// never copied over the backup, which may hold the only good save; once the launch has
    /// written the preferred file itself, saves back it up again.
    enum class RefusedPreferredFile { None, Held, HeldAndReported };
    RefusedPreferredFile _refusedPreferredFile = RefusedPreferredFile::None;
};

}  // namespace velbrook
