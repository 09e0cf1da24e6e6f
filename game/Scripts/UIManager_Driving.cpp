// Driving controls: the gear selector, creep and auto-hold.
#include "game/Scripts/GameSettings.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/GearChangeButton.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

constexpr int SETTING_AUTO_HOLD = GameSettings::AUTO_HOLD;

constexpr int CLIP_GEAR_D_N = 6;
constexpr int CLIP_GEAR_R_P = 7;

constexpr int ICON_P = 0;
constexpr int ICON_R = 1;
constexpr int ICON_N = 2;
constexpr int ICON_D = 3;

/// Intensity of P: a firm stop whatever auto-hold says.
constexpr float PARK_BRAKE_INTENSITY = 5.0f;
/// Intensity of a held vehicle.
constexpr float HOLD_BRAKE_INTENSITY = 1.0f;
/// Below this speed a braking vehicle is held (auto-hold on), m/s.
constexpr float HOLD_SPEED = 0.1f;

constexpr float REVERSE_CAMERA_TWEEN_TIME = 0.5f;
/// The survival clock moves down out of the rear mirror's way.
const engine::Vector3 SURVIVAL_CLOCK_UNDER_MIRROR{0.0f, -150.0f, 0.0f};
const engine::Vector3 SURVIVAL_CLOCK_HOME{0.0f, 0.0f, 0.0f};

// An empty reference counts as hidden.
bool IsShown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

enum class SensorCall { DisableAll, DisableRear, EnableAll };

/// The vehicle's sensor set, when it has one.
void CallSensorSet(engine::VehicleController& vehicle, SensorCall call) {
    // A vehicle without a sensor set gives null here, and the call then does nothing.
    auto* sensors = vehicle.steering.ParkingSensorBaseAs<ParkingSensorBase>();
    if (!sensors) return;
    switch (call) {
        case SensorCall::DisableAll: sensors->DisableSensors(); break;
        case SensorCall::DisableRear: sensors->DisableRearSensor(); break;
        case SensorCall::EnableAll: sensors->EnableSensors(); break;
    }
}

}  // namespace

// Without a record this reads as 0, which the gear and creep code treats as auto-hold off.
int UIManager::AutoHold() const { return _pdM ? _pdM->GetGameSettings(SETTING_AUTO_HOLD) : 0; }

// Maps the slider position to a gear, testing the bands from low to high so each needs only its
// upper edge: 0.2 is still D, 0.43 still N, 0.5 is R and 0.8 is P. Moving within one band changes
// nothing, because each gear method returns at once when its gear is already active.
void UIManager::SwitchGear() {
    // Behind the tutorial, pause, fail and summary panels the slider selects nothing.
    if (IsShown(_backdropOverlay) || !_gearChangeSlider) return;
    const float v = _gearChangeSlider->value();
    if (v <= 0.2f)
        SwitchGearToDrive();
    else if (v <= 0.43f)
        SwitchGearToNeutral(true);
    else if (v <= 0.65f)
        SwitchGearToReverse();
    else if (v <= 1.0f)
        SwitchGearToParking();
}

void UIManager::SwitchGearToDrive() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    // A repeated call must not play the clip, shift or restart the camera move again.
    if (_driveGearActive || !vehicle) return;
    LogLevelFirstInput("gear_drive");
    SetShown(_driveGearOutline, false);
    _driveGearActive = true;
    // One gear flag at a time is set; each gear method clears the other three, and the early
    // returns rely on that.
    _neutralGearActive = _reverseGearActive = _parkGearActive = false;
    if (_sfxPlayer) _sfxPlayer->PlayClip(CLIP_GEAR_D_N);
    vehicle->powertrain.transmission.ShiftInto(1);
    // With auto-hold on, the brake intensity in force is kept, even the 5.0 left by P. With the
    // setting at 1, the throttle branch of CreepAndAutoHoldStep releases it.
    if (AutoHold() == 0) vehicle->brakes.brakeOffThrottleIntensity = _defaultBrakeOffThrottleIntensity;
    UpdateSwitchGearIcons(ICON_D);
    engine::Tweens::Float(_reverseCameraCorrectionCurrent, 0.0f, REVERSE_CAMERA_TWEEN_TIME,
                          [this](float f) { UpdateCameraDistance(f); })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
    // Creep from the previous gear ends here. The delay is set to its full length, and
    // CreepAndAutoHoldStep decides when the vehicle may creep in the new gear.
    StopCreep();
    // D and R set this flag, while N and P leave it as it was.
    _timerStarted = true;
    HideMirrorsOutside();
    CallSensorSet(*vehicle, SensorCall::DisableRear);
}

