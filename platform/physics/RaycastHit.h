#pragma once

#include "platform/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// The nearest hit of a ray cast.
struct RaycastHit {
    Vector3 point;
    /// Unit surface normal at the hit, facing the ray's origin.
    Vector3 normal;
    /// From the ray's origin to the point (metres).
    float distance = 0.0f;
    Collider* collider = nullptr;

    /// The hit collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
