#include "game/Scripts/Small/ParkingSensor.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace velbrook {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void ParkingSensor::OnEnable() {
    // Whatever was inside before the zone went off is forgotten; the physics layer reports
    // what is inside now again as enters.
    colliders.clear();
    _distance = NO_DISTANCE;
}

void ParkingSensor::OnDisable() {
    SetShown(_SensorVisualToEnableWhenColliding, false);
    // A switched-off zone gets no exits and no frames, so it must not keep reporting a hit:
    // the beeps would go on with the sensors off.
    _colliding = false;
    _distance = NO_DISTANCE;
}

void ParkingSensor::Update() {
    if (!colliders.empty()) {
        _colliding = true;
        SetShown(_SensorVisualToEnableWhenColliding, true);
    } else {
        _colliding = false;
        _distance = NO_DISTANCE;
        SetShown(_SensorVisualToEnableWhenColliding, false);
    }
}

void ParkingSensor::OnTriggerEnter(engine::Collider& other) {
    // Only solid things are obstacles: spots, checkpoints, zones and other sensors are
    // triggers the car drives through.
    if (other.isTrigger()) return;
    auto listed = std::find_if(colliders.begin(), colliders.end(),
                               [&](const engine::Ref<engine::Collider>& c) { return c == &other; });
    if (listed == colliders.end()) colliders.emplace_back(&other);
}

void ParkingSensor::OnTriggerStay(engine::Collider& other) {
    if (!_measureDistance || other.isTrigger()) return;
    // One timer for the whole zone: every collider inside drains it, and the one whose step
    // runs it out is the one measured.
    _distanceCheckTimerCurrent -= engine::Time::deltaTime();
    if (_distanceCheckTimerCurrent > 0.0f) return;
    _distanceCheckTimerCurrent = _distanceCheckTimerBase;
    if (!_distanceMeasurmentStart) return;
    const engine::Vector3 from = _distanceMeasurmentStart->position();
    const float d = engine::Vector3::Distance(from, other.ClosestPoint(from));
    if (d < _distance) _distance = d;
}

void ParkingSensor::OnTriggerExit(engine::Collider& other) {
    std::erase_if(colliders, [&](const engine::Ref<engine::Collider>& c) {
        // An exit may name a collider that is being destroyed; drop dead entries with it.
        return c == &other || !c;
    });
}

}  // namespace velbrook
