#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// Places the player's current vehicle from "Prefabs/<n>" at its own pose, then tells the
/// loading screen the level is ready.
class VehicleSpawner : public engine::Behaviour {
public:
    bool _spawnVehicle = true;  // scene data
    bool _vehicleSpawned = false;

    void Start() override;
    engine::Routine SpawnVehicle();
};

}  // namespace velbrook
