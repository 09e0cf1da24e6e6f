#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

class OrbitCameraRig;
class VehicleController;

/// Chooses which of several vehicles the player drives. The active one is enabled, tagged
/// "Vehicle", switched on and made the package's active vehicle; the others are disabled,
/// tagged "InactiveVehicle" and, with deactivateInactiveVehicles, switched off.
class VehicleSwitcher : public Behaviour {
public:
    static constexpr const char* ACTIVE_TAG = "Vehicle";
    static constexpr const char* INACTIVE_TAG = "InactiveVehicle";

    std::vector<Ref<VehicleController>> vehicles;
    /// The vehicle in use (or to use, before the start).
    int activeVehicleIndex = 0;
    /// Switch the objects of the vehicles not in use off.
    bool deactivateInactiveVehicles = false;
    /// At the start, take the vehicle at activeVehicleIndex; off, every vehicle is put away
    /// until ChangeVehicle.
    bool startInVehicle = true;

    // Game slots.
    Ref<OrbitCameraRig> _vehicleOrbitCamera;
    std::vector<float> cameraZoom;

    /// The vehicle at activeVehicleIndex, or nullptr.
    VehicleController* activeVehicle() const;

    /// Makes the vehicle at `index` the one in use; an index out of range is refused with a
    /// warning.
    void ChangeVehicle(int index);
    /// The next or previous vehicle, wrapping round.
    void NextVehicle();
    void PreviousVehicle();

    /// The game's VehicleHooks::switcherStart, then the vehicles are set up.
    void Start() override;

private:
    /// Puts away every vehicle but the one at `index` (all of them for -1), then brings that
    /// one out.
    void ActivateVehicle(int index);
};

}  // namespace engine
