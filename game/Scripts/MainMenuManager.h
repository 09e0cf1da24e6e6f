#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Scripts/GameEvent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/render/Color.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Image.h"
#include "platform/ui/PageScroller.h"
#include "platform/ui/PageView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine {
class AutoRotate;
class OrbitCameraRig;
class SceneTransition;
class VehicleController;
class VehicleSwitcher;
}  // namespace engine

namespace velbrook {

class CloudSaveManager;
class ColorsData;
class CustomizationElement;
class GameMode;
class GarageBuyButton;
class PlayerDataManager;
class SFXPlayer;
class VehicleCustomizationComponent;
class WheelsSpritesData;

/// The one controller of the menu scene "MainMenu", made anew at every visit: the start-up
/// (sign-in, the start-up cloud sync behind the loading screen, the first-session jump into car
/// level 1), the screens and the main screen's buttons, mode selection and the level lists, the
/// level launch and the settings appliers with the music fades.
///
/// Implementation by area: MainMenuManager.cpp (start-up, screens, main screen),
/// _Modes.cpp (mode screen, level lists), _Launch.cpp (level launch), _Settings.cpp (settings
/// appliers, music fades, settings screen), _Debug.cpp (debug menu, best times, credits),
/// _Garage.cpp (shop rows and unlocks), _GaragePickers.cpp (panels, pickers, purchase, test
/// drive), _GarageStats.cpp (stats panel, coin counter), _Privacy.cpp (privacy button, consent
/// popups), _Cloud.cpp (cloud-save panel, start-up sync).
class MainMenuManager : public engine::Behaviour {
public:
    MainMenuManager();

    // ---- cloud-save panel (scene data) ----

    engine::Ref<engine::GameObject> _loadConfirmationPopup;
    engine::Ref<engine::Text> _cloudBusyLabel;  ///< what is running; also errors
    engine::Ref<engine::GameObject> _cloudToast;
    engine::Ref<engine::Text> _cloudToastLabel;
    engine::Ref<engine::GameObject> cloudWarningPanel;
    engine::Ref<engine::Text> cloudWarningText;
    std::vector<engine::Ref<engine::GameObject>> _syncReadyButtons;     ///< shown when the cloud is usable
    std::vector<engine::Ref<engine::GameObject>> _syncNotReadyButtons;  ///< shown otherwise

    // ---- screens and showroom (scene data) ----

    engine::Ref<engine::GameObject> _mainMenuScreen;
    engine::Ref<engine::GameObject> _garageScreen;
    engine::Ref<engine::GameObject> _modeSelectionScreen;
    engine::Ref<engine::GameObject> _korvanChallengeScreen;
    engine::Ref<engine::GameObject> _freeDriveScreen;
    engine::Ref<engine::GameObject> _survivalScreen;
    engine::Ref<engine::GameObject> _levelSelectionScreen;  ///< the car list
    engine::Ref<engine::GameObject> _trailerLevelSelectionScreen;
    engine::Ref<engine::GameObject> _truckLevelSelectionScreen;
    engine::Ref<engine::GameObject> _busLevelSelectionScreen;
    engine::Ref<engine::GameObject> _gameSettingsScreen;
    engine::Ref<engine::GameObject> _creditsScreen;
    engine::Ref<engine::GameObject> _debugMenuScreen;
    engine::Ref<engine::GameObject> _bestTimeCheckScreen;
    engine::Ref<engine::SceneTransition> _sceneTransition;
    engine::Ref<engine::VehicleSwitcher> _vChanger;
    engine::Ref<engine::OrbitCameraRig> _vCamera;
    engine::Ref<engine::AutoRotate> _carTurntable;
    engine::Ref<engine::GameObject> _moneyCountObject;
    engine::Ref<SFXPlayer> _sfxPlayer;
    engine::Ref<engine::GameObject> _MenuPanel;
    engine::Ref<engine::GameObject> _garageExclamation;
    engine::Ref<engine::GameObject> _reviewQuestionPopup;
    engine::Ref<engine::GameObject> _korvanRestartQuestion;
    /// Set by every settings applier and garage choice; never cleared.
    bool _settingsAreDirty = false;
    PlayerDataManager* _pdM = nullptr;  ///< the process-wide record, which outlives the menu

