/*
 * Runs one set of parking sensors: it switches the zones, visuals and beep sources, and shows the
 * smallest rear distance as text. Start finds the vehicle above it in the hierarchy and sets the
 * beep volume; after that, Update works only while that vehicle is the active one. Above the speed
 * limit a timer runs down and the sensors' parent object goes off; otherwise the parent is kept on
 * and the meter is refreshed once per period.
 */
#include "game/Scripts/Small/ParkingSensorBase.h"

#include "game/Scripts/GameSettings.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/ParkingSensor.h"
#include "platform/audio/AudioSource.h"
#include "platform/format/NumberFormat.h"
#include "platform/ui/TextLabel3D.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

constexpr int SETTING_SFX_LEVEL = GameSettings::SFX_LEVEL;
constexpr float SFX_LEVEL_MAX = 5.0f;
/// Beeps at full sound-effect level play at half volume.
constexpr float BEEP_VOLUME_AT_FULL_LEVEL = 0.5f;

bool IsOn(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

void SetOn(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// An absent source and one without an AudioSource are both skipped, so Start can call this for
// front and rear alike.
void SetBeepVolume(const engine::Ref<engine::GameObject>& source, float volume) {
    if (!source) return;
    if (auto* audio = source->GetComponent<engine::AudioSource>()) audio->SetVolume(volume);
}

}  // namespace

void ParkingSensorBase::DisableSensors() {
    engine::Log::Info("Disabling sensors");
    if (IsOn(_frontSensor)) _frontSensor->SetActive(false);
    if (IsOn(_rearSensor)) _rearSensor->SetActive(false);
}

void ParkingSensorBase::DisableRearSensor() {
    SetOn(_rearSensor, false);
    SetOn(_frontSensor, true);
    if (!_frontSensor && _sensorOffState && !_sensorOffState->activeSelf())
        _sensorOffState->SetActive(true);
}

void ParkingSensorBase::EnableSensors() {
    if (_frontSensor && !_frontSensor->activeSelf()) _frontSensor->SetActive(true);
    if (_rearSensor && !_rearSensor->activeSelf() && !_rearSensorTrailerDisabled)
        _rearSensor->SetActive(true);
}

void ParkingSensorBase::ActivateTrailerMode() {
    // The flag only stops EnableSensors from switching the rear zones on later, so zones that are
    // on now have to be switched off here.
    DisableRearSensor();
    _rearSensorTrailerDisabled = true;
}

void ParkingSensorBase::DisableSensorsSoundSource() {
    SetOn(_soundSource, false);
    SetOn(_soundSourceFront, false);
}

void ParkingSensorBase::EnableSensorsSoundSource() {
    SetOn(_soundSource, true);
    SetOn(_soundSourceFront, true);
}

void ParkingSensorBase::RefreshVisuals() {
    if (_frontSensor) SetOn(_frontSensorVisual, true);
    if (_rearSensor) SetOn(_rearSensorVisual, true);
}

void ParkingSensorBase::DisableSensorsParent() {
    SetOn(_sensorsParent, false);
    SetOn(_sensorOffState, true);
}

void ParkingSensorBase::EnableSensorsParent() {
    SetOn(_sensorsParent, true);
    if (!_inMainMenu) SetOn(_sensorOffState, false);
}

// Dropping the vehicle here makes the next Update ask for the active one again instead of relying
// on one from before the switch-off.
void ParkingSensorBase::OnEnable() { _currentVehicleController.reset(); }

void ParkingSensorBase::OnDisable() { _currentVehicleController.reset(); }

void ParkingSensorBase::Start() {
    _parkingSensorSwitchStateTimerCurrent = _parkingSensorSwitchStateTimerBase;
    RefreshVisuals();
    _thisVehicleController = GetComponentInParent<engine::VehicleController>();

    // The beep volume follows the sound-effect level as it is when the set starts.
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    // Without a record the level counts as 0, which switches the beep sources off below.
    const int level = record ? record->GetGameSettings(SETTING_SFX_LEVEL) : 0;
    if (level != 0) {
        // Level 3 gives 3 / 5 * 0.5 = 0.3, and level 5 gives 0.5.
        const float volume =
            static_cast<float>(level) / SFX_LEVEL_MAX * BEEP_VOLUME_AT_FULL_LEVEL;
        SetBeepVolume(_soundSource, volume);
        SetBeepVolume(_soundSourceFront, volume);
    } else {
        DisableSensorsSoundSource();
    }

    _inMainMenu = engine::SceneManager::GetActiveScene().name() == "MainMenu";
}

void ParkingSensorBase::Update() {
    // The garage's sets only show their visuals.
    if (_inMainMenu) return;

    if (!_currentVehicleController) {
        if (engine::VehicleController* active = engine::VehicleController::ActiveVehicle())
            _currentVehicleController = active;
    }
    // Only the set of the driven vehicle runs; the active vehicle is looked up again next frame.
    engine::VehicleController* vehicle = _thisVehicleController.get();
    // A set with no vehicle above it also ends here. Returning before the timers freezes them
    // while another vehicle is driven.
    if (!vehicle || vehicle != _currentVehicleController.get()) {
        _currentVehicleController.reset();
        return;
    }

    const float dt = engine::Time::deltaTime();
    if (vehicle->speed() > SPEED_LIMIT) {
        // The timer is not reset on slowing down: stretches above the limit add up.
        if (_sensorOffState && !_sensorOffState->activeSelf()) {
            // A hidden indicator means the set still counts as on. For example, 0.6 s above the
            // limit leaves 0.4 on the timer, and another 0.5 s later on takes it to -0.1 and
            // switches the set off.
            _parkingSensorSwitchStateTimerCurrent -= dt;
            if (_parkingSensorSwitchStateTimerCurrent < 0.0f) {
                _parkingSensorSwitchStateTimerCurrent = _parkingSensorSwitchStateTimerBase;
                _sensorOffState->SetActive(true);
                DisableSensorsParent();
            }
        }
        return;
    }

    // A speed of exactly 5 still counts as slow. Hiding the indicator here is also what lets the
    // speed timer run again the next time the limit is passed.
    EnableSensorsParent();
    if (!_distanceMeter) return;
    // The timer starts at 0, so the first slow frame fills the meter at once.
    _distanceUpdateTimerCurrent -= dt;
    if (_distanceUpdateTimerCurrent <= 0.0f) {
        _distanceUpdateTimerCurrent = _distanceUpdateTimerBase;
        UpdateDistanceMeter();
    }
    // The text follows the rear zones' own switch, so it disappears when a gear change turns them
    // off.
    if (_rearSensor) _distanceMeter->gameObject()->SetActive(_rearSensor->activeSelf());
}

// Requires _distanceMeter to be present; Update checks it before calling.
void ParkingSensorBase::UpdateDistanceMeter() {
    float smallest = ParkingSensor::NO_DISTANCE;
    // Empty zones hold the sentinel and fail the strict comparison, so the exact test for
    // NO_DISTANCE below is reliable. Readings of 2.4, 10000 and 1.8 leave 1.8; if every zone is
    // empty, the text is blank.
    for (const engine::Ref<ParkingSensor>& zone : _rearParkingSensorsForDistanceCheck)
        if (zone && zone->GetDistance() < smallest) smallest = zone->GetDistance();
    _distanceMeter->SetText(smallest == ParkingSensor::NO_DISTANCE
                                ? std::string()
                                : engine::NumberFormat::FormatF1(smallest));
}

}  // namespace velbrook
