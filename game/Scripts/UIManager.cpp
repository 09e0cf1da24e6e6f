/*
 * Carries one attempt at a level from set-up to vehicle hand-over: it chooses between start popup
 * and tutorial, fills the HUD, then each frame runs the clocks before the vehicle steps. Awake has
 * to fetch the player record and settle the tutorial decision first, because Start branches on
 * both. Update begins without a vehicle, picks up the active one once there is one, and runs the
 * per-vehicle steps from the next frame on. OnSwitchVehicle drops that reference, which sends
 * Update through the same pick-up again. Without a record Start and Update do nothing, and a
 * finished level ends Update's work.
 */
#include "game/Scripts/UIManager.h"

#include <string>

#include "game/Scripts/GameSettings.h"
#include "game/Scripts/LevelManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/TargetIndicators.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

// Settings cells of the player record read at the start and the pick-up.
constexpr int SETTING_SFX_LEVEL = GameSettings::SFX_LEVEL;
constexpr int SETTING_MUSIC_LEVEL = GameSettings::MUSIC_LEVEL;
constexpr int SETTING_START_CAMERA = GameSettings::START_CAMERA;
constexpr int SETTING_AUTO_HOLD = GameSettings::AUTO_HOLD;

constexpr int MODE_CAR = 1;
constexpr int MODE_FREE_DRIVE = 5;

// Unset scene objects count as hidden and are skipped.
bool IsShown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string Localized(const std::string& key) {
    return engine::LocalizationTable::Get().GetText(key);
}

}  // namespace

UIManager::UIManager()
    : _parkingRequiredCount{10, 15, 15, 15, 15, 20, 25, 10, 10, 5, 5, 5, 5, 10, 10, 10, 10, 10},
      _survivalBaseTime{60,  60, 60, 60, 90, 90, 120, 75, 75,
                        90, 90, 90, 90, 90, 90, 90, 120, 120},
      _survivalAddTime{10, 10, 10, 10, 10, 10, 10, 10, 10, 45, 45, 45, 45, 30, 45, 45, 60, 60} {}

void UIManager::Awake() {
    _pdM = Singleton<PlayerDataManager>::Instance();
    if (!_pdM) return;  // the application is quitting

    // Level 1 opens with the tutorial in each mode except free drive; the challenge condition
    // below can only add to this, never cancel it.
    if (_pdM->_currentLevel == 1 && _pdM->_currentMode != MODE_FREE_DRIVE) _startWithTutorial = true;
    // The challenge tutorial shows once per launch, while no challenge level is finished.
    if (_pdM->_korvanMode && _pdM->LevelsFinishedKorvan() == 0 &&
        !_pdM->_korvanTutorialDisplayedThisSession) {
        // Kept in the player record rather than here, since each attempt loads a fresh UIManager
        // that would forget it.
        _pdM->_korvanTutorialDisplayedThisSession = true;
        _startWithTutorial = true;
    }
}