    // ---- mode selection and level lists (scene data) ----

    engine::Ref<GameMode> _carGameMode;
    engine::Ref<GameMode> _trailerGameMode;
    engine::Ref<GameMode> _truckGameMode;
    engine::Ref<GameMode> _busGameMode;
    engine::Ref<GameMode> _survivalGameMode;
    engine::Ref<GameMode> _korvanGameMode;
    engine::Ref<engine::Image> _carModeIcon;
    std::vector<engine::SpritePtr> _carSprites;  ///< one per vehicle id
    int _totalCarLevels = 0;
    int _totalTrailerLevels = 0;
    int _totalTruckLevels = 0;
    int _totalBusLevels = 0;
    int _totalSurvivalLevels = 0;
    int _totalKorvanLevels = 0;
    engine::Ref<engine::Text> _totalLevelsCompletedLabel;
    engine::Ref<engine::Text> _carLevelsCompleted;
    engine::Ref<engine::Text> _trailerLevelsCompleted;
    engine::Ref<engine::Text> _truckLevelsCompleted;
    engine::Ref<engine::Text> _busLevelsCompleted;
    engine::Ref<engine::Text> _survivalLevelsCompleted;
    engine::Ref<engine::Text> _korvanLevelsCompleted;
    engine::Ref<engine::Image> _totalLevelsCompletionBar;
    engine::Ref<engine::Image> _carLevelsCompletionBar;
    engine::Ref<engine::Image> _trailerLevelsCompletionBar;
    engine::Ref<engine::Image> _truckLevelsCompletionBar;
    engine::Ref<engine::Image> _busLevelsCompletionBar;
    engine::Ref<engine::Image> _survivalLevelsCompletionBar;
    engine::Ref<engine::Image> _korvanLevelsCompletionBar;
    engine::Ref<engine::PageScroller> _gameModesScroller;
    engine::Ref<engine::Text> _korvanDescriptionLabel;
    engine::Ref<engine::Text> _korvanDescriptionLabel2;
    engine::Ref<engine::Text> _korvanProgressBarLabel;
    engine::Ref<engine::Slider> _korvanProgressSlider;
    engine::Ref<engine::GameObject> _korvanReward1;
    engine::Ref<engine::GameObject> _korvanReward2;
    engine::Ref<engine::GameObject> _korvanReward3;
    engine::Ref<engine::GameObject> _korvanPlayButton;
    engine::Ref<engine::GameObject> _korvanRestartButton;
    engine::Ref<GameMode> _freeDriveEnviro1;
    engine::Ref<GameMode> _freeDriveEnviro2;
    engine::Ref<GameMode> _freeDriveEnviro3;
    engine::Ref<GameMode> _freeDriveEnviro4;
    engine::Ref<engine::Text> _freeDriveEnviro1Requirement;
    engine::Ref<engine::Text> _freeDriveEnviro2Requirement;
    engine::Ref<engine::Text> _freeDriveEnviro3Requirement;
    engine::Ref<engine::Text> _freeDriveEnviro4Requirement;
    /// Button i shows level i + 1; its object's name is that number.
    std::vector<engine::Ref<engine::Button>> _levelButtons;
    std::vector<engine::Ref<engine::Button>> _trailerLevelButtons;
    std::vector<engine::Ref<engine::Button>> _truckLevelButtons;
    std::vector<engine::Ref<engine::Button>> _busLevelButtons;
    std::vector<engine::Ref<engine::Button>> _survivalLevelButtons;
    engine::Ref<engine::PageScroller> _carPageScroller;
    engine::Ref<engine::PageScroller> _trailerPageScroller;
    engine::Ref<engine::PageScroller> _truckPageScroller;
    engine::Ref<engine::PageScroller> _busPageScroller;
    std::vector<engine::Ref<engine::PageView>> _carPageView;
    std::vector<engine::Ref<engine::PageView>> _trailerPageView;
    std::vector<engine::Ref<engine::PageView>> _truckPageView;
    std::vector<engine::Ref<engine::PageView>> _busPageView;

