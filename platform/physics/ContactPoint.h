#pragma once

#include "platform/core/Vector3.h"

namespace engine {

class Collider;

/// One point of a contact, seen from the collider that receives the report.
struct ContactPoint {
    /// World position, midway between the two surfaces (the same for both sides).
    Vector3 point;
    /// Unit normal pointing from the other collider towards this one.
    Vector3 normal;
    /// Distance between the surfaces along the normal; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
