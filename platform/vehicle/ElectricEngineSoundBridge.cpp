/*
 * Feeds up to two engine voices from one vehicle: each frame it copies the motor's rpm and the
 * size of the throttle input into them. Volume requests bypass the voices and go to a game hook.
 */
#include "platform/vehicle/ElectricEngineSoundBridge.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHooks.h"

namespace engine {

void ElectricEngineSoundBridge::SetElectricVehicleVolume(float volume) {
    if (auto& hook = VehicleHooks::Get().electricVehicleVolume) hook(*this, volume);
}

void ElectricEngineSoundBridge::Awake() {
    if (!vehicle) vehicle = GetComponentInParent<VehicleController>(true);
}

void ElectricEngineSoundBridge::Update() {
    VehicleController* v = vehicle.get();
    if (!v) return;
    float rpm = v->powertrain.engine.rpm;
    // Negative throttle loads the motor too: -0.6 gives a load of 0.6.
    float load = std::fabs(v->input.throttle);
    for (EngineSound* voice : {interior.get(), exterior.get()}) {
        if (!voice) continue;
        voice->rpm = rpm;
        voice->load = load;
    }
}

}  // namespace engine
