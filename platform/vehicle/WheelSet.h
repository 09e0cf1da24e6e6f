#pragma once

#include <memory>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/vehicle/VehicleWheel.h"

class btCollisionObject;
class btRaycastVehicle;
class btRigidBody;
class btDiscreteDynamicsWorld;

namespace engine {

class Rigidbody;
class WheelRaycaster;

/// The Bullet side of a set of ray-cast wheels under one rigid body (Y up, Z forward).
///
/// It is never added to the world as an action: its owner steps it from a pre-step action after
/// checking that the body is still simulated, so nothing in the world can outlive the body.
class WheelSet {
public:
    WheelSet();
    ~WheelSet();
    WheelSet(const WheelSet&) = delete;
    WheelSet& operator=(const WheelSet&) = delete;

    /// Builds (or rebuilds, when the body, the world, its centre of mass or scale, or the wheel
    /// count changed) for `body`.
    /// False, with nothing built, while the body is not simulated.
    bool Ensure(Rigidbody& body, const std::vector<VehicleWheel>& wheels);
    /// Drops the Bullet objects (the next Ensure builds them again).
    void Clear();
    bool built() const { return vehicle_ != nullptr; }

    /// The wheel rays never see this object (a towed trailer or the towing vehicle).
    void SetIgnored(const btCollisionObject* other);

    /// One step of `dt`: steering (degrees), drive and brake forces (N) from the wheels'
    /// fields, then the suspension and tyre impulses; the wheels' state is read back.
    void Step(float dt, std::vector<VehicleWheel>& wheels);

    /// Poses each wheel's visual from its state under `body` (the vehicle's Transform):
    /// hanging at its spring length, steered, spun.
    static void PoseVisuals(const Transform& body, const std::vector<VehicleWheel>& wheels);

private:
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btRigidBody* body_ = nullptr;
    btDiscreteDynamicsWorld* world_ = nullptr;
    const btCollisionObject* ignored_ = nullptr;
    Vector3 centerOfMass_;
    Vector3 scale_;
};

}  // namespace engine
