#pragma once

#include "platform/core/Core.h"

namespace engine {
class Collider;
}

namespace velbrook {

/// One checkpoint on the way to the parking spot, a child of the "ParkingSpotManager" object.
/// Reached when the vehicle's "RedLightCollider" enters its trigger while it is the next one.
class Checkpoint : public engine::Behaviour {
public:
    static constexpr const char* VEHICLE_TAG = "RedLightCollider";
    /// Seconds the reached marker stays up (scaled time, so it waits while paused).
    static constexpr float REACHED_STATE_TIME = 1.5f;

    /// Shown while this is the next checkpoint.
    engine::Ref<engine::GameObject> _activeState;
    /// Shown for a moment after it is reached.
    engine::Ref<engine::GameObject> _reachedState;
    /// The checkpoint can be reached.
    bool _enabled = true;

    /// Makes this the next checkpoint: marker on, reachable.
    void Activate();
    /// Marker off, not reachable.
    void Deactivate();
    void HideReachedState();

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velbrook