    // ---- settings (scene data, but for the menu copies) ----

    engine::Ref<engine::AudioSource> _musicPlayer;
    std::vector<std::string> _qualityOptions;
    engine::Ref<engine::Text> _languageValueLabel;
    engine::Ref<engine::Text> _qualityValueLabel;
    engine::Ref<engine::Text> _fpsValueLabel;
    engine::Ref<engine::Text> _sfxValueLabel;
    engine::Ref<engine::Text> _musicValueLabel;
    engine::Ref<engine::Text> _cameraValueLabel;
    engine::Ref<engine::Text> _autoHoldLabel;
    int _languageValue = 0;
    int _qualityValue = 0;
    int _fpsValue = 0;
    int _sfxValue = 0;
    int _musicValue = 0;
    int _cameraValue = 0;
    int _autoHoldValue = 0;

    // ---- debug screens, garage (their areas own them) ----

    engine::Ref<engine::Text> _bestTimeLabel;  ///< rich text with colour tags
    engine::Ref<engine::GameObject> _creditsHiddenObject;  ///< may be unset
    int _creditsPressCount = 0;
    bool _vehicleStatsVisible = false;
    engine::Ref<engine::Text> _moneyCount;  ///< the balance in the coin counter

    // ---- engine messages ----

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    /// The garage's per-frame step (the showroom vehicle for the stats panel).
    void Update() override;
    void OnDisable() override;

    // ---- start-up and screens ----

    /// The start-up routine: waits, frame by frame and with no time-out, for the start-up sync.
    engine::Routine ResolveAdroidStartupFlow();
    void StartNormalMenuFlow();
    /// The first-session jump into car level 1 (a delayed invocation by this name).
    void LoadLevelOne();
    /// Answer of the automatic sign-in: nothing to do.
    void ProcessAuthentication(bool status);
    /// Answer of the manual sign-in: one warning with the result.
    void ProcessAuthentication(engine::SignInStatus status);
    void RefreshAllFromPlayerData();
    void ScreenChange_DisableAllScreens();
    void ScreenChange_to_MainMenu(bool _playSound, bool saveAfterSettingsAreDirty);
    void BackToMainMenu();
    void ToggleMenuPanel();
    void QuitGame();
    void MoreGames();
    void OtherGame();
    void ShowAchievements();
    void ReviewQuestionShow();
    void ReviewQuestionHide();
    void ReviewStart();
    void KorvanRestartShowQuestion();
    void KorvanRestartQuestion_Yes();
    void KorvanRestartQuestion_No();

    // ---- mode selection and level lists ----

    void ScreenChange_to_ModeSelection();
    void ScreenChange_to_LevelSelection();
    void ScreenChange_to_LevelSelectionTrailer();
    void ScreenChange_to_LevelSelectionTruck();
    void ScreenChange_to_LevelSelectionBus();
    void ScreenChange_to_Survival();
    void ScreenChange_to_FreeDrive();
    void ScreenChange_to_KorvanChallenge();
    void PlayPageChangeSound();
    void UpdateLevelButtons();
    void UpdateTrailerLevelButtons();
    void UpdateTruckLevelButtons();
    void UpdateBusLevelButtons();
    void UpdateSurvivalLevelButtons();

    // ---- level launch ----

    void LoadSceneFreeDrive();
    void LoadSceneSurvival();
    void LoadScene();
    void LoadSceneTrailer();
    void LoadSceneTruck();
    void LoadSceneBus();
    void LoadSceneKorvanMode();
    void KorvanRestartChallenge();

    // ---- settings appliers and music ----

    void LoadGameSettings();
    void ChangeLanguage(int _languageID, bool reinitializeSettingsScreen);
    void ChangeQuality(int _qualityID);
    void ChangeFPS(int _fpsID);
    void ChangeSFX(int _sfxID);
    void ChangeMusic(int _musicID);
    void ChangeCamera(int _cameraID);
    void ChangeAutoHold(int _autoHoldId);
    void EnableMusic(float _volume);
    void DisableMusic();
    void UpdateMusicVolume(float f);

    // ---- settings screen ----

