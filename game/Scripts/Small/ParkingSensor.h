#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace engine {
class Collider;
}

namespace velbrook {

/// One parking-sensor zone: a trigger on the same object. Tracks the solid colliders inside
/// (other triggers are no obstacles), shows a marker while something is there and, when set to,
/// measures the distance to it once per second.
class ParkingSensor : public engine::Behaviour {
public:
    /// Sentinel distance: nothing inside.
    static constexpr float NO_DISTANCE = 10000.0f;

    /// Something is inside; refreshed every frame, read by the beep controller.
    bool _colliding = false;
    /// The point distances are measured from (scene data).
    engine::Ref<engine::Transform> _distanceMeasurmentStart;
    /// This zone measures distances (scene data).
    bool _measureDistance = false;
    /// Shown while something is inside (scene data).
    engine::Ref<engine::GameObject> _SensorVisualToEnableWhenColliding;

    /// Smallest distance measured while the zone has stayed occupied; NO_DISTANCE when empty.
    float GetDistance() const { return _distance; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    std::vector<engine::Ref<engine::Collider>> colliders;
    float _distance = NO_DISTANCE;
    static constexpr float _distanceCheckTimerBase = 1.0f;
    float _distanceCheckTimerCurrent = 0.0f;
};

}  // namespace velbrook