void UIManager::SwitchGearToReverse() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (_reverseGearActive || !vehicle) return;
    LogLevelFirstInput("gear_reverse");
    SetShown(_driveGearOutline, false);
    _reverseGearActive = true;
    _neutralGearActive = _driveGearActive = _parkGearActive = false;
    if (_sfxPlayer) _sfxPlayer->PlayClip(CLIP_GEAR_R_P);
    vehicle->powertrain.transmission.ShiftInto(-1);
    if (AutoHold() == 0) vehicle->brakes.brakeOffThrottleIntensity = _defaultBrakeOffThrottleIntensity;
    UpdateSwitchGearIcons(ICON_R);
    // The counterpart of the move in SwitchGearToDrive: R goes to the full correction, D back to
    // zero. N and P start no camera move.
    engine::Tweens::Float(_reverseCameraCorrectionCurrent, _reverseCameraCorrection,
                          REVERSE_CAMERA_TWEEN_TIME, [this](float f) { UpdateCameraDistance(f); })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
    StopCreep();
    _timerStarted = true;
    // The container may still be up from an earlier reverse, since HideMirrorsOutside keeps it
    // while the camera is inside the vehicle. Then there is nothing to show or move again.
    if (!IsShown(_mirrorsContainer)) {
        SetShown(_mirrorsContainer, true);
        if (_canShowRearMirror) {
            SetShown(_rearViewMirror, true);
            // The clock gives way only when the rear mirror really appears; side mirrors alone
            // leave it in place.
            if (IsShown(_survivalTimerBase) && _survivalMovableTimerBase)
                _survivalMovableTimerBase->SetLocalPosition(SURVIVAL_CLOCK_UNDER_MIRROR);
        }
        if (_canShowSideMirrors) SetShown(_sideViewMirrors, true);
    }
    CallSensorSet(*vehicle, SensorCall::EnableAll);
}

// A failed attempt passes false to shift without the gear clip. This method may put back the
// default brake intensity, so a caller that wants another value, as the failure code does, must
// write it afterwards.
void UIManager::SwitchGearToNeutral(bool _playSound) {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (_neutralGearActive || !vehicle) return;
    _neutralGearActive = true;
    _driveGearActive = _reverseGearActive = _parkGearActive = false;
    if (_playSound && _sfxPlayer) _sfxPlayer->PlayClip(CLIP_GEAR_D_N);
    StopCreep();
    vehicle->powertrain.transmission.ShiftInto(0);
    if (AutoHold() == 0) vehicle->brakes.brakeOffThrottleIntensity = _defaultBrakeOffThrottleIntensity;
    CallSensorSet(*vehicle, SensorCall::DisableAll);
    UpdateSwitchGearIcons(ICON_N);
    HideMirrorsOutside();
}

void UIManager::SwitchGearToParking() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (_parkGearActive || !vehicle) return;
    LogLevelFirstInput("gear_parking");
    _parkGearActive = true;
    _neutralGearActive = _driveGearActive = _reverseGearActive = false;
    if (_sfxPlayer) _sfxPlayer->PlayClip(CLIP_GEAR_R_P);
    StopCreep();
    vehicle->powertrain.transmission.ShiftInto(0);
    // Written whatever the auto-hold setting is, unlike in the other gears. P uses transmission
    // gear 0 just as N does, so this brake is what sets the two apart for the vehicle.
    vehicle->brakes.brakeOffThrottleIntensity = PARK_BRAKE_INTENSITY;
    UpdateSwitchGearIcons(ICON_P);
    HideMirrorsOutside();
}

