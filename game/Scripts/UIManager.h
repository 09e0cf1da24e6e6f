#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehiclePart.h"

namespace engine {
class CameraSwitcher;
class OrbitCameraRig;
class SceneTransition;
class TrailerHitch;
class VehicleController;
}  // namespace engine

namespace velbrook {

class GearChangeButton;
class LevelManager;
class PlayerDataManager;
class SFXPlayer;
class WheelsSpritesData;

/// Runs one attempt at a level on the HUD scene's object "UIManager": the start popup or the
/// tutorial, the vehicle pick-up, the driving controls, the clocks and the countdown, failure,
/// the summary, pause and the scene buttons. Not a singleton: every attempt loads a fresh one.
///
/// The world calls only ShowLevelFailedScreen, OnCollisionWithObject, OnParkWrongDirection,
/// OnPassedOnRedLight, StartCountdown and StopCountdown.
///
/// Implementation by area: UIManager.cpp (creation, start, per-frame order, pick-up, vehicle
/// switch), _Driving.cpp (gears, creep, auto-hold), _Failure.cpp (collisions and failure), and
/// one file per further area (countdown and clocks, tutorial, analytics, cameras and mirrors,
/// summary, pause and audio).
class UIManager : public engine::Behaviour {
public:
    UIManager();

    // ---- links and identity ----
    engine::Ref<PlayerDataManager> _pdM;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::AudioSource> _musicPlayer;
    engine::Ref<SFXPlayer> _sfxPlayer;
    int _currentLevelId = 0;
    engine::Ref<LevelManager> _levelManager;
    bool _crashedAlready = false;
    engine::Ref<engine::SceneTransition> _sceneTransition;

    // ---- start popup ----
    engine::Ref<engine::GameObject> _levelStartPopups;
    engine::Ref<engine::Text> _startPopupLevelNumber;
    engine::Ref<engine::Text> _startPopupLevelLabel;

    // ---- tutorial ----
    std::vector<engine::Ref<engine::GameObject>> _tutorialMessages;
    std::vector<engine::Ref<engine::GameObject>> _tutorialMessages_Trailer;
    std::vector<engine::Ref<engine::GameObject>> _tutorialMessages_Truck;
    std::vector<engine::Ref<engine::GameObject>> _tutorialMessages_Bus;
    std::vector<engine::Ref<engine::GameObject>> _tutorialMessages_Survival;
    std::vector<engine::Ref<engine::GameObject>> _tutorialMessages_Korvan;
    engine::Ref<engine::GameObject> _tutorialNextButton;
    engine::Ref<engine::Text> _tutorialNextButtonLabel;
    engine::Ref<engine::LocalizedText> _tutorialNextButtonLocalize;
    int _currentTutorialMessage = -1;

    // ---- level clock ----
    engine::Ref<engine::Text> _timer;
    float timer = 0.0f;
    bool _timerStarted = false;

    // ---- driving controls ----
    engine::Ref<engine::GameObject> _ingameControls;
    std::vector<engine::Ref<engine::GameObject>> _controlsToHideForTutorial;
    /// P, R, N, D.
    std::vector<engine::Ref<GearChangeButton>> _gearChangeButtons;
    engine::Ref<engine::Slider> _gearChangeSlider;
    float _gearChangeSliderBaseValue = 0.0f;
    engine::Ref<engine::GameObject> _driveGearOutline;
    bool _parkGearActive = false;
    bool _neutralGearActive = false;
    bool _driveGearActive = false;
    bool _reverseGearActive = false;
    engine::Ref<engine::GameObject> _outlineParkObject;

    // ---- mirrors ----
    engine::Ref<engine::GameObject> _mirrorsContainer;
    engine::Ref<engine::GameObject> _rearViewMirror;
    engine::Ref<engine::GameObject> _sideViewMirrors;

    // ---- panels ----
    engine::Ref<engine::GameObject> _debugScreen;
    engine::Ref<engine::GameObject> _pauseScreen;
    engine::Ref<engine::GameObject> _pauseSettingsScreen;
    engine::Ref<engine::GameObject> _summaryScreen;
    engine::Ref<engine::GameObject> _failedScreen;
    engine::Ref<engine::GameObject> _reviewQuestionPopup;
    engine::Ref<engine::GameObject> _coinsCountObject;
    engine::Ref<engine::GameObject> _coinsAddCountObject;
    engine::Ref<engine::Text> _coinsCountLabel;
    engine::Ref<engine::Text> _coinsAddCountLabel;
    engine::Ref<engine::GameObject> _notification;

