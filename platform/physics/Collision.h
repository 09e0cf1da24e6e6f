#pragma once

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What OnCollisionEnter receives: the other side of a contact that has just begun. Valid only
/// during the call; keep Ref handles, not the pointers, beyond it.
class Collision {
public:
    Collision() = default;
    Collision(Collider* other, Rigidbody* otherBody, const Vector3& relativeVelocity,
              std::vector<ContactPoint> contacts);

    /// The other collider.
    Collider* collider() const { return other_; }
    /// The other collider's object.
    GameObject* gameObject() const;
    Transform* transform() const;
    /// The rigid body the other collider belongs to, or nullptr for a static collider.
    Rigidbody* rigidbody() const { return otherBody_; }
    /// The other body's velocity minus this one's (m/s), both taken before the step.
    const Vector3& relativeVelocity() const { return relativeVelocity_; }

    int contactCount() const { return static_cast<int>(contacts_.size()); }
    /// Deepest first. Out of range gives an empty point (and an error line).
    const ContactPoint& GetContact(int index) const;
    const std::vector<ContactPoint>& contacts() const { return contacts_; }

private:
    Collider* other_ = nullptr;
    Rigidbody* otherBody_ = nullptr;
    Vector3 relativeVelocity_;
    std::vector<ContactPoint> contacts_;
};

}  // namespace engine