    void ScreenChange_to_GameSettings();
    void UpdateSettingsScreen();
    /// Steppers: `_value` is +1 for the next value and -1 for the previous one.
    void SettingsChangeLanguage(int _value);
    void SettingsChangeQuality(int _value);
    void SettingsChangeFPS(int _value);
    void SettingsChangeSFX(int _value);
    void SettingsChangeMusic(int _value);
    void SettingsChangeCamera(int _value);
    void SettingsChangeAutoHold(int _value);

    // ---- debug menu, best times, credits ----

    void Cheat_SetKorvanLevels(int _value);
    void Cheat_Add_Money(int _value);
    void Cheat_SetLevelsFinished(int _value);
    void Cheat_SetTraielrLevelsFinished(int _value);
    void Cheat_SetTruckLevelsFinished(int _value);
    void Cheat_SetBusLevelsFinished(int _value);
    void Cheat_ClearSave();
    void Cheat_LevelsUnlocked();
    void Cheat_ToggleFPS();
    void ScreenChange_to_DebugMenu();
    void ScreenChange_to_BestTimeCheck();
    void Cheat_BestTimeCheck();
    /// The stored best time of level `_id` of kind `_mode` (1 car, 2 trailer, 3 truck, 4 bus),
    /// or 0 when there is none.
    static float GetBestTimeForLevel(int _mode, int _id);
    /// "{0:00}:{1:00}", minutes and seconds.
    static std::string ConvertFloatToTime(float _time);
    void Credits();

    // ---- garage pickers and coin counter (_GaragePickers.cpp, _GarageStats.cpp), cloud-save
    // panel (_Cloud.cpp) ----

    void CustomizationChangeColor_0(int _id);
    void CustomizationChangeWheels(int _id);
    void CustomizationChangePlates(int _id);
    void CustomizationChangeSensors(int _id);
    void ScreenChange_to_Garage();
    void UpdateMoneyCount(int _newCoins);
    void RefreshCloudUI();
    void OnSyncButtonPressed();
    void OnSaveToCloudButtonPressed();
    void OnLoadFromCloudButtonPressed();
    void OnLoadFromCloud_Yes();
    void OnLoadFromCloud_No();

    // ---- privacy options and consent popups (MainMenuManager_Privacy.cpp) ----

    engine::Ref<engine::GameObject> _privacyButton;
    engine::Ref<engine::GameObject> _popupNoConsent;
    engine::Ref<engine::GameObject> _popupNoInternet;
    /// Shows the privacy button only while the consent service requires privacy options.
    void UpdatePrivacyButton();
    void ShowPrivacyForm();
    void ShowNoConsentMessage();
    void ShowNoInternetMessage();
    void HideConsentOrInternetMessage();
    void NoInternetTryAgain();
    /// Debug: forgets the consent service's stored consent; the flow's own state stays.
    void Cheat_ResetConsent();

    /// The showroom vehicle's controller as last taken, or none.
    engine::Ref<engine::VehicleController> _currentVehicleController;

    // ---- garage: shop state, pickers, stats and coin display (scene data) ----