    // ---- unlock screens ----
    engine::Ref<engine::GameObject> _newItemsUnlockedScreen;
    engine::Ref<engine::GameObject> _newGameModesFolder;
    std::vector<engine::Ref<engine::GameObject>> _gameModesIcons;
    bool _newItemsGameModeScreenShown = false;
    engine::Ref<engine::GameObject> _newCarFolder;
    std::vector<engine::Ref<engine::GameObject>> _carIcons;
    bool _newItemsCarScreenShown = false;
    engine::Ref<engine::GameObject> _newColorsFolder;
    std::vector<engine::Ref<engine::GameObject>> _colorsIcons;
    bool _newItemsColorsScreenShown = false;
    engine::Ref<engine::GameObject> _newWheelsFolder;
    engine::Ref<engine::Image> _wheelsIcon;
    bool _newItemsWheelsScreenShown = false;
    std::shared_ptr<WheelsSpritesData> _wheelsSpritesData;
    engine::Ref<engine::GameObject> _newPlatesFolder;
    std::vector<engine::Ref<engine::GameObject>> _platesIcons;
    bool _newItemsPlatesScreenShown = false;
    engine::Ref<engine::GameObject> _newSensorsFolder;
    std::vector<engine::Ref<engine::GameObject>> _sensorsIcons;
    bool _newItemsSensorsScreenShown = false;

    // ---- challenge panels ----
    engine::Ref<engine::GameObject> _nextButton_Korvan;
    engine::Ref<engine::GameObject> _backToMenuButton_Korvan;
    engine::Ref<engine::GameObject> _menuButtonOnLastLevel_Korvan;
    engine::Ref<engine::Text> _levelLabel_Korvan;
    engine::Ref<engine::GameObject> _summaryScreen_Korvan;
    engine::Ref<engine::GameObject> _failedScreen_Korvan;
    engine::Ref<engine::GameObject> _korvancompleted;
    engine::Ref<engine::Text> _cashEarnedCount_Korvan;

    // ---- summary ----
    engine::Ref<engine::GameObject> _nextButton;
    engine::Ref<engine::GameObject> _backToMenuButton;
    engine::Ref<engine::GameObject> _menuButtonOnLastLevel;
    /// Behind the tutorial, pause, fail and summary panels; while it shows the gear slider is
    /// ignored.
    engine::Ref<engine::GameObject> _backdropOverlay;
    engine::Ref<engine::GameObject> _x2ButtonBase;
    engine::Ref<engine::Text> _levelLabel;
    engine::Ref<engine::Text> _cashEarnedCount;
    float _currentCashMultiplier = 1.0f;
    engine::Ref<engine::Text> _yourTimeCount;
    engine::Ref<engine::Text> _bestTimeCount;
    int _finalCashEarned = 0;
    bool _x2RewardClaimed = false;
    engine::Color _addMoneyColor;

    // ---- cameras ----
    float _reverseCameraCorrection = 2.0f;
    float _reverseCameraCorrectionCurrent = 0.0f;
    float _trailerCorrection = 0.0f;
    float _trailerCorrectionCurrent = 0.0f;
    engine::Ref<engine::VehicleController> _currentVehicleController;
    // Parts of the current vehicle that frames ask for, held rather than looked up each time.
    mutable engine::VehiclePart<engine::CameraSwitcher> _vehicleCameraSwitcher;
    engine::VehiclePart<engine::TrailerHitch> _vehicleHitch;
    engine::Ref<engine::OrbitCameraRig> _cmd;

    // ---- countdown and end of attempt ----
    engine::Ref<engine::GameObject> _countdownObject;
    bool _levelFinished = false;

    // ---- creep and auto-hold ----
    float _defaultBrakeOffThrottleIntensity = 0.0f;
    float _baseCreepTorque = 0.0f;
    bool _creepStopped = false;
    float _creepDelayBase = 1.0f;
    float _creepDelayCurrent = 0.0f;

    // ---- mirror permissions and pick-up ----
    bool _canShowRearMirror = false;
    bool _canShowSideMirrors = false;
    bool _uiOverlayAdded = false;
    bool _startWithTutorial = false;

    // ---- trailer hitch button ----
    engine::Ref<engine::GameObject> _trailerAttachButtonBase;
    engine::Ref<engine::GameObject> _trailerAttachButtonDisconnected;
    engine::Ref<engine::GameObject> _trailerAttachButtonOutline;

    // ---- in-level settings ----
    engine::Ref<engine::Text> _qualityValueLabel;
    engine::Ref<engine::Text> _fpsValueLabel;
    engine::Ref<engine::Text> _sfxValueLabel;
    engine::Ref<engine::Text> _musicValueLabel;
    int _qualityValue = 0;
    int _fpsValue = 0;
    int _sfxValue = 0;
    int _musicValue = 0;
    std::vector<std::string> _qualityOptions{"Low", "Medium", "High", "Ultra"};
    bool _settingsAreDirty = false;

