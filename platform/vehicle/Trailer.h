#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleWheel.h"
#include "platform/vehicle/WheelSet.h"

namespace engine {

class Rigidbody;
class TrailerHitch;

/// A towed trailer, on the trailer's root object beside its Rigidbody: free-rolling ray-cast
/// wheels, braked while no hitch holds it. Its attachment point is a child object tagged
/// "TrailerAttachementPoint" with a collider that a hitch's trigger can see.
class Trailer : public Behaviour {
public:
    Trailer();
    ~Trailer() override;

    /// The trailer's body; the Rigidbody on this object when not set.
    Ref<Rigidbody> rigidbody;
    std::vector<VehicleWheel> wheels;
    /// Where the hitch takes hold; the first child tagged "TrailerAttachementPoint" when not set.
    Ref<Transform> attachmentPoint;
    /// Brake torque per wheel while unhitched, N m (a parked trailer stays put).
    float parkingBrakeTorque = 1500.0f;

    /// The hitch holding this trailer, or nullptr.
    TrailerHitch* hitch() const { return hitch_.get(); }
    bool isAttached() const { return hitch_.get() != nullptr; }
    int groundedWheelCount() const;
    void RebuildWheels() { wheelSet_.Clear(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    friend class TrailerHitch;
    void PreStep(float dt);

    WheelSet wheelSet_;
    Ref<TrailerHitch> hitch_;
    int action_ = 0;
};

}  // namespace engine
