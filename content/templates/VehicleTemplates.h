#pragma once

#include <string>

#include "content/templates/VehicleDef.h"
#include "platform/core/GameObject.h"

namespace velbrook::content {

/// The drivable vehicles "Prefabs/0" .. "Prefabs/14", built from the garage's data.
///
/// A vehicle's root (named after its model, tagged "Vehicle") carries the rigid body, the
/// vehicle controller and the flip-over check. Under it: the painted body parts, the colliders
/// tagged "VehicleColliders", the parking collider tagged "ParkingCollider" (a trigger, so it
/// changes neither the body's mass nor its contacts), the wheels, number plates, lamps, engine
/// sound, the camera switcher with the outside orbit view first, the customisation component
/// with its paint, wheel and plate meshes and the parking-sensor sets, the red-light collider,
/// the tow hitch with its hidden tow ball, and the collision check.
class VehicleTemplates {
public:
    VehicleTemplates() = delete;

    static constexpr const char* PATH_PREFIX = "Prefabs/";
    static constexpr const char* PARKING_COLLIDER_TAG = "ParkingCollider";
    static constexpr const char* VEHICLE_COLLIDER_TAG = "VehicleColliders";
    static constexpr const char* VEHICLE_TAG = "Vehicle";
    /// A trigger over the footprint that checkpoints and red-light zones react to.
    static constexpr const char* RED_LIGHT_COLLIDER_TAG = "RedLightCollider";
    /// The child carrying the tow hitch (vehicles with a hitch only).
    static constexpr const char* HITCH_NAME = "TowHitch";
    static constexpr const char* PAINT_MATERIAL = "Paint";
    static constexpr const char* LOCKED_MATERIAL = "Base_Locked";

    static std::string PathOf(int vehicle) { return PATH_PREFIX + std::to_string(vehicle); }

    /// Registers every vehicle of the garage's data.
    static void Register();
    /// One vehicle's hierarchy, in the scene being built (or the active scene).
    static engine::GameObject* Build(const VehicleDef& def);
};

}  // namespace velbrook::content