    // ---- reward bases ----
    float _baseCashReward = 1000.0f;
    float _baseCashRewardTrailer = 2000.0f;
    float _baseCashRewardTruck = 3000.0f;
    float _baseCashRewardBus = 3000.0f;
    float _baseCashRewardSurvival = 10000.0f;

    // ---- survival ----
    static constexpr int SURVIVAL_LEVEL_COUNT = 18;
    engine::Ref<engine::GameObject> _survivalAddedTimeBase;
    engine::Ref<engine::Text> _survivalAddedTimer;
    engine::Ref<engine::GameObject> _survivalTimerBase;
    engine::Ref<engine::Transform> _survivalMovableTimerBase;
    engine::Ref<engine::Text> _survivalTimer;
    float survivaltimer = 0.0f;
    engine::Ref<engine::GameObject> _parkingSuccessfulPopupBase;
    engine::Ref<engine::Text> _parkingSuccessfulPopup;
    int _parkingCurrentCount = 0;
    engine::Color _normalTimerColor;
    engine::Color _shortTimerColor;
    std::array<int, SURVIVAL_LEVEL_COUNT> _parkingRequiredCount{};
    std::array<float, SURVIVAL_LEVEL_COUNT> _survivalBaseTime{};
    std::array<float, SURVIVAL_LEVEL_COUNT> _survivalAddTime{};

    // ---- attempt bookkeeping ----
    int collisionCount = 0;
    bool _levelStartLogged = false;
    bool _levelCompleteLogged = false;
    bool _levelFailLogged = false;
    bool _levelFirstInputLogged = false;
    float _levelStartRealtime = 0.0f;
    std::string _lastNewPlayerStep = "unknown";
    bool _newPlayerPauseLogged = false;

    // ---- engine messages ----
    /// The tutorial decision.
    void Awake() override;
    void Start() override;
    void Update() override;
    /// The camera-distance step (UIManager_Cameras.cpp).
    void LateUpdate() override;
    /// The new player's pause report (UIManager_Analytics.cpp).
    void OnApplicationPause(bool paused) override;
    /// The pause's time scale 0 ends with the HUD (UIManager_Pause.cpp).
    void OnDestroy() override;

    // ---- attempt controller (UIManager.cpp) ----
    /// The active vehicle is about to change: lets go of the vehicle; the next frame picks up
    /// the new active one.
    void OnSwitchVehicle();

    // ---- driving controls (UIManager_Driving.cpp) ----
    /// The gear slider's value-changed handler.
    void SwitchGear();
    void SwitchGearToDrive();
    void SwitchGearToReverse();
    void SwitchGearToParking();
    void SwitchGearToNeutral(bool _playSound);
    void OutlineParkButton();
    void StopOutliningParkButton();

    // ---- countdown, level clock, survival (UIManager_Countdown.cpp) ----
    /// The parking spot turned green.
    void StartCountdown();
    /// The parking spot turned yellow again.
    void StopCountdown();

    // ---- collisions and failure (UIManager_Failure.cpp) ----
    /// Both flags false: a counted collision; either true: a fatal failure.
    void ShowLevelFailedScreen(bool _instantFail, bool _flipOverFail);
    void OnCollisionWithObject();
    void OnParkWrongDirection();
    /// Has no effect.
    void OnPassedOnRedLight();
    void Continue_AnswerNo();

    // ---- tutorial (UIManager_Tutorial.cpp) ----
    void Tutorial_ShowNextMessage();

    // ---- mirrors, cameras, hitch (UIManager_Cameras.cpp) ----
    void ToggleRearMirror();
    void ToggleSideMirrors();
    void TrailerAttach();

    // ---- summary (UIManager_Summary.cpp) ----
    void ShowLevelSummaryScreen();
    void ShowLevelSummaryScreen_Korvan();
    void ShowNewGameModesUnlockedScreen(int _id);
    void ShowNewCarUnlockedScreen(int _id);
    void ShowNewWheelsUnlockedScreen(int _id);
    void ShowNewColorsUnlockedScreen(const std::vector<std::int32_t>& _colorList);
    void ShowNewPlatesUnlockedScreen(const std::vector<std::int32_t>& _platesList);
    void ShowNewSensorUnlockedScreen(int _id);
    void HideNewItemUnlockedScreen();
    void ReviewQuestionShow();
    void ReviewStart();
    void ReviewQuestionHide();
    void WatchAdToClaimX2Reward();
    void ClaimX2Reward();