    engine::Ref<engine::OrbitCameraRig> _wheelCamera;
    engine::Ref<engine::OrbitCameraRig> _platesCamera;
    engine::Ref<engine::Selectable> _garageColorButton;
    engine::Ref<engine::Selectable> _garageWheelsButton;
    engine::Ref<engine::Selectable> _garagePlatesButton;
    engine::Ref<engine::Selectable> _garageSensorsButton;
    engine::Ref<engine::GameObject> _newCarExclamation;
    engine::Ref<engine::GameObject> _newPaintExclamation;
    engine::Ref<engine::GameObject> _newWheelsExclamation;
    engine::Ref<engine::GameObject> _newPlatesExclamation;
    engine::Ref<engine::GameObject> _newSensorsExclamation;
    engine::Ref<engine::GameObject> _customizeCarButtons;
    engine::Ref<engine::GameObject> _lockedCarWindow;
    engine::Ref<engine::Text> _carLockedText;
    engine::Ref<engine::GameObject> _customizationVehiclesContainer;
    engine::Ref<engine::GameObject> _customizationColorsContainer;
    engine::Ref<engine::GameObject> _customizationWheelsContainer;
    engine::Ref<engine::GameObject> _customizationPlatesContainer;
    engine::Ref<engine::GameObject> _customizationSensorsContainer;
    engine::Ref<engine::GameObject> _customizationVehicleStatsContainer;
    engine::Ref<engine::GameObject> _customizationVehicleStatsInfoButton;
    engine::Ref<engine::GameObject> _customizationColorMetallicButton;
    std::vector<engine::Ref<CustomizationElement>> _shopVehicles;
    std::vector<engine::Ref<CustomizationElement>> _shopColors;
    std::vector<engine::Ref<CustomizationElement>> _shopWheels;
    std::vector<engine::Ref<CustomizationElement>> _shopPlates;
    std::vector<engine::Ref<CustomizationElement>> _shopSensors;
    engine::Ref<GarageBuyButton> _garageBuyButton;
    /// Shown instead of the buy button while the balance is below the price.
    engine::Ref<engine::GameObject> _garageNotEnoughCoinsIndicator;
    /// The test-drive button; its price and vehicle are scene wiring.
    engine::Ref<GarageBuyButton> _garageTestButton;
    /// Shown while the shown vehicle's finish is metallic.
    engine::Ref<engine::GameObject> _metallicTick;
    /// Object k - 1 describes sensor set k.
    std::vector<engine::Ref<engine::GameObject>> _sensorsInfo;
    engine::Ref<engine::GameObject> _sensorsInfoContainer;
    std::shared_ptr<ColorsData> _colorsData;
    std::shared_ptr<WheelsSpritesData> _wheelsSpritesData;
    engine::Ref<engine::Text> _addMoneyCount;
    engine::Ref<engine::GameObject> _addMoneyPopup;
    engine::Color _substractMoneyColor = engine::Color::red();
    engine::Color _addMoneyColor = engine::Color::green();
    engine::Ref<engine::Text> _vehicleEngineTypeLabel;
    engine::Ref<engine::Text> _vehiclePowerLabel;
    engine::Ref<engine::Text> _vehicleDifficultyLabel;
    engine::Ref<engine::Text> _vehicleDriveLabel;
    engine::Ref<engine::Text> _vehicleMoneyMultiplierLabel;
    engine::Ref<engine::Text> _vehicleNameLabel;
    engine::Ref<engine::Image> _vehiclePowerBar;
    engine::Ref<engine::Image> _vehicleDifficultyBar;
    engine::Ref<engine::Image> _vehicleMoneyMultiplierBar;
    engine::Ref<engine::GameObject> _engineElectricIcon;
    engine::Ref<engine::GameObject> _engineIceIcon;
    engine::Ref<engine::GameObject> _driveFwd;
    engine::Ref<engine::GameObject> _driveRwd;
    engine::Ref<engine::GameObject> _driveAwd;

    // ---- garage: shop state and unlocks ----

    void UpdateShopItems();
    void OnVehicleSwitch();

    // ---- garage: pickers, purchase, test drive ----

    void CustomizationShowVehicle(int _ID);
    void CustomizationShowVehicles();
    void CustomizationShowColors();
    void CustomizationShowWheels();
    void CustomizationShowPlates();
    void CustomizationShowSensors();
    void CustomizationHideVehicles();
    void CustomizationHideColors();
    void CustomizationHideWheels();
    void CustomizationHidePlates();
    void CustomizationHideSensors();
    /// The finish button: metallic and matte in turn; free, stored at once.
    void CustomizationChangeColor_1();
    void CustomizationBuyButtonPress();
    void CustomizationTestButtonPress();
    void CustomizationBackButton();
    void UpdateShopWheelsSprites();
    void ShowSensorsInfo(int _sensorsID);
    void ShowSensorsInfoIfPossible();

    // ---- garage: vehicle stats and coin display ----

    void UpdateVehicleStats();
    void ToggleVehicleStats();
    void ShowVehicleStats();
    void HideVehicleStats();
    void UpdateCoins(int _value);
    void UpdateCoinsThatAreAdded(int _value);
    void UpdateCoinsThatAreSubstracted(int _value);
    void StartMoneyCountSound();
    void StopMoneyCountSound();
    void HideAddMoneyPopup();