void UIManager::Start() {
    if (!_pdM) return;
    PlayerDataManager& record = *_pdM;

    if (_ingameControls) _ingameControls->SetActive(true);
    if (_summaryScreen) _summaryScreen->SetActive(false);

    // The indicators stay hidden until the popup or the tutorial has had its moment.
    if (engine::TargetIndicators::visible()) engine::TargetIndicators::Toggle();
    // Toggle only flips the state, so visibility is tested before each flip. With the tutorial
    // running, nothing is scheduled here.
    if (!_startWithTutorial) Invoke("ToggleIndicators", 2.0f, [this] { ToggleIndicators(); });

    _canShowRearMirror = record._canShowRearMirror;
    _canShowSideMirrors = record._canShowSideMirrors;

    record._goingToLevelSelection = true;
    _currentLevelId = record._currentLevel;
    _currentCashMultiplier = record.GetVehicleMoneyMultiplier(record.CurrentVehicle());
    if (_gearChangeSlider) _gearChangeSliderBaseValue = _gearChangeSlider->value();

    const int music = record.GetGameSettings(SETTING_MUSIC_LEVEL);
    // Level 0 means music off: the player object is hidden as well, instead of just being given a
    // volume of zero.
    if (music != 0) {
        EnableMusic(GameSettings::MusicVolume(music));
    } else {
        if (_musicPlayer) _musicPlayer->gameObject()->SetActive(false);
        DisableMusic();
    }

    // The tutorial takes precedence, so a survival level that opens with it does not get its timer
    // shown here.
    if (_startWithTutorial) {
        SetShown(_backdropOverlay, true);
        for (auto& control : _controlsToHideForTutorial) SetShown(control, false);
        Tutorial_ShowNextMessage();
    } else if (record._survivalMode) {
        SetShown(_survivalTimerBase, true);
    }

    if (record._currentLevel <= 4 && record._currentMode == MODE_CAR)
        SetShown(_driveGearOutline, true);

    // The first matching mode wins: challenge, survival, free drive, then the ordinary level.
    // Challenge shows the run about to be played, so 4 finished of 10 gives "5/10". Free drive
    // sets no number, which leaves that label empty.
    std::string number;
    std::string caption;
    if (record._korvanMode) {
        number = std::to_string(record.LevelsFinishedKorvan() + 1) + "/" +
                 std::to_string(record._totalKorvanLevels);
        caption = Localized("MainMenu_Level");
    } else if (record._survivalMode) {
        // A level outside 1 to 18 is logged but still playable. Level 25, for example, takes the
        // last table entry and starts with 120 seconds, shown as "02:00".
        if (record._currentLevel < 1 || record._currentLevel > SURVIVAL_LEVEL_COUNT)
            engine::Log::Error("UIManager: no survival table entry for level " +
                               std::to_string(record._currentLevel) +
                               "; playing it with the last level's quota and times");
        survivaltimer = _survivalBaseTime[SurvivalTableIndex()];
        number = std::to_string(record._currentLevel);
        caption = Localized("MainMenu_GameMode_Survival");
        if (_survivalTimer) _survivalTimer->SetText(ConvertFloatToTime(survivaltimer));
    } else if (record._currentMode == MODE_FREE_DRIVE) {
        caption = Localized("MainMenu_FreeRide");
    } else {
        number = std::to_string(record._currentLevel);
        caption = Localized("MainMenu_Level");
    }
    if (_startPopupLevelNumber) _startPopupLevelNumber->SetText(number);
    if (_startPopupLevelLabel) _startPopupLevelLabel->SetText(caption);

    LogLevelStart();
    if (_startWithTutorial) LogTutorialStart();

    record.InitializeAdsAndConsentIfNeeded();
}

void UIManager::Update() {
    if (_levelFinished || !_pdM) return;

    if (_timerStarted) {
        if (_pdM->_survivalMode) SurvivalCountdownStep();
        // The survival step may have ended the attempt.
        if (_timerStarted && !_levelFinished) LevelClockStep();
    }
    // Tested again because the clock steps above can finish the level within this same frame; the
    // vehicle steps must then not run.
    if (_levelFinished) return;

    if (_currentVehicleController) {
        // Tried each frame until a camera of the vehicle has accepted the HUD camera.
        if (!_uiOverlayAdded) AddUIOverlay();
        // Runs before the flags are copied, so a mirror it shows or hides reaches the record in
        // the same frame.
        MirrorStep();
        // The vehicle's mirror cameras follow these flags.
        _pdM->_showingRearMirror = IsShown(_rearViewMirror);
        _pdM->_showingSideMirrors = IsShown(_sideViewMirrors);
        CreepAndAutoHoldStep();
        if (_levelManager && _levelManager->_levelType == LevelManager::LevelType::Trailer)
            HitchButtonStep();
    } else if (engine::VehicleController::ActiveVehicle()) {
        PickUpVehicle();
    }
}

engine::CameraSwitcher* UIManager::VehicleCameraSwitcher() const {
    return _vehicleCameraSwitcher.Of(_currentVehicleController.get());
}

engine::Behaviour* UIManager::VehicleSensorSet() const {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    return vehicle ? vehicle->steering.parkingSensorBase.get() : nullptr;
}

