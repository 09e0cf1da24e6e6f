// Collisions and failure: what each report of the world costs the attempt.
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/CarCollisionCheck.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "platform/ui/TargetIndicators.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

constexpr int FREE_DRIVE_MODE = 5;
constexpr float REARM_DELAY = 2.0f;
constexpr float FAIL_SCREEN_DELAY = 0.15f;
constexpr float NOTIFICATION_TIME = 4.0f;
constexpr int FAIL_CLIP = 2;
/// Brake-off-throttle intensity that stops the failed vehicle firmly and holds it.
constexpr float FAIL_BRAKE_INTENSITY = 5.0f;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void UIManager::ShowLevelFailedScreen(bool _instantFail, bool _flipOverFail) {
    if (_levelFinished) return;

    _crashedAlready = true;
    collisionCount += 1;
    PlayerDataManager* record = _pdM.get();
    if (record) record->_carefulDriverCount = 0;

    if (!_instantFail && !_flipOverFail) {
        // The attempt goes on; the count lowers the summary's reward.
        if (record && record->_currentMode == FREE_DRIVE_MODE)
            Invoke("CanCollideAgain", REARM_DELAY, [this] { CanCollideAgain(); });
        return;
    }

    LogLevelFail(LevelFailReason(record && record->_survivalMode, _instantFail, _flipOverFail));

    SetShown(_backdropOverlay, true);
    _levelFinished = true;
    if (engine::TargetIndicators::visible()) engine::TargetIndicators::Toggle();
    engine::GameObject* countdown = _countdownObject.get();
    if (countdown && countdown->activeSelf()) countdown->SetActive(false);
    // The slider's handler ignores this change: the overlay already shows.
    if (engine::Slider* slider = _gearChangeSlider.get())
        slider->SetValue(_gearChangeSliderBaseValue);
    _timerStarted = false;

    if (engine::VehicleController* vehicle = _currentVehicleController.get()) {
        SwitchGearToNeutral(false);
        vehicle->input.autoSetInput = false;
        vehicle->input.throttle = 0.0f;
        vehicle->brakes.brakeOffThrottleIntensity = FAIL_BRAKE_INTENSITY;
        vehicle->brakes.brakeWhileIdle = true;
    }
    if (engine::OrbitCameraRig* rig = _cmd.get()) rig->allowRotation = false;
    SetShown(_ingameControls, false);

    if (record && record->_korvanMode) {
        // A failed challenge level starts the run over, unless the run is already complete.
        if (record->LevelsFinishedKorvan() != record->_totalKorvanLevels)
            record->SetLevelsFinishedKorvan(0);
        record->SavePlayerData();
        SetShown(_failedScreen_Korvan, true);
        DisableVehicleSound();
        if (SFXPlayer* sfx = _sfxPlayer.get()) {
            sfx->PlayClick();
            sfx->PlayClip(FAIL_CLIP);
        }
        return;
    }

    // Keep the camera level while the vehicle lies on its roof.
    if (_flipOverFail)
        if (engine::OrbitCameraRig* rig = _cmd.get()) rig->followTargetPitchAndYaw = false;
    Invoke("Continue_AnswerNo", FAIL_SCREEN_DELAY, [this] { Continue_AnswerNo(); });
    engine::Log::Info("Finishing level");
}

// Every fatal caller passes _instantFail, so in survival all of them read as the timeout.
const char* UIManager::LevelFailReason(bool _survivalMode, bool _instantFail, bool _flipOverFail) {
    if (_survivalMode && _instantFail) return "survival_timeout";
    if (_flipOverFail) return "flip_over";
    return "instant_fail";
}

void UIManager::OnCollisionWithObject() {
    if (!_levelFinished) ShowLevelFailedScreen(false, false);
}

void UIManager::OnParkWrongDirection() {
    engine::Log::Info("Parked wrong way!");
    if (engine::TargetIndicators::visible()) engine::TargetIndicators::Toggle();
    SetShown(_notification, true);
    // The spot calls again every step while the car faces the wrong way: only the latest
    // call's hide may run, or an old one takes the notice down while the condition holds.
    CancelInvoke("HideNotification");
    Invoke("HideNotification", NOTIFICATION_TIME, [this] { HideNotification(); });
}

void UIManager::OnPassedOnRedLight() {}

void UIManager::Continue_AnswerNo() {
    SetShown(_failedScreen, true);
    DisableVehicleSound();
    if (SFXPlayer* sfx = _sfxPlayer.get()) {
        sfx->PlayClick();
        sfx->PlayClip(FAIL_CLIP);
    }
}

void UIManager::CanCollideAgain() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (!vehicle) return;
    if (auto* check = vehicle->GetComponent<CarCollisionCheck>()) check->CanCollideAgain();
}

void UIManager::HideNotification() {
    if (!engine::TargetIndicators::visible()) engine::TargetIndicators::Toggle();
    SetShown(_notification, false);
}

}  // namespace velbrook
