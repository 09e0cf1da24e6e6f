#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/EngineSound.h"

namespace engine {

class VehicleController;

/// Ties an electric motor's voices to a vehicle: every frame the interior and the exterior voice
/// take the motor's speed and load.
class ElectricEngineSoundBridge : public Behaviour {
public:
    /// The vehicle voiced; the nearest one up the hierarchy when not set.
    Ref<VehicleController> vehicle;
    /// Heard with the camera in the cabin.
    Ref<EngineSound> interior;
    /// Heard from outside.
    Ref<EngineSound> exterior;

    /// The game's volume setter (installed as VehicleHooks::electricVehicleVolume); nothing
    /// without it.
    void SetElectricVehicleVolume(float volume);

    void Awake() override;
    void Update() override;
};

}  // namespace engine