// Expects an active vehicle, which Update checks before calling; the pointer is used below without
// another test.
void UIManager::PickUpVehicle() {
    PlayerDataManager& record = *_pdM;
    engine::VehicleController* vehicle = engine::VehicleController::ActiveVehicle();
    _currentVehicleController = vehicle;
    engine::CameraSwitcher* switcher = VehicleCameraSwitcher();

    if (!_uiOverlayAdded) AddUIOverlay();

    // Start camera: 1 inside (camera 1 of a two-camera vehicle, camera 2 otherwise), 2 hood
    // (only vehicles with three or more cameras have one). A switcher the player already moved
    // is left alone.
    if (switcher && switcher->currentCameraIndex() == 0) {
        // With setting 1, a three-camera vehicle steps from 0 to 2 and a two-camera vehicle from 0
        // to 1. With setting 2, three cameras give camera 1, while two leave it at 0.
        const int cameras = switcher->cameraCount();
        switch (record.GetGameSettings(SETTING_START_CAMERA)) {
            case 1:
                switcher->NextCamera();
                if (cameras >= 3) switcher->NextCamera();
                break;
            case 2:
                if (cameras >= 3) switcher->NextCamera();
                break;
            default:
                break;
        }
    }

    if (engine::Behaviour* sensors = VehicleSensorSet()) sensors->gameObject()->SetActive(true);

    // Read before StopCreep, so the stored torque is the one the vehicle had on arrival, whatever
    // that step does to the clutch.
    _baseCreepTorque = vehicle->powertrain.clutch.baseCreepTorque;
    StopCreep();

    // Off hides the player; any other level sets its volume, as the settings panel does.
    GameSettings::ApplySoundEffectsLevel(_sfxPlayer.get(),
                                         record.GetGameSettings(SETTING_SFX_LEVEL));

    if (!_startWithTutorial) SetShown(_levelStartPopups, true);

    // A vehicle switched back to may still be in the gear it was left in: shift it too.
    _neutralGearActive = false;
    SwitchGearToNeutral(false);

    // With any other setting the vehicle keeps the intensity it came with.
    if (record.GetGameSettings(SETTING_AUTO_HOLD) == 1)
        vehicle->brakes.brakeOffThrottleIntensity = 1.0f;

    EnableVehicleSound();

    engine::GameObject* levelManagerObject = engine::GameObject::Find("LevelManager");
    LevelManager* levelManager =
        levelManagerObject ? levelManagerObject->GetComponent<LevelManager>() : nullptr;
    // A failed lookup is logged and the pick-up goes on, so code using _levelManager has to test
    // it first, as the trailer check below and Update do.
    if (levelManager)
        _levelManager = levelManager;
    else
        engine::Log::Error("UIManager: no LevelManager in the loaded scenes");

    if (_levelManager && _levelManager->_levelType == LevelManager::LevelType::Trailer)
        TrailerModeActivate();
}

// The flag is set only when at least one camera takes the HUD camera. If the switcher, the HUD
// camera or a camera with a stack is missing, it stays false and Update tries again. Callers test
// the flag first, because a second run would push the HUD camera onto the same stacks twice.
void UIManager::AddUIOverlay() {
    engine::CameraSwitcher* switcher = VehicleCameraSwitcher();
    if (!switcher || !_uiCamera) return;
    for (auto& cameraObject : switcher->cameras) {
        if (!cameraObject) continue;
        engine::Camera* camera = cameraObject->GetComponent<engine::Camera>();
        if (!camera || !camera->HasCameraStack()) continue;
        camera->cameraStack().push_back(_uiCamera);
        _uiOverlayAdded = true;
    }
}

void UIManager::OnSwitchVehicle() {
    // The sensors and the gear are dealt with while the vehicle is still held: once the reference
    // is cleared, VehicleSensorSet returns nullptr and the old vehicle's sensors would stay on.
    if (engine::Behaviour* sensors = VehicleSensorSet()) sensors->gameObject()->SetActive(false);
    SwitchGearToNeutral(false);
    _currentVehicleController = nullptr;
}

void UIManager::ToggleIndicators() {
    // The test makes a late or repeated call harmless: indicators that already show are not
    // flipped off.
    if (!engine::TargetIndicators::visible()) engine::TargetIndicators::Toggle();
}

}  // namespace velbrook