    // ---- pause, settings, scene buttons (UIManager_Pause.cpp) ----
    void PauseGame();
    void TogglePauseSettings();
    void SettingsChangeQuality(int _value);
    void SettingsChangeFPS(int _value);
    void SettingsChangeSFX(int _value);
    void SettingsChangeMusic(int _value);
    void GoToMainMenu();
    void RestartLevel();
    void NextLevel();
    void ToggleDebugMenu();
    void PlayButtonClickSFX();

    /// "{0:00}:{1:00}", minutes and seconds.
    static std::string ConvertFloatToTime(float _time);

private:
    friend class UIManagerTestAccess;

    // ---- attempt controller (UIManager.cpp) ----
    void PickUpVehicle();
    /// Stacks the HUD camera onto the vehicle's cameras.
    void AddUIOverlay();
    void ToggleIndicators();
    engine::CameraSwitcher* VehicleCameraSwitcher() const;
    /// The vehicle's sensor set (its object), or nullptr.
    engine::Behaviour* VehicleSensorSet() const;

    // ---- driving controls (UIManager_Driving.cpp) ----
    void UpdateSwitchGearIcons(int _activeIcon);
    void StopCreep();
    void CreepAndAutoHoldStep();
    /// Mirrors go when the camera is outside (D, N and P).
    void HideMirrorsOutside();
    /// Settings cell 13: 1 on, 0 off.
    int AutoHold() const;

    // ---- countdown, level clock, survival (UIManager_Countdown.cpp) ----
    engine::Routine Countdown();
    void LevelClockStep();
    void SurvivalCountdownStep();
    /// Index into the survival tables for the record's level; a level the tables lack uses
    /// their last entry.
    size_t SurvivalTableIndex() const;

    // ---- collisions and failure (UIManager_Failure.cpp) ----
    void CanCollideAgain();
    void HideNotification();

    // ---- analytics (UIManager_Analytics.cpp) ----
    void LogLevelStart();
    void LogTutorialStart();
    void LogLevelFirstInput(const std::string& inputType);
    void LogLevelComplete(const std::string& source);
    void LogLevelFail(const std::string& reason);
    std::string GetGameModeName() const;
    bool IsNewPlayerAnalytics() const;

    // ---- mirrors, cameras, hitch (UIManager_Cameras.cpp) ----
    void MirrorStep();
    void HitchButtonStep();
    void TrailerModeActivate();
    void UpdateCameraDistance(float f);
    void UpdateCameraDistanceTrailer(float f);

    // ---- summary (UIManager_Summary.cpp) ----
    void SaveBestTimeForThisLevel(float _time);
    int ApplyCollisionPenaltyToCash(int baseCash, int& penaltyAmount);
    float GetCollisionCashMultiplier() const;
    void UpdateCollisionPenaltySummaryText(int penaltyAmount);
    void AddMoney();
    void AddX2Money();
    void UpdateCoins(int _value);
    void UpdateCoinsThatAreAdded(int _value);
    void StopMoneyCountSound();
    void HideAddMoneyPopup();

    // ---- level summary (UIManager_Summary.cpp) ----
    /// Every entry of either summary: overlay up, indicators off, vehicle held, camera rotation
    /// off, pause lifted, controls hidden.
    void StopAttemptForSummary();
    /// Shows the first announcement still due (the review question first when `_askReview`);
    /// false when nothing is left to announce.
    bool ShowNextAnnouncement(bool _askReview);
    /// Best time, reward, progress, streak and save of the level summary.
    void LevelSummaryFinalPass();
    /// Run count, run reward, streak and save of the challenge summary.
    void KorvanSummaryFinalPass();
    /// A clean attempt extends the careful-driver streak, a counted collision resets it.
    void UpdateCarefulDriverStreak();
    /// The coin count-up behind AddMoney and AddX2Money.
    void CountUpMoney();

    // ---- pause, settings, audio (UIManager_Pause.cpp) ----
    void EnableMusic(float _volume);
    void DisableMusic();
    void EnableVehicleSound();
    void DisableVehicleSound();
    void UpdateMusicVolume(float f);
    void UpdateSFXVolume(float f);
    void UpdateSettingsScreen();
    void ChangeQuality(int _qualityID);
    void ChangeFPS(int _fpsID);
    void ChangeSFX(int _sfxID);
    void ChangeMusic(int _musicID);
    void PauseTime();
    /// The scene buttons do nothing while the transition plays.
    bool SceneTransitionPlaying() const;
    /// The engine sound's fade-in of EnableVehicleSound.
    engine::Tween _vehicleSoundFade;

    // ---- collisions and failure (UIManager_Failure.cpp) ----
    /// The reason a fatal failure reports: "survival_timeout", "flip_over" or "instant_fail".
    static const char* LevelFailReason(bool _survivalMode, bool _instantFail, bool _flipOverFail);
};

}  // namespace velbrook
