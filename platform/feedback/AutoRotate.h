#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace engine {

/// Turns its object about one of its own axes while `rotating` is set (a showroom turntable,
/// the wheels of a vehicle riding a spline). Runs on game time, so it stops while paused.
class AutoRotate : public Behaviour {
public:
    bool rotating = true;
    /// The axis in the object's own space.
    Vector3 axis = Vector3::up();
    /// Degrees per second; negative turns the other way.
    float speed = 90.0f;

    void Update() override;
};

}  // namespace engine