// With the camera inside the vehicle the mirrors stay up in every gear. Otherwise they are hidden,
// and the survival clock, if shown, returns to its home position.
void UIManager::HideMirrorsOutside() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (!IsShown(_mirrorsContainer) || !vehicle || vehicle->cameraInsideVehicle) return;
    SetShown(_mirrorsContainer, false);
    SetShown(_rearViewMirror, false);
    SetShown(_sideViewMirrors, false);
    if (IsShown(_survivalTimerBase) && _survivalMovableTimerBase)
        _survivalMovableTimerBase->SetLocalPosition(SURVIVAL_CLOCK_HOME);
}

void UIManager::OutlineParkButton() { SetShown(_outlineParkObject, true); }

void UIManager::StopOutliningParkButton() { SetShown(_outlineParkObject, false); }

// Clears every button before selecting one, so the former gear need not be known. An index outside
// the list leaves none selected.
void UIManager::UpdateSwitchGearIcons(int _activeIcon) {
    for (auto& button : _gearChangeButtons)
        if (button) button->Deselect();
    if (_activeIcon >= 0 && _activeIcon < static_cast<int>(_gearChangeButtons.size()))
        if (auto& button = _gearChangeButtons[static_cast<size_t>(_activeIcon)]) button->Select();
}

// Takes the creep torque off the clutch and sets the full delay again. The torque comes back
// through CreepAndAutoHoldStep, on throttle or, with auto-hold off, once the delay has run out.
void UIManager::StopCreep() {
    _creepStopped = true;
    _creepDelayCurrent = _creepDelayBase;
    if (_currentVehicleController) _currentVehicleController->powertrain.clutch.creepTorque = 0.0f;
}

// Decides on each step whether the vehicle creeps or is held. The first part reacts to the pedals,
// with the brake taking precedence over the throttle; the second counts down the delay after which
// creep returns by itself.
void UIManager::CreepAndAutoHoldStep() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (!vehicle) return;
    engine::Clutch& clutch = vehicle->powertrain.clutch;
    engine::Brakes& brakes = vehicle->brakes;
    // P shares gear 0 with N, so neither counts as in gear.
    const bool inGear = vehicle->powertrain.transmission.gearName() != "N";
    const int autoHold = AutoHold();

    if (vehicle->input.brakes != 0.0f && inGear) {
        if (_creepStopped) {
            // Set back on every step with the brake down, so the delay effectively runs from the
            // moment the pedal is released.
            _creepDelayCurrent = _creepDelayBase;
        } else if (autoHold != 0) {
            // Auto-hold lets the creep carry on until the vehicle has all but stopped.
            if (vehicle->speed() < HOLD_SPEED) {
                _creepDelayCurrent = _creepDelayBase;
                brakes.brakeOffThrottleIntensity = HOLD_BRAKE_INTENSITY;
                StopCreep();
            }
        } else {
            _creepDelayCurrent = _creepDelayBase;
            StopCreep();
        }
    } else if (vehicle->input.throttle != 0.0f && _creepStopped && inGear) {
        if (autoHold == 1) brakes.brakeOffThrottleIntensity = 0.0f;
        _creepStopped = false;
        _creepDelayCurrent = _creepDelayBase;
        clutch.creepTorque = _baseCreepTorque;
    }

    // Covers a vehicle that stands in gear with no pedal pressed. With auto-hold off it starts to
    // creep when the delay reaches zero; with auto-hold on the delay runs out and nothing follows.
    if (_creepStopped && inGear) {
        if (_creepDelayCurrent > 0.0f) {
            _creepDelayCurrent -= engine::Time::deltaTime();
        } else if (autoHold == 0) {
            // A held vehicle (auto-hold on) waits for the throttle instead.
            brakes.brakeOffThrottleIntensity = 0.0f;
            _creepStopped = false;
            clutch.creepTorque = _baseCreepTorque;
        }
    }
}

}  // namespace velbrook