    // ---- start-up sync ----

    using SyncComplete = std::function<void()>;
    using SyncError = std::function<void(const std::string&)>;
    /// Starts the once-per-launch start-up cloud sync; false when there is no cloud manager to
    /// ask, so the start-up goes on at once.
    static bool TryStartupSync(SyncComplete onComplete, SyncError onError);
    /// Test seam: when set, TryStartupSync hands its callbacks here and returns its answer.
    static inline std::function<bool(SyncComplete, SyncError)> startupSyncOverride;

private:
    // Cloud-save panel steps.
    void ShowCloudBusy(const std::string& text);
    void HideCloudBusy();
    void ShowCloudError(const std::string& text);
    void ShowCloudToast(const std::string& text);
    void HideCloudToast();
    void ShowCloudConfirmLoadPopup();
    void HideCloudConfirmLoadPopup();
    void SetSyncButtonActive(bool active);
    using CloudButtonAction =
        std::function<void(CloudSaveManager&, std::function<void()>, std::function<void(const std::string&)>)>;
    /// The save and load buttons: connect, then `action`; the busy label shows `busyKey`
    /// meanwhile and the toast `doneKey` after, and `reload` refreshes the menu from the record.
    /// Answers that come after the menu has gone change no UI.
    void RunCloudButtonAction(const char* busyKey, const char* doneKey, bool reload, CloudButtonAction action);
    /// A failed step of a cloud button: the busy label gives way to the error.
    static void CloudButtonFailed(const engine::Ref<MainMenuManager>& self, const std::string& error);

    /// The cloud manager's start-up sync; false when the manager has shut down.
    static bool StartupSyncWithCloudManager(SyncComplete onComplete, SyncError onError);
    /// The level lists' rule: finished, next and locked buttons from the counter f.
    void UpdateButtons(const std::vector<engine::Ref<engine::Button>>& buttons, int f);
    /// Scrolls a paged list to the page of the next level.
    void ShowPageOfNextLevel(const std::vector<engine::Ref<engine::Button>>& buttons, int f,
                             const std::vector<int>& thresholds, engine::PageScroller* scroller,
                             const std::vector<engine::Ref<engine::PageView>>& views);
    /// Common launch steps 1 to 3; false (nothing done) while a transition is already playing.
    bool BeginLaunch();
    /// The pressed button's level number, or 0 (logged) when it is outside 1 to `count`.
    int LaunchLevelNumber(int count, const char* list);
    /// Launch step 6: the transition to environment `enviro`.
    void PlayTransitionTo(int enviro);
    void LaunchListLevel(int mode, int count, bool& lastLevelFlag, const char* list);
    void PlayClick();
    /// Shows the showroom's vehicle `id`, dropping the held controller.
    void ShowShowroomVehicle(int id);
    /// The switcher's active index, or 0 without a showroom.
    int ShownVehicleIndex() const;
    /// The held controller's customisation component, or null (garage steps are then skipped).
    VehicleCustomizationComponent* ShownCustomization() const;
    /// Shows the stats panel or its info button, by _vehicleStatsVisible.
    void ShowStatsOrInfoButton();
    /// The localised "Garage_CompleteToUnlock" with `requirement` as {0}, on the locked notice.
    void ShowLockedNotice(int requirement);
    /// Buy button and indicator for a row on offer at unlock cell `itemID`.
    void OfferForSale(const CustomizationElement& row, int itemID);
    void HideBuyOffer();
    /// The five category badges from the record's new-item marks.
    void UpdateCategoryBadges();
    /// Picker steps 1 and 2 on row `id`; false (nothing done) when there is no such row.
    bool BeginPick(const std::vector<engine::Ref<CustomizationElement>>& rows, int id);
    /// The opening steps every panel shares: click, refresh, customise buttons off.
    void BeginShowPanel();

    bool _startupSyncFinished = false;
    bool _startupSyncSucceeded = false;  ///< kept; nothing reads it
    std::uint64_t _reloadListener = 0;
};

}  // namespace velbrook
