/*
 * Carries the details of one collision as seen from one side. The other collider is held by plain
 * pointer, so the object and transform read through it are available only while it lives; without
 * a collider both are null.
 */
#include "platform/physics/Collision.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace engine {

Collision::Collision(Collider* other, Rigidbody* otherBody, const Vector3& relativeVelocity,
                     std::vector<ContactPoint> contacts)
    : other_(other),
      otherBody_(otherBody),
      relativeVelocity_(relativeVelocity),
      contacts_(std::move(contacts)) {}

GameObject* Collision::gameObject() const {
    return other_ ? other_->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    return other_ ? other_->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const ContactPoint none;
    if (index < 0 || index >= contactCount()) {
        Log::Error("Collision.GetContact: index " + std::to_string(index) + " is out of range (" +
                   std::to_string(contactCount()) + " contacts).");
        return none;
    }
    return contacts_[static_cast<size_t>(index)];
}

}  // namespace engine
