#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace engine {
class TextLabel3D;
class VehicleController;
}  // namespace engine

namespace velbrook {

class ParkingSensor;

/// One parking-sensor set of a vehicle: front and rear zones, their visuals, the beep sources
/// and the rear distance meter. The set in the vehicle steering's `parkingSensorBase` slot is
/// the live one; the HUD switches it with the gear, trailer and sound controls. It switches
/// itself off while its vehicle, the one being driven, goes faster than SPEED_LIMIT.
///
/// Every object field is scene data and may be absent; operations skip what is missing.
class ParkingSensorBase : public engine::Behaviour {
public:
    /// m/s above which the sensors switch off after SWITCH_OFF_TIME seconds in total.
    static constexpr float SPEED_LIMIT = 5.0f;

    engine::Ref<engine::GameObject> _sensorsParent;
    engine::Ref<engine::GameObject> _frontSensor;
    engine::Ref<engine::GameObject> _frontSensorVisual;
    engine::Ref<engine::GameObject> _rearSensor;
    engine::Ref<engine::GameObject> _rearSensorVisual;
    /// Shown while the sensors are off at speed.
    engine::Ref<engine::GameObject> _sensorOffState;
    /// Shows the smallest rear distance.
    engine::Ref<engine::TextLabel3D> _distanceMeter;
    /// The zones whose distances the meter shows.
    std::vector<engine::Ref<ParkingSensor>> _rearParkingSensorsForDistanceCheck;
    /// Rear and front beep sources: each an AudioSource with a beep controller.
    engine::Ref<engine::GameObject> _soundSource;
    engine::Ref<engine::GameObject> _soundSourceFront;

    // Switches of the HUD.
    /// Front and rear zones off (gear N).
    void DisableSensors();
    /// Rear zones off, front zones on (gear D, trailer mode); a set without front zones shows
    /// its off-state indicator instead.
    void DisableRearSensor();
    /// Front and rear zones on (gear R); in trailer mode the rear zones stay off.
    void EnableSensors();
    /// Rear zones off for the rest of the set's life.
    void ActivateTrailerMode();
    void DisableSensorsSoundSource();
    void EnableSensorsSoundSource();
    /// Front and rear visuals on where the zones and the visual exist.
    void RefreshVisuals();
    /// The speed rule's switches.
    void DisableSensorsParent();
    void EnableSensorsParent();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void UpdateDistanceMeter();

    static constexpr float _distanceUpdateTimerBase = 1.0f;
    float _distanceUpdateTimerCurrent = 0.0f;
    engine::Ref<engine::VehicleController> _thisVehicleController;
    engine::Ref<engine::VehicleController> _currentVehicleController;
    static constexpr float _parkingSensorSwitchStateTimerBase = 1.0f;
    float _parkingSensorSwitchStateTimerCurrent = _parkingSensorSwitchStateTimerBase;
    bool _rearSensorTrailerDisabled = false;
    bool _inMainMenu = false;
};

}  // namespace velbrook
